// Item sets of qv_api::mediaItem: look-up, type counts, bulk deletion, selection and lists.
#include "host/mediaItem_selection.h"

#include "core/utility/common.h"
#include "host/host_frame.h"
#include "host/item_access.h"
#include "host/item_frame.h"
#include "host/item_locators.h"

namespace qv_api::mediaItem {

namespace {

using locate::checked_track;
using locate::selected_track_at;
using locate::track_at;

// One set of items as the host counts and indexes it: every item of a project, its selected
// items, or the items of one track.
class ItemSet {
 public:
  static ItemSet all(ReaProject* project) { return ItemSet(Kind::All, project, nullptr); }
  static ItemSet selected(ReaProject* project) { return ItemSet(Kind::Selected, project, nullptr); }
  static ItemSet on(MediaTrack* track) { return ItemSet(Kind::Track, nullptr, track); }

  int size() const {
    switch (kind_) {
      case Kind::All: return host_api::call(CountMediaItems, project_);
      case Kind::Selected: return host_api::call(CountSelectedMediaItems, project_);
      default: return host_api::call(CountTrackMediaItems, track_);
    }
  }

  MediaItem* at(int index) const {
    switch (kind_) {
      case Kind::All: return host_api::call(GetMediaItem, project_, index);
      case Kind::Selected: return host_api::call(GetSelectedMediaItem, project_, index);
      default: return host_api::call(GetTrackMediaItem, track_, index);
    }
  }

  // The track that holds item: the set's own track, or the one the host names for it.
  MediaTrack* track_of(MediaItem* item) const {
    return kind_ == Kind::Track ? track_ : host_api::call(GetMediaItem_Track, item);
  }

  std::vector<MediaItem*> items() const {
    const int n = size();
    std::vector<MediaItem*> out;
    out.reserve(n > 0 ? static_cast<size_t>(n) : 0);
    for (int i = 0; i < n; ++i) out.push_back(at(i));
    return out;
  }

