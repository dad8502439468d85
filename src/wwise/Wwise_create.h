#pragma once
// qv_api::Wwise: Creation of work units, folders, actor-mixers, containers, events and their actions, Sounds, and audio import.
// Included by wwise/Wwise.h; the failure rules there hold here too.
#include <string>
#include <vector>

#include "core/values/qv_WwiseObject.h"

namespace qv_api {
namespace Wwise {

}  // namespace Wwise
}  // namespace qv_api
