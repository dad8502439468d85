#pragma once
// How the locator forms of the item families find their item in a project. The indices go to the
// host unchanged and the item found is not checked here: an index with no item gives null, which
// the item form rejects (11). The track forms fail with code 10 when no track has that index.
#include "sdk/host/reaper_types.h"

namespace qv_api::mediaItem::locate {

MediaItem* item_at(ReaProject* project, int itemIndex);
MediaItem* selected_item_at(ReaProject* project, int selectedItemIndex);
MediaItem* track_item_at(ReaProject* project, int trackIndex, int itemIndex);
MediaItem* selected_track_item_at(ReaProject* project, int selectedTrackIndex, int itemIndex);

}  // namespace qv_api::mediaItem::locate
