#pragma once
// qv_api::action: runs a host action on exactly one item and leaves the user's item selection as
// it was. The locator forms find the item by its index in a project or among the project's
// selected items; an index with no item gives a null item, rejected with 11.
#include "sdk/host/reaper_types.h"

namespace qv_api::action {

// Deselects the project's selected items, runs commandId (Main_OnCommandEx in the item's project)
// with only item selected, then selects again every item that was selected before and is still
// there. True once the action has run; false with 11 (the item is invalid: nothing run, the
// selection untouched) or 1 for any other failure.
bool ActionMediaItemSelectKeep(MediaItem* item, int commandId);
bool ActionMediaIdSelectKeep(ReaProject* proj, int itemIndex, int commandId);
bool ActionSelectedMediaIdSelectKeep(ReaProject* proj, int selectedIndex, int commandId);

}  // namespace qv_api::action