 private:
  enum class Kind { All, Selected, Track };
  ItemSet(Kind kind, ReaProject* project, MediaTrack* track) : kind_(kind), project_(project), track_(track) {}
  Kind kind_;
  ReaProject* project_;
  MediaTrack* track_;
};

// The look-up of a select flag: 1 the selected scope, 0 the whole one, anything else 19.
bool selected_scope(int selectFlag) {
  if (selectFlag != 0 && selectFlag != 1) check::fail(qv_error::InvalidSelectionFlag);
  return selectFlag == 1;
}

MediaItem* found(MediaItem* item) {
  if (item == nullptr) check::fail(qv_error::InvalidMediaItem);
  return item;
}

// The type text of the source of item's active take, into a buffer cleared for this item: an
// item without an active take or a source has the empty type, never the previous item's.
void read_source_type(MediaItem* item, char (&type)[1024]) {
  type[0] = '\0';
  MediaItem_Take* take = host_api::call(GetActiveTake, item);
  PCM_source* source = take != nullptr ? host_api::call(GetMediaItemTake_Source, take) : nullptr;
  if (source != nullptr) host_api::call(GetMediaSourceType, source, type, static_cast<int>(sizeof type));
  type[sizeof type - 1] = '\0';
}

bool type_matches(const char* wanted, const char* sourceType) {
  if (qv_utility::Stricmp(wanted, sourceType)) return true;
  // The host calls its WAV sources "WAVE"; scripts ask for "WAV".
  return qv_utility::Stricmp(sourceType, "WAVE") && qv_utility::Stricmp(wanted, "WAV");
}

bool count_type(const ItemSet& set, const char* type, int* total, int* count) {
  const int size = set.size();
  int matching = size;
  if (!qv_utility::Stricmp(type, "")) {
    matching = 0;
    char sourceType[1024];
    for (int i = 0; i < size; ++i) {
      read_source_type(set.at(i), sourceType);
      if (type_matches(type, sourceType)) ++matching;
    }
  }
  *total = size;
  *count = matching;
  return true;
}

// Collects the whole set first and then deletes from the last item to the first, so that the
// host's indices of the items still to go stay put.
bool delete_all(const ItemSet& set) {
  const std::vector<MediaItem*> items = set.items();
  if (items.empty()) return true;
  std::vector<MediaTrack*> tracks;
  tracks.reserve(items.size());
  for (MediaItem* item : items) tracks.push_back(set.track_of(item));
  for (size_t i = items.size(); i-- > 0;) host_api::call(DeleteTrackMediaItem, tracks[i], items[i]);
  update_arrange();
  return true;
}

bool select_item(MediaItem* item, bool selected) {
  host_api::call(SetMediaItemSelected, check::item(item), selected);
  update_arrange();
  return true;
}

// The lists clear the code only at their successful end and turn every failure into an empty
// list.
template <typename FindSet>
std::vector<MediaItem*> list_of(FindSet&& findSet) {
  return host_frame::run(std::vector<MediaItem*>(), [&] { return findSet().items(); });
}

}  // namespace

MediaItem* GetMediaItemSelect(ReaProject* project, int itemIndex, int selectFlag) {
  return item_frame<MediaItem*>(nullptr, [&] {
    const ItemSet set = selected_scope(selectFlag) ? ItemSet::selected(project) : ItemSet::all(project);
    return found(set.at(itemIndex));
  });
}

MediaItem* GetMediaTrackItemSelect(ReaProject* project, int trackIndex, int itemIndex, int selectFlag) {
  return item_frame<MediaItem*>(nullptr, [&] {
    MediaTrack* track = selected_scope(selectFlag) ? selected_track_at(project, trackIndex) : track_at(project, trackIndex);
    return found(ItemSet::on(track).at(itemIndex));
  });
}

bool GetMediaTypeCount(ReaProject* project, const char* type, int* total, int* count) {
  return item_frame(false, [&] { return count_type(ItemSet::all(project), type, total, count); });
}

bool GetSelectedMediaTypeCount(ReaProject* project, const char* type, int* total, int* count) {
  return item_frame(false, [&] { return count_type(ItemSet::selected(project), type, total, count); });
}

bool GetTrackItemMediaTypeCount(MediaTrack* track, const char* type, int* total, int* count) {
  return item_frame(false, [&] { return count_type(ItemSet::on(checked_track(track)), type, total, count); });
}

bool GetTrackMediaTypeCount(ReaProject* project, int trackIndex, const char* type, int* total, int* count) {
  return item_frame(false, [&] {
    return count_type(ItemSet::on(checked_track(track_at(project, trackIndex))), type, total, count);
  });
}

bool GetSelectedTrackMediaTypeCount(ReaProject* project, int selectedTrackIndex, const char* type, int* total,
                                    int* count) {
  return item_frame(false, [&] {
    return count_type(ItemSet::on(checked_track(selected_track_at(project, selectedTrackIndex))), type, total, count);
  });
}

bool DeleteAllMedia(ReaProject* project) {
  return item_frame(false, [&] { return delete_all(ItemSet::all(project)); });
}

bool DeleteAllSelectedMedia(ReaProject* project) {
  return item_frame(false, [&] { return delete_all(ItemSet::selected(project)); });
}

bool DeleteAllTrackMedia(ReaProject* project, int trackIndex) {
  return item_frame(false, [&] { return delete_all(ItemSet::on(track_at(project, trackIndex))); });
}

bool DeleteAllSelectedTrackMedia(ReaProject* project, int selectedTrackIndex) {
  return item_frame(false, [&] { return delete_all(ItemSet::on(selected_track_at(project, selectedTrackIndex))); });
}

bool SetMediaSelected(ReaProject* project, int itemIndex, bool selected) {
  return item_frame(false, [&] { return select_item(locate::item_at(project, itemIndex), selected); });
}

bool SetTrackMediaSelected(ReaProject* project, int trackIndex, int itemIndex, bool selected) {
  return item_frame(false, [&] { return select_item(locate::track_item_at(project, trackIndex, itemIndex), selected); });
}

bool SetAllMediaSelected(ReaProject* project, bool selected) {
  return item_frame(false, [&] {
    int total = 0;
    int count = 0;
    GetMediaTypeCount(project, "", &total, &count);
    for (int i = 0; i < total; ++i) SetMediaSelected(project, i, selected);
    return true;
  });
}

void SelectMediaItems(std::vector<MediaItem*> items, bool selected) {
  host_frame::run([&] {
    for (MediaItem* item : items) host_api::call(SetMediaItemSelected, item, selected);
    update_arrange();
  });
}

std::vector<MediaItem*> GetMediaItemList(ReaProject* project) {
  return list_of([&] { return ItemSet::all(project); });
}

std::vector<MediaItem*> GetSelectedMediaItemList(ReaProject* project) {
  return list_of([&] { return ItemSet::selected(project); });
}

std::vector<MediaItem*> GetTrackMediaItemList(ReaProject* project, int trackIndex) {
  return list_of([&] { return ItemSet::on(checked_track(track_at(project, trackIndex))); });
}

std::vector<MediaItem*> GetSelectedTrackMediaItemList(ReaProject* project, int selectedTrackIndex) {
  return list_of([&] { return ItemSet::on(checked_track(selected_track_at(project, selectedTrackIndex))); });
}

}  // namespace qv_api::mediaItem
