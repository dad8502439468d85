#pragma once
// The level profile of an item's active take: one entry per millisecond of the item, each a
// separate qv_Peak with Time (seconds from the item start), MaxPeak and MinPeak (the levels of
// that millisecond's maximum and minimum peak in dB, rounded to 4 decimals, -80 dB at the
// least) set and its other cells unset.
//
// These functions throw on failure: a qv_error::CommonExeption with the code, which is also
// stored through the bridge (11 no item, 12 no active take, 18 the host delivered no peaks,
// 1 anything else). The caller never receives a partial list.
#include <memory>
#include <vector>

#include "core/values/qv_Peak.h"
#include "sdk/host/reaper_types.h"

namespace qv_api::mediaItem {

using PeakList = std::vector<std::shared_ptr<qv_object::qv_Peak>>;

PeakList GetMediaItemPeakList(MediaItem* item);
PeakList GetMediaIdPeakList(ReaProject* project, int itemIndex);
PeakList GetSelectedMediaIdPeakList(ReaProject* project, int selectedItemIndex);

}  // namespace qv_api::mediaItem
