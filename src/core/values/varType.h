#pragma once
// One typed value between the features and the front ends (a Wwise property value, a typed
// argument). The alternative order is part of the contract: a null void* means "no value".
#include <string>
#include <variant>

#include "sdk/host/reaper_types.h"

using varType = std::variant<int, double, bool, std::string, ReaProject*, MediaItem*, MediaItem_Take*,
                             MediaTrack*, void*>;
