// The three loudness functions of the outside SWS extension that the library looks up by name
// through the plug-in record. They measure what the take plays in its item (take_audio.h):
// - NF_AnalyzeTakeLoudness: EBU R128 measurements with libebur128 (channels weighted by
//   libebur128's defaults). The momentary maximum is the highest momentary loudness (400 ms
//   window) read every 100 ms once a whole window has been fed; the short-term maximum
//   likewise with the 3 s window. A take shorter than a window, and digital silence, have no
//   value there: minus infinity. True peak only when asked for. False for an unknown take or
//   one without audio (outputs then untouched).
// - NF_GetMediaItemAverageRMS: the RMS of every sample of every channel of the item's active
//   take, in dB; NF_GetMediaItemMaxPeak: its largest absolute sample, in dB. Minus infinity
//   without audio.
// Each can be made missing with fern_sim_hide, as when the extension is not installed.
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "testing/host/function_table.h"
#include "testing/host/model.h"
#include "sdk/host/sws_api.h"
#include "testing/host/take_audio.h"

namespace fern_host_sim {

namespace {

struct Ebur128Deleter {
  void operator()(ebur128_state* st) const { ebur128_destroy(&st); }
};

TakeAudio audio_of_take(const void* take) {
  const Take* t = host().take_anywhere(take);
  return t != nullptr ? take_audio(*t) : TakeAudio();
}

TakeAudio audio_of_item(const void* item) {
  const Item* i = host().item_anywhere(item);
  return i != nullptr && i->active != nullptr ? take_audio(*i->active) : TakeAudio();
}

double loudness_or_none(double lufs) { return std::isfinite(lufs) ? lufs : -HUGE_VAL; }

}  // namespace

namespace api {

bool NF_AnalyzeTakeLoudness(MediaItem_Take* take, bool analyzeTruePeak, double* lufsIntegratedOut, double* rangeOut,
                            double* truePeakOut, double* truePeakPosOut, double* shortTermMaxOut,
                            double* momentaryMaxOut) {
  note_call("NF_AnalyzeTakeLoudness");
  const TakeAudio audio = audio_of_take(take);
  const long long frames = audio.frames();
  if (frames == 0) return false;
  const int mode = EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA |
                   (analyzeTruePeak ? EBUR128_MODE_TRUE_PEAK : 0);
  std::unique_ptr<ebur128_state, Ebur128Deleter> st(
      ebur128_init(static_cast<unsigned>(audio.channels), static_cast<unsigned long>(audio.samplerate), mode));
  if (!st) return false;
  const long long hop = std::max(1LL, std::llround(audio.samplerate / 10.0));  // 100 ms
  double momentaryMax = -HUGE_VAL;
  double shortTermMax = -HUGE_VAL;
  for (long long fed = 0; fed < frames;) {
    const long long n = std::min(hop, frames - fed);
    ebur128_add_frames_float(st.get(), audio.samples.data() + fed * audio.channels, static_cast<size_t>(n));
    fed += n;
    double value = 0.0;
    if (fed >= 4 * hop && ebur128_loudness_momentary(st.get(), &value) == EBUR128_SUCCESS) {
      momentaryMax = std::max(momentaryMax, loudness_or_none(value));
    }
    if (fed >= 30 * hop && ebur128_loudness_shortterm(st.get(), &value) == EBUR128_SUCCESS) {
      shortTermMax = std::max(shortTermMax, loudness_or_none(value));
    }
  }
  double integrated = -HUGE_VAL;
  double range = 0.0;
  ebur128_loudness_global(st.get(), &integrated);
  ebur128_loudness_range(st.get(), &range);
  double truePeak = 0.0;
  if (analyzeTruePeak) {
    for (unsigned c = 0; c < static_cast<unsigned>(audio.channels); ++c) {
      double channelPeak = 0.0;
      if (ebur128_true_peak(st.get(), c, &channelPeak) == EBUR128_SUCCESS) truePeak = std::max(truePeak, channelPeak);
    }
  }
  if (lufsIntegratedOut != nullptr) *lufsIntegratedOut = loudness_or_none(integrated);
  if (rangeOut != nullptr) *rangeOut = range;
  if (truePeakOut != nullptr) *truePeakOut = level_to_dB(truePeak);
  if (truePeakPosOut != nullptr) *truePeakPosOut = 0.0;
  if (shortTermMaxOut != nullptr) *shortTermMaxOut = shortTermMax;
  if (momentaryMaxOut != nullptr) *momentaryMaxOut = momentaryMax;
  return true;
}

double NF_GetMediaItemAverageRMS(MediaItem* item) {
  note_call("NF_GetMediaItemAverageRMS");
  const TakeAudio audio = audio_of_item(item);
  if (audio.samples.empty()) return -HUGE_VAL;
  double sum = 0.0;
  for (float s : audio.samples) sum += static_cast<double>(s) * s;
  return level_to_dB(std::sqrt(sum / static_cast<double>(audio.samples.size())));
}

double NF_GetMediaItemMaxPeak(MediaItem* item) {
  note_call("NF_GetMediaItemMaxPeak");
  const TakeAudio audio = audio_of_item(item);
  float peak = 0.0f;
  for (float s : audio.samples) peak = std::max(peak, std::fabs(s));
  return level_to_dB(peak);
}

}  // namespace api

const FunctionTable& loudness_functions() {
  static const FunctionTable table = {
      FERN_SIM_TYPED_ENTRY(NF_AnalyzeTakeLoudness, sws_api::NF_AnalyzeTakeLoudness_fn),
      FERN_SIM_TYPED_ENTRY(NF_GetMediaItemAverageRMS, sws_api::NF_GetMediaItemAverageRMS_fn),
      FERN_SIM_TYPED_ENTRY(NF_GetMediaItemMaxPeak, sws_api::NF_GetMediaItemMaxPeak_fn),
  };
  return table;
}

}  // namespace fern_host_sim
