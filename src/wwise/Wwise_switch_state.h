#pragma once
// qv_api::Wwise: Switch and state sets, switch assignment, and the state modifications read from work-unit files.
// Included by wwise/Wwise.h; the failure rules there hold here too.
#include <string>
#include <vector>

#include "core/values/qv_WwiseObject.h"

namespace qv_api {
namespace Wwise {

}  // namespace Wwise
}  // namespace qv_api
