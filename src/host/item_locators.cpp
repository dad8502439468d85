/*
 * Turns a project and one or two indices into a host track or media item by passing the indices
 * unchanged to host lookups. The track-and-item forms first look up the track, then ask the host
 * for the item at itemIndex on that track. The items found are returned unchecked.
 */
#include "host/item_locators.h"

#include "core/errors/qv_error.h"
#include "host/host_api.h"

namespace qv_api::mediaItem::locate {

namespace {

// The track is checked before the item lookup, so a track the host does not recognise throws
// InvalidTrack instead of reaching GetTrackMediaItem.
MediaItem* item_on(MediaTrack* track, int itemIndex) {
  return host_api::call(GetTrackMediaItem, checked_track(track), itemIndex);
}

}  // namespace

MediaTrack* track_at(ReaProject* project, int trackIndex) { return host_api::call(GetTrack, project, trackIndex); }

MediaTrack* selected_track_at(ReaProject* project, int selectedTrackIndex) {
  return host_api::call(GetSelectedTrack, project, selectedTrackIndex);
}

MediaTrack* checked_track(MediaTrack* track) {
  if (!host_api::valid(track, "MediaTrack*")) throw qv_error::CommonExeption(qv_error::InvalidTrack);
  return track;
}

MediaItem* item_at(ReaProject* project, int itemIndex) { return host_api::call(GetMediaItem, project, itemIndex); }

MediaItem* selected_item_at(ReaProject* project, int selectedItemIndex) {
  return host_api::call(GetSelectedMediaItem, project, selectedItemIndex);
}

MediaItem* track_item_at(ReaProject* project, int trackIndex, int itemIndex) {
  return item_on(track_at(project, trackIndex), itemIndex);
}

MediaItem* selected_track_item_at(ReaProject* project, int selectedTrackIndex, int itemIndex) {
  return item_on(selected_track_at(project, selectedTrackIndex), itemIndex);
}

}  // namespace qv_api::mediaItem::locate
