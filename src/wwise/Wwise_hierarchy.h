#pragma once
// qv_api::Wwise: The hierarchy reads (actor and bus ancestors, auxiliary sends, children, property lists) and the total volume of an object.
// Included by wwise/Wwise.h; the failure rules there hold here too.
#include <string>
#include <vector>

#include "core/values/qv_WwiseObject.h"

namespace qv_api {
namespace Wwise {

}  // namespace Wwise
}  // namespace qv_api
