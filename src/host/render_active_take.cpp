// The active-take rendering of qv_api::render.
#include <string>

#include "host/action.h"
#include "host/host_api.h"
#include "host/host_frame.h"
#include "host/item_access.h"
#include "host/item_frame.h"
#include "host/item_locators.h"
#include "host/render.h"

namespace qv_api::render {

namespace {

// Host actions, run on the selected items.
constexpr int kCropToActiveTake = 40131;
constexpr int kRenderItemsToNewTake = 41999;

}  // namespace

bool RenderMediaItemActiveTake(MediaItem* item) {
  return host_frame::run(false, [&] {
    MediaItem_Take* take = mediaItem::check::active_take(mediaItem::check::item(item));
    const char* name = host_api::call(GetTakeName, take);
    std::string kept = name != nullptr ? name : "";
    // What the two actions report is not looked at: the host leaves the rendered take active.
    if (host_api::call(CountTakes, item) != 1) action::ActionMediaItemSelectKeep(item, kCropToActiveTake);
    action::ActionMediaItemSelectKeep(item, kRenderItemsToNewTake);
    host_api::call(GetSetMediaItemTakeInfo_String, host_api::call(GetActiveTake, item), "P_NAME", kept.data(), true);
    return true;
  });
}

// The locator forms neither clear nor keep a code of their own: the worker's outcome is theirs.
bool RenderMediaIdActiveTake(ReaProject* proj, int itemIndex) {
  return mediaItem::item_frame_catch_all(
      false, [&] { return RenderMediaItemActiveTake(mediaItem::locate::item_at(proj, itemIndex)); });
}

bool RenderSelectedMediaIdActiveTake(ReaProject* proj, int selectedIndex) {
  return mediaItem::item_frame_catch_all(
      false, [&] { return RenderMediaItemActiveTake(mediaItem::locate::selected_item_at(proj, selectedIndex)); });
}

}  // namespace qv_api::render
