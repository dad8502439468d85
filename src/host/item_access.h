#pragma once
// What the item operations of qv_api::mediaItem ask of the host: the checks they make, in the
// order they make them (the item: 11, its active take: 12, the take's source: 13, a host
// write: 14), each throwing its code for the operation's frame to store; and the item and take
// properties, read and written as the host's numbers.
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/errors/frame.h"
#include "host/host_api.h"

namespace qv_api::mediaItem::check {

using qv_error::fail;

inline MediaItem* item(MediaItem* item) {
  if (!host_api::valid(item, "MediaItem*")) fail(qv_error::InvalidMediaItem);
  return item;
}

// The active take of an item that passed the item check.
inline MediaItem_Take* active_take(MediaItem* item) {
  MediaItem_Take* take = host_api::call(GetActiveTake, item);
  if (take == nullptr) fail(qv_error::NoActiveTake);
  return take;
}

inline PCM_source* source(MediaItem_Take* take) {
  PCM_source* source = host_api::call(GetMediaItemTake_Source, take);
  if (source == nullptr) fail(qv_error::NoMediaSource);
  return source;
}

inline void written(bool accepted) {
  if (!accepted) fail(qv_error::HostSetterFailed);
}

}  // namespace qv_api::mediaItem::check

namespace qv_api::mediaItem {

inline double item_value(MediaItem* item, const char* key) { return host_api::call(GetMediaItemInfo_Value, item, key); }
inline bool set_item_value(MediaItem* item, const char* key, double value) {
  return host_api::call(SetMediaItemInfo_Value, item, key, value);
}
inline double take_value(MediaItem_Take* take, const char* key) {
  return host_api::call(GetMediaItemTakeInfo_Value, take, key);
}
inline bool set_take_value(MediaItem_Take* take, const char* key, double value) {
  return host_api::call(SetMediaItemTakeInfo_Value, take, key, value);
}
inline void update_arrange() { host_api::call(UpdateArrange); }

// The host hands pointer-valued properties ("P_PROJECT") out of its number getters as the
// pointer's value; a value that is no pointer's gives null, the current project.
inline ReaProject* project_from_value(double value) {
  if (!(value >= 0.0 && value < 18446744073709551616.0)) return nullptr;
  return reinterpret_cast<ReaProject*>(static_cast<std::uintptr_t>(static_cast<std::uint64_t>(value)));
}

// A host number cut toward zero to int; a value with no int (not a number, out of range) is 0.
inline int truncate_to_int(double value) {
  if (!(std::fabs(value) < static_cast<double>(std::numeric_limits<int>::max()) + 1.0)) return 0;
  return static_cast<int>(value);
}

// seconds -> frames at frameRate, in exactly this order: the scaling by 10000 and back keeps the
// host's own rounding of times (1/3 s at 30 fps is 9 frames, not 10).
inline int frames_of(double seconds, double frameRate) {
  return truncate_to_int((frameRate * (seconds * 10000.0)) * 0.0001);
}

}  // namespace qv_api::mediaItem
