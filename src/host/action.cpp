/*
 * Runs a host action on one item with only that item selected, then restores the earlier
 * selection. The index forms locate the item and hand it to the item form. The selection is
 * remembered and cleared, the item is selected, and the command runs in the item's project. The
 * old selection is then rebuilt only from items the host still validates, since the command may
 * have deleted some.
 */
#include "host/action.h"

#include <vector>

#include "host/host_api.h"
#include "host/host_frame.h"
#include "host/item_access.h"
#include "host/item_locators.h"

namespace qv_api::action {

namespace {

// P_PROJECT comes back as a number holding the pointer value; a value that is no pointer gives
// null, the current project.
ReaProject* project_of(MediaItem* item) {
  return mediaItem::project_from_value(mediaItem::item_value(item, "P_PROJECT"));
}

void select(MediaItem* item, bool selected) { host_api::call(SetMediaItemSelected, item, selected); }

// The action may have deleted items: only those the host still knows are touched again.
void select_if_alive(MediaItem* item, bool selected) {
  if (host_api::valid(item, "MediaItem*")) select(item, selected);
}

}  // namespace

bool ActionMediaItemSelectKeep(MediaItem* item, int commandId) {
  return host_frame::run_cleared_first(false, [&] {
    mediaItem::check::item(item);
    ReaProject* project = project_of(item);
    // From the highest selected index down, so the lower indices stay valid while items are
    // deselected.
    std::vector<MediaItem*> remembered;
    for (int i = host_api::call(CountSelectedMediaItems, project) - 1; i >= 0; --i) {
      MediaItem* selected = host_api::call(GetSelectedMediaItem, project, i);
      select(selected, false);
      remembered.push_back(selected);
    }
    // Selected only after the others are cleared, so the command sees exactly one selected item.
    select(item, true);
    host_api::call(Main_OnCommandEx, commandId, 0, project);
    // If the item was among the remembered ones, the loop below selects it again.
    select_if_alive(item, false);
    for (MediaItem* again : remembered) select_if_alive(again, true);
    host_api::call(UpdateArrange);
    return true;
  });
}

bool ActionMediaIdSelectKeep(ReaProject* proj, int itemIndex, int commandId) {
  return host_frame::run_cleared_first(false, [&] {
    return ActionMediaItemSelectKeep(mediaItem::locate::item_at(proj, itemIndex), commandId);
  });
}

bool ActionSelectedMediaIdSelectKeep(ReaProject* proj, int selectedIndex, int commandId) {
  return host_frame::run_cleared_first(false, [&] {
    return ActionMediaItemSelectKeep(mediaItem::locate::selected_item_at(proj, selectedIndex), commandId);
  });
}

}  // namespace qv_api::action
