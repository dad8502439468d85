#include "host/GAINSMITH.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "core/errors/Bridge_IF.h"
#include "core/errors/qv_error.h"
#include "core/utility/common.h"
#include "core/utility/dependency_manager.h"
#include "core/utility/messages.h"
#include "host/host_api.h"
#include "host/host_frame.h"
#include "host/item_access.h"
#include "host/item_locators.h"
#include "host/mediaItem.h"

namespace qv_api::GAINSMITH {

sws_api::NF_AnalyzeTakeLoudness_fn NF_AnalyzeTakeLoudness = nullptr;
sws_api::NF_GetMediaItemMaxPeak_fn NF_GetMediaItemMaxPeak = nullptr;
sws_api::NF_GetMediaItemAverageRMS_fn NF_GetMediaItemAverageRMS = nullptr;

using host_frame::fail;

namespace {

constexpr int kItemNameSize = 1024;
constexpr double kSilentBelow = -60.0;        // no change for items (or measurements) at or below
constexpr double kNoMomentaryBelow = -100.0;  // a momentary maximum this low has no meaning
constexpr double kRmsToMomentary = 3.3;       // average RMS + this stands in for it

// True when every SWS function was found; each global holds what the look-up gave.
bool look_up_sws_functions() {
  // After the host's unload call the record is gone: nothing can be looked up through it.
  auto lookup = reaper_plugin != nullptr ? reaper_plugin->GetFunc : nullptr;
  auto find = [&](const char* name) { return lookup != nullptr ? lookup(name) : nullptr; };
  NF_AnalyzeTakeLoudness = reinterpret_cast<sws_api::NF_AnalyzeTakeLoudness_fn>(find("NF_AnalyzeTakeLoudness"));
  if (NF_AnalyzeTakeLoudness == nullptr) return false;
  NF_GetMediaItemMaxPeak = reinterpret_cast<sws_api::NF_GetMediaItemMaxPeak_fn>(find("NF_GetMediaItemMaxPeak"));
  if (NF_GetMediaItemMaxPeak == nullptr) return false;
  NF_GetMediaItemAverageRMS = reinterpret_cast<sws_api::NF_GetMediaItemAverageRMS_fn>(find("NF_GetMediaItemAverageRMS"));
  return NF_GetMediaItemAverageRMS != nullptr;
}

// Every SWS function this call needs, or code 25. While the host's record is there, a missing
// function means the extension is not installed, and the user is told where to get it.
void require_sws_functions() {
  try {
    if (!look_up_sws_functions()) throw function_unload_exception("SWS");
  } catch (const function_unload_exception&) {
    if (reaper_plugin != nullptr) {
      qv_app::message* texts = qv_app::message_list.get();
      dependency_manager::assert_not_installed("QV_GAINSMITH_SetVolume", texts != nullptr ? texts->SWS_PROGRAM_NAME() : "",
                                               dependency_manager::SWS);
    }
    fail(qv_error::SwsFunctionMissing);
  }
}

// The take whose loudness is measured: the only take, else the second one, whichever is active.
MediaItem_Take* measured_take(MediaItem* item) {
  const int takes = host_api::call(CountTakes, item);
  return host_api::call(GetMediaItemTake, item, takes == 1 ? 0 : 1);
}

double momentary_maximum(MediaItem* item) {
  // An analysis that writes nothing measured nothing: no loudness at all.
  double out[6] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  NF_AnalyzeTakeLoudness(measured_take(item), false, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]);
  return out[5];
}

// The new volume in dB for target T and additional volume A.
double new_volume(MediaItem* item, VolumeType volumeType, double T, double A) {
  if (volumeType == TableOnly) return T - A;
  const double V = qv_utility::to_dB(host_api::call(GetMediaItemInfo_Value, item, "D_VOL"));
  double M = 0.0;
  bool change = false;
  switch (volumeType) {
    case MomentaryMax:
      M = qv_utility::round_up(momentary_maximum(item), 2);
      change = V > kSilentBelow;
      break;
    case AverageRms:
      M = qv_utility::round_up(NF_GetMediaItemAverageRMS(item), 2);
      change = M > kSilentBelow;
      break;
    case MaxPeak:
      M = qv_utility::round_up(NF_GetMediaItemMaxPeak(item), 2);
      change = M > kSilentBelow;
      break;
    default: {
      double m = momentary_maximum(item);
      if (m < kNoMomentaryBelow) m = NF_GetMediaItemAverageRMS(item) + kRmsToMomentary;
      M = qv_utility::round_up(m, 2);
      change = M > kSilentBelow;
      break;
    }
  }
  if (!change) return V;
  // A measurement without a value would make the gain infinite (or not a number).
  if (!std::isfinite(M)) fail(qv_error::Unexpected);
  return V + (T - A - M);
}

// Runs the worker for one item; a failure keeps the worker's code at this level too.
template <typename FindItem>
int for_located_item(FindItem&& find, std::vector<qv_object::LoudnessRecord>& loudnessTable, VolumeType volumeType,
                     double additionalVolume) {
  return host_frame::run(1, [&] {
    if (GAINSMITH_SetVolumeForMediaItem(find(), loudnessTable, volumeType, additionalVolume) != 0) {
      fail(Bridge_IF::last_errorCode());
    }
    return 0;
  });
}

}  // namespace

