/*
 * Reads a take's frames from its audio file source into interleaved floats, trimmed to the span
 * the item plays and scaled by volume, and converts linear levels to decibels.
 */
#include "testing/host/take_audio.h"

#include <algorithm>
#include <cmath>

#include "testing/host/audio_source.h"

namespace fern_host_sim {

TakeAudio take_audio(const Take& take, bool itemVolume) {
  TakeAudio audio;
  // Every early return hands back the default TakeAudio, with no channels, rate 0 and no samples,
  // so frames() is 0.
  if (take.source == nullptr || !host().is_source(take.source)) return audio;
  auto* source = dynamic_cast<AudioFileSource*>(take.source);
  if (source == nullptr || source->GetFileName() == nullptr) return audio;
  const double rate = source->GetSampleRate();
  const int channels = source->GetNumChannels();
  if (rate <= 0.0 || channels <= 0) return audio;

  const Item& item = *take.item;
  const long long total = std::llround(source->GetLength() * rate);
  const long long start = std::clamp<long long>(std::llround(value_or_zero(take.values, "D_STARTOFFS") * rate), 0, total);
  const long long wanted = std::llround(std::max(0.0, value_or_zero(item.values, "D_LENGTH")) * rate);
  // Example: rate 48000 and a 2 s source give total 96000; a 0.5 s start offset gives start 24000;
  // a 2 s item gives wanted 96000; count is then 72000, the frames left after start.
  const long long count = std::min(wanted, total - start);
  audio.channels = channels;
  audio.samplerate = rate;
  if (count <= 0) return audio;
  audio.samples.resize(static_cast<size_t>(count * channels));
  const long long got = source->read_frames(start, count, audio.samples.data());
  audio.samples.resize(static_cast<size_t>(std::max(0LL, got) * channels));

  const double itemGain = itemVolume ? value_or_zero(item.values, "D_VOL") : 1.0;
  const float gain = static_cast<float>(itemGain * value_or_zero(take.values, "D_VOL"));
  for (float& s : audio.samples) s *= gain;
  return audio;
}

double level_to_dB(double level) { return level > 0.0 ? 20.0 * std::log10(level) : -HUGE_VAL; }

}  // namespace fern_host_sim
