#pragma once
// The sound of a take as its item plays it, for the simulator's render and loudness analysis.
#include <vector>

#include "testing/host/model.h"

namespace fern_host_sim {

struct TakeAudio {
  int channels = 0;
  double samplerate = 0.0;
  std::vector<float> samples;  // interleaved frames
  long long frames() const { return channels > 0 ? static_cast<long long>(samples.size()) / channels : 0; }
};

// The take's source frames from the take's start offset ("D_STARTOFFS") over the item's
// length ("D_LENGTH", cut at the end of the source), scaled by the take's volume ("D_VOL") and,
// with itemVolume, the item's. Empty for a take without a live source over a readable audio file.
TakeAudio take_audio(const Take& take, bool itemVolume = true);

// 20 * log10(level); minus infinity for 0.
double level_to_dB(double level);

}  // namespace fern_host_sim
