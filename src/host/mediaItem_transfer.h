#pragma once
// The families of qv_api::mediaItem that change where an item lives: deletion, move to another
// track and copy to a track. Each returns true on success and false on failure, with the code in
// the error bridge. Track indices count the tracks of the item's own project; in the track
// locator forms the first track index finds the item and the last one is the target.
#include "sdk/host/reaper_types.h"

namespace qv_api::mediaItem {

// Deletes the item; its handle is no longer valid afterwards (11, 16 the host refused).
bool DeleteMediaItem(MediaItem* item);
bool DeleteMedia(ReaProject* project, int itemIndex);
bool DeleteSelectedMedia(ReaProject* project, int selectedItemIndex);
bool DeleteTrackMedia(ReaProject* project, int trackIndex, int itemIndex);
bool DeleteSelectedTrackMedia(ReaProject* project, int selectedTrackIndex, int itemIndex);

// Moves the item to the track at targetTrackIndex (11, 10 no such track, 17 the host refused).
bool SetMediaItemMoveToTrack(MediaItem* item, int targetTrackIndex);
bool SetMediaMoveToTrack(ReaProject* project, int itemIndex, int targetTrackIndex);
bool SetSelectedMediaMoveToTrack(ReaProject* project, int selectedItemIndex, int targetTrackIndex);
bool SetTrackMediaMoveToTrack(ReaProject* project, int trackIndex, int itemIndex, int targetTrackIndex);
bool SetSelectedTrackMediaMoveToTrack(ReaProject* project, int selectedTrackIndex, int itemIndex,
                                      int targetTrackIndex);

// Places a new item on the track at targetTrackIndex, starting at position seconds, with the
// item's length, fades, mute, loop, lock and volume and a copy of its active take playing a
// duplicate of that take's source. An item without an active take gives a copy without a take
// (11, 10 no such track, 1 the host made no item or no take).
bool SetMediaItemActiveTakeCopy(MediaItem* item, int targetTrackIndex, double position);
bool SetMediaActiveTakeCopy(ReaProject* project, int itemIndex, int targetTrackIndex, double position);
bool SetSelectedMediaActiveTakeCopy(ReaProject* project, int selectedItemIndex, int targetTrackIndex,
                                    double position);
bool SetTrackMediaActiveTakeCopy(ReaProject* project, int trackIndex, int itemIndex, int targetTrackIndex,
                                 double position);
bool SetSelectedTrackMediaActiveTakeCopy(ReaProject* project, int selectedTrackIndex, int itemIndex,
                                         int targetTrackIndex, double position);

}  // namespace qv_api::mediaItem
