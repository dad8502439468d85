#pragma once
// qv_api::mediaItem over sets of items: look-up among all or the selected items, counts by media
// type, bulk deletion, selection and item lists. A set is every item of a project, its selected
// items, the items of a given track, of the track at an index or of the n-th selected track;
// indices count from 0 in the host's own order of the set, and a null project is the current one.
#include <vector>

#include "sdk/host/reaper_types.h"

namespace qv_api::mediaItem {

// The item at itemIndex among the project's selected items (selectFlag 1) or all its items (0).
// Null with code 19 for any other flag, 11 when there is no item at the index.
MediaItem* GetMediaItemSelect(ReaProject* project, int itemIndex, int selectFlag);
// The item at itemIndex on the selected track (selectFlag 1) or the track (0) at trackIndex. The
// track is not checked: a track index with no track gives 11 like a missing item (19 as above).
MediaItem* GetMediaTrackItemSelect(ReaProject* project, int trackIndex, int itemIndex, int selectFlag);

// Counts by media type: total is the size of the set, count the items whose active take's source
// is of the type (the host's type text, such as "WAVE", compared regardless of case; "WAV" also
// matches "WAVE", not the other way round). The empty type counts every item; an item without an
// active take or source matches no other type. True; the three track forms give false with code
// 10 when there is no such track, and then leave both outs untouched.
bool GetMediaTypeCount(ReaProject* project, const char* type, int* total, int* count);
bool GetSelectedMediaTypeCount(ReaProject* project, const char* type, int* total, int* count);
bool GetTrackItemMediaTypeCount(MediaTrack* track, const char* type, int* total, int* count);
bool GetTrackMediaTypeCount(ReaProject* project, int trackIndex, const char* type, int* total, int* count);
bool GetSelectedTrackMediaTypeCount(ReaProject* project, int selectedTrackIndex, const char* type, int* total,
                                    int* count);

// Deletes every item of the set as it stands when the call starts, each from its own track, and
// redraws once (not at all when there was nothing to delete). Always true. The track forms do not
// check the track: a track index with no track deletes nothing.
bool DeleteAllMedia(ReaProject* project);
bool DeleteAllSelectedMedia(ReaProject* project);
bool DeleteAllTrackMedia(ReaProject* project, int trackIndex);
bool DeleteAllSelectedTrackMedia(ReaProject* project, int selectedTrackIndex);

// Selects or deselects the item at itemIndex of the project, and redraws (11).
bool SetMediaSelected(ReaProject* project, int itemIndex, bool selected);
// The same for the item at itemIndex of the track at trackIndex (10, then 11).
bool SetTrackMediaSelected(ReaProject* project, int trackIndex, int itemIndex, bool selected);
// SetMediaSelected for every item of the project, one redraw each; always true, and the code ends
// as the last item's call left it.
bool SetAllMediaSelected(ReaProject* project, bool selected);
// Selects or deselects the given items, unchecked, and redraws once (also for none).
void SelectMediaItems(std::vector<MediaItem*> items, bool selected);

// The items of the set in the host's order; empty on failure (10 no such track, 1 anything
// else), never a part of the list.
std::vector<MediaItem*> GetMediaItemList(ReaProject* project);
std::vector<MediaItem*> GetSelectedMediaItemList(ReaProject* project);
std::vector<MediaItem*> GetTrackMediaItemList(ReaProject* project, int trackIndex);
std::vector<MediaItem*> GetSelectedTrackMediaItemList(ReaProject* project, int selectedTrackIndex);

}  // namespace qv_api::mediaItem
