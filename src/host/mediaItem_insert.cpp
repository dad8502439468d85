// Media insertion and source names of qv_api::mediaItem.
#include "host/mediaItem_insert.h"

#include <filesystem>

#include "core/utility/common.h"
#include "core/values/qv_Path.h"
#include "host/cursol.h"
#include "host/host_frame.h"
#include "host/item_access.h"
#include "host/item_frame.h"
#include "host/item_locators.h"
#include "host/mediaItem.h"

namespace qv_api::mediaItem {

namespace {

using locate::checked_track;
using locate::selected_track_at;
using locate::track_at;

namespace fs = std::filesystem;

void select_items(const std::vector<MediaItem*>& items, bool selected) {
  for (MediaItem* item : items) host_api::call(SetMediaItemSelected, item, selected);
}

// Inserts the file on the current track at the edit cursor. The item selection of the project is
// taken away first, so that the one item the host then leaves selected is the new one, and put
// back afterwards; the new item keeps the selection the host gave it.
MediaItem* insert_keeping_item_selection(ReaProject* project, const char* path) {
  int total = 0;
  int count = 0;
  GetSelectedMediaTypeCount(project, "", &total, &count);
  std::vector<MediaItem*> remembered;
  for (int i = 0; i < total; ++i) {
    if (MediaItem* item = GetMediaItemSelect(project, i, 1)) remembered.push_back(item);
  }
  select_items(remembered, false);
  host_api::call(InsertMedia, path, 0);
  MediaItem* inserted = GetMediaItemSelect(project, 0, 1);
  select_items(remembered, true);
  return inserted;
}

// The take is named after the file with its extension; a failed naming stays in the bridge.
void name_after_file(MediaItem* item, const char* path) {
  SetMediaItemName(item, qv_object::qv_Path(std::string(path)).FileName->value.c_str());
}

// The track forms, without a frame of their own: the edit cursor goes where moveCursor puts it in
// the track's project, the track is the only selected one while the file goes in, and the
// selected tracks come back. A cursor that cannot be placed fails with its code before anything
// is touched: the file would otherwise land wherever the cursor happened to stand.
template <typename MoveCursor>
MediaItem* insert_on_track(MediaTrack* track, const char* path, MoveCursor&& moveCursor) {
  checked_track(track);
  ReaProject* project = project_from_value(host_api::call(GetMediaTrackInfo_Value, track, "P_PROJECT"));
  if (!moveCursor(project)) qv_error::fail(Bridge_IF::last_errorCode());
  std::vector<MediaTrack*> tracks;
  for (int i = 0, n = host_api::call(CountSelectedTracks, project); i < n; ++i) {
    tracks.push_back(host_api::call(GetSelectedTrack, project, i));
  }
  host_api::call(SetOnlyTrackSelected, track);
  MediaItem* inserted = insert_keeping_item_selection(project, path);
  host_api::call(SetTrackSelected, track, false);
  for (MediaTrack* selected : tracks) host_api::call(SetTrackSelected, selected, true);
  name_after_file(inserted, path);
  return inserted;
}

MediaItem* insert_at_seconds(MediaTrack* track, const char* path, int fromEnd, double seconds) {
  return insert_on_track(track, path, [&](ReaProject* project) {
    double position = 0.0;
    return cursol::SetPlayCursorPosition(project, fromEnd, seconds, &position);
  });
}

MediaItem* insert_at_frame(MediaTrack* track, const char* path, int fromEnd, int frames) {
  return insert_on_track(track, path, [&](ReaProject* project) {
    int position = 0;
    return cursol::SetPlayCursorPositionFrame(project, fromEnd, frames, &position);
  });
}

// The index forms: the track as the host finds it, handed to the track form.
template <typename TrackForm>
MediaItem* insert_at_index(TrackForm&& trackForm) {
  return item_frame<MediaItem*>(nullptr, std::forward<TrackForm>(trackForm));
}

}  // namespace

MediaItem* InsertMediaOutItem(ReaProject* project, const char* path) {
  return item_frame<MediaItem*>(nullptr, [&] {
    MediaItem* inserted = insert_keeping_item_selection(project, path);
    name_after_file(inserted, path);
    return inserted;
  });
}

MediaItem* InsertMediaTrackItemSecond(MediaTrack* track, const char* path, int fromEnd, double seconds) {
  return item_frame<MediaItem*>(nullptr, [&] { return insert_at_seconds(track, path, fromEnd, seconds); });
}

MediaItem* InsertMediaTrackIdSecond(ReaProject* project, int trackIndex, const char* path, int fromEnd,
                                    double seconds) {
  return insert_at_index(
      [&] { return InsertMediaTrackItemSecond(track_at(project, trackIndex), path, fromEnd, seconds); });
}

MediaItem* InsertMediaSelectedTrackIdSecond(ReaProject* project, int selectedTrackIndex, const char* path, int fromEnd,
                                            double seconds) {
  return insert_at_index([&] {
    return InsertMediaTrackItemSecond(selected_track_at(project, selectedTrackIndex), path, fromEnd, seconds);
  });
}

MediaItem* InsertMediaTrackItemFrame(MediaTrack* track, const char* path, int fromEnd, int frames) {
  return item_frame<MediaItem*>(nullptr, [&] { return insert_at_frame(track, path, fromEnd, frames); });
}

MediaItem* InsertMediaTrackIdFrame(ReaProject* project, int trackIndex, const char* path, int fromEnd, int frames) {
  return insert_at_index([&] { return InsertMediaTrackItemFrame(track_at(project, trackIndex), path, fromEnd, frames); });
}

MediaItem* InsertMediaSelectedTrackIdFrame(ReaProject* project, int selectedTrackIndex, const char* path, int fromEnd,
                                           int frames) {
  return insert_at_index([&] {
    return InsertMediaTrackItemFrame(selected_track_at(project, selectedTrackIndex), path, fromEnd, frames);
  });
}

std::vector<MediaItem*> InsertMediaItems(MediaTrack* track, std::vector<std::string> paths, double start, double gap,
                                         int unit) {
  // The code is the body's to leave: 42 for skipped paths goes out with the list. Each file goes
  // in through the track form's body, so its failures are the list's: a cursor that cannot be
  // placed fails the first file already (the frame rate is the same for all), and the list is
  // empty with the cursor's code, nothing inserted.
  return item_frame_catch_all(std::vector<MediaItem*>(), [&] {
    checked_track(track);
    std::vector<MediaItem*> inserted;
    inserted.reserve(paths.size());
    double position = start;
    bool allRegular = true;
    for (const std::string& path : paths) {
      if (!fs::is_regular_file(fs::status(qv_utility::utf8_to_multi(path)))) {
        allRegular = false;
        continue;
      }
      MediaItem* item = nullptr;
      double end = 0.0;
      bool placed = false;
      if (unit == 1) {
        item = insert_at_frame(track, path.c_str(), 0, truncate_to_int(position));
        placed = item != nullptr;
        if (placed) end = GetMediaItemEndTimeFrame(item);
      } else {
        item = insert_at_seconds(track, path.c_str(), 0, position);
        placed = item != nullptr && GetMediaItemEndTime(item, &end);
      }
      inserted.push_back(item);
      // A file the host made no item of has no end: the next one goes where it would have gone.
      if (placed) position = end + gap;
    }
    if (allRegular) {
      Bridge_IF::reset_errorCode();
    } else {
      Bridge_IF::set_errorCode(qv_error::SomePathsSkipped);
    }
    return inserted;
  });
}

std::string GetSourceName(MediaItem* item, int takeIndex, bool withoutExtension) {
  MediaItem_Take* take = host_api::call(GetTake, item, takeIndex);
  PCM_source* source = take != nullptr ? host_api::call(GetMediaItemTake_Source, take) : nullptr;
  if (source == nullptr) return std::string();
  // A source without a file (an empty or MIDI source) may report no file name at all.
  const char* file = source->GetFileName();
  if (file == nullptr || *file == '\0') return std::string();
  const qv_object::qv_Path info{std::string(file)};
  return withoutExtension ? info.FileNameWithoutExtension->value : info.FileName->value;
}

bool GetSourceName(MediaItem* item, int takeIndex, bool withoutExtension, char* buffer, int size) {
  return host_frame::run_cleared_first(false, [&] {
    qv_utility::strcpy(buffer, size, GetSourceName(check::item(item), takeIndex, withoutExtension));
    return true;
  });
}

}  // namespace qv_api::mediaItem
