#pragma once
// How the locator forms of the item families find their item in a project. The indices go to the
// host unchanged and the item found is not checked here: an index with no item gives null, which
// the item form rejects (11). The track forms fail with code 10 when no track has that index.
#include "sdk/host/reaper_types.h"

namespace qv_api::mediaItem::locate {

// The track at an index, or the n-th selected track, as the host finds it (null when none).
MediaTrack* track_at(ReaProject* project, int trackIndex);
MediaTrack* selected_track_at(ReaProject* project, int selectedTrackIndex);
// The track itself when the host knows it, else a failure with code 10.
MediaTrack* checked_track(MediaTrack* track);

MediaItem* item_at(ReaProject* project, int itemIndex);
MediaItem* selected_item_at(ReaProject* project, int selectedItemIndex);
MediaItem* track_item_at(ReaProject* project, int trackIndex, int itemIndex);
MediaItem* selected_track_item_at(ReaProject* project, int selectedTrackIndex, int itemIndex);

}  // namespace qv_api::mediaItem::locate
