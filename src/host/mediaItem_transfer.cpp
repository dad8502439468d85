// The item forms of deletion, move to track and copy to track (qv_api::mediaItem).
#include "host/mediaItem_transfer.h"

#include "host/item_access.h"
#include "host/item_frame.h"
#include "host/item_locators.h"

namespace qv_api::mediaItem {

namespace {

// The track at targetTrackIndex of the item's own project (10 when there is none).
MediaTrack* target_track(MediaItem* item, int targetTrackIndex) {
  ReaProject* project = host_api::call(GetItemProjectContext, item);
  return locate::checked_track(locate::track_at(project, targetTrackIndex));
}

template <typename Keys>
void copy_values(MediaItem* from, MediaItem* to, const Keys& keys) {
  for (const char* key : keys) set_item_value(to, key, item_value(from, key));
}

template <typename Keys>
void copy_values(MediaItem_Take* from, MediaItem_Take* to, const Keys& keys) {
  for (const char* key : keys) set_take_value(to, key, take_value(from, key));
}

// Gives newTake a duplicate of take's source; the source the host gave newTake is destroyed
// once the duplicate is in place. A source that cannot be duplicated leaves newTake as it is:
// destroying the host's source then would leave the take playing a destroyed source.
void give_duplicate_source(MediaItem_Take* take, MediaItem_Take* newTake) {
  PCM_source* source = host_api::call(GetMediaItemTake_Source, take);
  if (source == nullptr) return;
  PCM_source* duplicate = source->Duplicate();
  if (duplicate == nullptr) return;
  void* previous = host_api::call(GetSetMediaItemTakeInfo, newTake, "P_SOURCE", nullptr);
  host_api::call(GetSetMediaItemTakeInfo, newTake, "P_SOURCE", static_cast<void*>(duplicate));
  host_api::call(PCM_Source_Destroy, static_cast<PCM_source*>(previous));
}

// The active take of item, carried over to a new take of copy.
void copy_take(MediaItem_Take* take, MediaItem* copy) {
  const double startOffset = take_value(take, "D_STARTOFFS");
  MediaItem_Take* newTake = host_api::call(AddTakeToMediaItem, copy);
  if (newTake == nullptr) {
    // Take the half-made copy away again, so a failed copy leaves the project as it was.
    host_api::call(DeleteTrackMediaItem, host_api::call(GetMediaItem_Track, copy), copy);
    check::fail(qv_error::Unexpected);
  }
  set_take_value(newTake, "D_STARTOFFS", startOffset);
  static const char* const takeKeys[] = {"D_PAN", "D_PLAYRATE", "D_PITCH", "B_PPITCH", "I_CHANMODE", "I_PITCHMODE"};
  copy_values(take, newTake, takeKeys);
  // The name is carried as it stands, extension included. The buffer starts empty, so a name the
  // host fails to read comes over empty rather than as stale memory.
  char name[4096] = {};
  host_api::call(GetSetMediaItemTakeInfo_String, take, "P_NAME", name, false);
  host_api::call(GetSetMediaItemTakeInfo_String, newTake, "P_NAME", name, true);
  give_duplicate_source(take, newTake);
}

}  // namespace

bool DeleteMediaItem(MediaItem* item) {
  return item_frame(false, [&] {
    check::item(item);
    MediaTrack* track = host_api::call(GetMediaItem_Track, item);
    if (!host_api::call(DeleteTrackMediaItem, track, item)) check::fail(qv_error::DeleteMediaItemFailed);
    update_arrange();
    return true;
  });
}

bool SetMediaItemMoveToTrack(MediaItem* item, int targetTrackIndex) {
  return item_frame(false, [&] {
    MediaTrack* target = target_track(check::item(item), targetTrackIndex);
    if (!host_api::call(MoveMediaItemToTrack, item, target)) check::fail(qv_error::MoveMediaItemFailed);
    update_arrange();
    return true;
  });
}

bool SetMediaItemActiveTakeCopy(MediaItem* item, int targetTrackIndex, double position) {
  return item_frame(false, [&] {
    MediaTrack* target = target_track(check::item(item), targetTrackIndex);
    const double length = item_value(item, "D_LENGTH");
    const double fadeIn = item_value(item, "D_FADEINLEN");
    const double fadeOut = item_value(item, "D_FADEOUTLEN");
    const double fadeInShape = item_value(item, "C_FADEINSHAPE");
    const double fadeOutShape = item_value(item, "C_FADEOUTSHAPE");
    MediaItem* copy = host_api::call(AddMediaItemToTrack, target);
    if (copy == nullptr) check::fail(qv_error::Unexpected);
    // From here on the host's answers to the writes are not checked: the copy is best effort.
    set_item_value(copy, "D_LENGTH", length);
    set_item_value(copy, "D_POSITION", position);
    set_item_value(copy, "C_FADEINSHAPE", fadeInShape);
    set_item_value(copy, "C_FADEOUTSHAPE", fadeOutShape);
    set_item_value(copy, "D_FADEINLEN", fadeIn);
    set_item_value(copy, "D_FADEOUTLEN", fadeOut);
    static const char* const itemKeys[] = {"B_MUTE", "B_MUTE_ACTUAL", "B_LOOPSRC", "C_LOCK", "D_VOL"};
    copy_values(item, copy, itemKeys);
    if (MediaItem_Take* take = host_api::call(GetActiveTake, item)) copy_take(take, copy);
    update_arrange();
    return true;
  });
}

}  // namespace qv_api::mediaItem
