#pragma once
// qv_api::mediaItem: inserting a media file as a new item whose take is named after the file
// (with its extension), and the file names of take sources.
//
// The single-file insertions put the file on the host's current track at the edit cursor
// (InsertMedia), while the user's item selection is taken away and put back around the
// insertion; the new item is the one the host leaves selected, and it stays selected. The track
// forms first move the edit cursor (qv_api::cursol, from the project start or, with a from-end
// flag other than 0, from its end) and make the track the only selected one for the insertion;
// the selected tracks are put back afterwards. The edit cursor is not put back. The result is the
// new item; null when the host inserted nothing (code 11), when the track is not valid (10), or
// when the edit cursor cannot be placed (the cursor's code, 1 for frames without a usable frame
// rate), and then nothing is inserted.
// When the naming fails the item is still returned, with the naming's code (12, 14) in the bridge.
#include <string>
#include <vector>

#include "sdk/host/reaper_types.h"

namespace qv_api::mediaItem {

// On the current track of the host's current project, at the current edit cursor; project is the
// project whose item selection is kept.
MediaItem* InsertMediaOutItem(ReaProject* project, const char* path);

// On the track, at seconds from the project start or end.
MediaItem* InsertMediaTrackItemSecond(MediaTrack* track, const char* path, int fromEnd, double seconds);
MediaItem* InsertMediaTrackIdSecond(ReaProject* project, int trackIndex, const char* path, int fromEnd,
                                    double seconds);
MediaItem* InsertMediaSelectedTrackIdSecond(ReaProject* project, int selectedTrackIndex, const char* path, int fromEnd,
                                            double seconds);

// On the track, at a frame count from the project start or end.
MediaItem* InsertMediaTrackItemFrame(MediaTrack* track, const char* path, int fromEnd, int frames);
MediaItem* InsertMediaTrackIdFrame(ReaProject* project, int trackIndex, const char* path, int fromEnd, int frames);
MediaItem* InsertMediaSelectedTrackIdFrame(ReaProject* project, int selectedTrackIndex, const char* path, int fromEnd,
                                           int frames);

// Inserts the files one after another on the track from the project start: the first at start,
// each further one at the end of the previous new item plus gap, in frames when unit is 1 (start
// cut toward zero), else in seconds. A path that is not a regular file (links followed) is
// skipped and leaves code 42 with the returned list; a file the host inserts no item for gives a
// null entry and leaves the position where it was. One entry per regular file, in path order.
// Empty with code 10 when the track is not valid, 1 for any other failure (frames without a
// usable frame rate among them: nothing is inserted then).
std::vector<MediaItem*> InsertMediaItems(MediaTrack* track, std::vector<std::string> paths, double start, double gap,
                                         int unit);

// The file name of the source of the item's take at takeIndex, without its extension (cut at
// the last full stop) when withoutExtension; empty when there is no such take, no source or no
// file. Expects a live item; neither checks it nor touches the error code.
std::string GetSourceName(MediaItem* item, int takeIndex, bool withoutExtension);
// The same into buffer with qv_utility::strcpy (at most size - 1 bytes). True; false with 11
// when the item is not valid, 1 for any other failure, and then the buffer is untouched.
bool GetSourceName(MediaItem* item, int takeIndex, bool withoutExtension, char* buffer, int size);

}  // namespace qv_api::mediaItem