bool GAINSMITH_GetLoudnessInTable(MediaItem* item, std::vector<qv_object::LoudnessRecord>& table, double& loudnessOut) {
  char buffer[kItemNameSize] = {};  // a name that cannot be read matches as the empty name
  qv_api::mediaItem::GetMediaItemName(item, buffer, kItemNameSize);
  const std::string name(buffer);
  const qv_object::LoudnessRecord* fallback = nullptr;
  for (const qv_object::LoudnessRecord& record : table) {
    const std::string& part = record.Name->value;
    if (part.empty() || name.find(part) != std::string::npos) {
      loudnessOut = record.Loudness->value;
      return true;
    }
    if (part == "default") fallback = &record;
  }
  if (fallback == nullptr) return false;
  loudnessOut = fallback->Loudness->value;
  return true;
}

int GAINSMITH_SetVolumeForMediaItem(MediaItem* item, std::vector<qv_object::LoudnessRecord>& loudnessTable,
                                    VolumeType volumeType, double additionalVolume) {
  return host_frame::run(1, [&] {
    require_sws_functions();
    // Without an active take there is no name to look up and, without takes, nothing to measure.
    mediaItem::check::active_take(mediaItem::check::item(item));
    double target = 0.0;
    if (!GAINSMITH_GetLoudnessInTable(item, loudnessTable, target)) fail(qv_error::NoLoudnessEntry);
    const double gain = qv_utility::to_reaper_volume(new_volume(item, volumeType, target, additionalVolume));
    // An infinite target, an additional volume without a value or a polarity-flipped item (no
    // decibels for a negative gain) would leave the item without a usable volume: it keeps its own.
    if (!std::isfinite(gain)) fail(qv_error::Unexpected);
    host_api::call(SetMediaItemInfo_Value, item, "D_VOL", gain);
    host_api::call(UpdateArrange);
    return 0;
  });
}

int GAINSMITH_SetVolumeForMediaId(ReaProject* proj, int itemID, std::vector<qv_object::LoudnessRecord>& loudnessTable,
                                  VolumeType volumeType, double additionalVolume) {
  return for_located_item([&] { return mediaItem::locate::item_at(proj, itemID); }, loudnessTable, volumeType,
                          additionalVolume);
}

int GAINSMITH_SetVolumeForSelectedMediaId(ReaProject* proj, int selectedItemID,
                                          std::vector<qv_object::LoudnessRecord>& loudnessTable,
                                          VolumeType volumeType, double additionalVolume) {
  return for_located_item([&] { return mediaItem::locate::selected_item_at(proj, selectedItemID); }, loudnessTable,
                          volumeType, additionalVolume);
}

int GAINSMITH_SetVolumeForMediaItemList(std::vector<MediaItem*>& itemList,
                                        std::vector<qv_object::LoudnessRecord>& loudnessTable, VolumeType volumeType,
                                        std::vector<qv_object::MiddlewareInfo>& additionalVolumeList) {
  return host_frame::run(1, [&] {
    // The first entry for an item counts, as a front-to-back search would find it.
    std::unordered_map<const MediaItem*, double> additional;
    additional.reserve(additionalVolumeList.size());
    for (const qv_object::MiddlewareInfo& info : additionalVolumeList) {
      additional.emplace(info.Item->value, info.Volume->value);
    }
    bool failed = false;
    for (MediaItem* item : itemList) {
      const auto found = additional.find(item);
      const double volume = found != additional.end() ? found->second : 0.0;
      // The worker's own result tells of a failed item, with or without the companion.
      failed |= GAINSMITH_SetVolumeForMediaItem(item, loudnessTable, volumeType, volume) != 0;
    }
    if (failed) fail(qv_error::ListElementFailed);
    return 0;
  });
}

}  // namespace qv_api::GAINSMITH
