#include "host/mediaItem_peaks.h"

#include <climits>
#include <cmath>
#include <type_traits>
#include <utility>

#include "host/item_access.h"
#include "host/item_frame.h"
#include "host/item_locators.h"

namespace qv_api::mediaItem {

namespace {

using qv_object::qv_Peak;

constexpr double PeaksPerSecond = 1000.0;
constexpr int PeakChannels = 1;
constexpr int PeakExtraType = 115;  // the host writes a third block we do not read
constexpr int PeakCountMask = 0xFFFFF;

// A peak magnitude on the level grid of 0.0001; below one step it is one step (-80 dB).
double quantised(double magnitude) {
  if (magnitude < 0.0001) return 0.0001;
  return std::floor(magnitude * 10000.0 + 0.5) / 10000.0;
}

// dB of a quantised magnitude, rounded to 4 decimals.
double level_of(double magnitude) { return std::floor(std::log10(magnitude) * 20.0 * 10000.0 + 0.5) / 10000.0; }

// An entry takes two blocks: the record, and its six cells together. Every cell pointer shares
// the ownership of the cells' block, so a cell or a copy of the record that outlives the entry
// stays valid, and each entry still has cells of its own. Records are copied from one blank
// record and then given their own cells: a default-made record would make six blocks of its own
// first.
using PeakCell = std::remove_reference_t<decltype(*std::declval<qv_Peak&>().Time)>;
struct PeakCells {
  PeakCell time, maxPeak, minPeak, frequency, pos, pointVol;
};

std::shared_ptr<qv_Peak> new_peak(double time, double maxPeak, double minPeak) {
  static const qv_Peak blank;
  auto peak = std::make_shared<qv_Peak>(blank);
  auto cells = std::make_shared<PeakCells>();
  peak->Time = std::shared_ptr<PeakCell>(cells, &cells->time);
  peak->MaxPeak = std::shared_ptr<PeakCell>(cells, &cells->maxPeak);
  peak->MinPeak = std::shared_ptr<PeakCell>(cells, &cells->minPeak);
  peak->Frequency = std::shared_ptr<PeakCell>(cells, &cells->frequency);
  peak->Pos = std::shared_ptr<PeakCell>(cells, &cells->pos);
  peak->PointVol = std::shared_ptr<PeakCell>(cells, &cells->pointVol);
  peak->Time->set(time);
  peak->MaxPeak->set(maxPeak);
  peak->MinPeak->set(minPeak);
  return peak;
}

// One millisecond of the item per entry: the item's length in milliseconds, halves rounded up.
int peak_count(double length) {
  const double count = std::floor(length / 0.001 + 0.5);
  if (!(count >= 0.0 && count <= static_cast<double>(INT_MAX))) check::fail(qv_error::Unexpected);
  return static_cast<int>(count);
}

// The peak list of the item that find gives; a failure is stored again at this level.
template <typename Find>
PeakList peak_list_at(Find&& find) {
  return item_frame_throw_on([&] {
    MediaItem* item = find();
    Bridge_IF::reset_errorCode();
    return GetMediaItemPeakList(item);
  });
}

}  // namespace

PeakList GetMediaItemPeakList(MediaItem* item) {
  return item_frame_throw_on([&] {
    MediaItem_Take* take = check::active_take(check::item(item));
    const double position = item_value(item, "D_POSITION");
    const int n = peak_count(item_value(item, "D_LENGTH"));
    // One request for every peak: n maxima, then n minima, then the n values of the extra block.
    std::vector<double> buffer(3 * static_cast<size_t>(n), 0.0);
    const int delivered = host_api::call(GetMediaItemTake_Peaks, take, PeaksPerSecond, position, PeakChannels, n,
                                         PeakExtraType, n > 0 ? buffer.data() : nullptr);
    if ((delivered & PeakCountMask) == 0) check::fail(qv_error::NoPeakSamples);
    // Every requested entry is made, also past what the host reported: those read the zeros.
    PeakList list;
    list.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
      const double high = quantised(std::fabs(buffer[static_cast<size_t>(k)]));
      const double low = quantised(std::fabs(buffer[static_cast<size_t>(n) + static_cast<size_t>(k)]));
      list.push_back(new_peak(k * 0.001, level_of(high), level_of(low)));
    }
    Bridge_IF::reset_errorCode();
    return list;
  });
}

PeakList GetMediaIdPeakList(ReaProject* project, int itemIndex) {
  return peak_list_at([&] { return locate::item_at(project, itemIndex); });
}

PeakList GetSelectedMediaIdPeakList(ReaProject* project, int selectedItemIndex) {
  return peak_list_at([&] { return locate::selected_item_at(project, selectedItemIndex); });
}

}  // namespace qv_api::mediaItem
