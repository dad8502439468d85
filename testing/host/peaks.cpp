// The host's peaks of a take, computed from the real samples of its source's file.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "testing/host/audio_source.h"

namespace fern_host_sim {

namespace {

// The frames of a file, read in blocks as they are asked for.
class FrameStream {
 public:
  explicit FrameStream(const char* path) : file_(sf_open(path, SFM_READ, &info_)) {
    if (file_ != nullptr) block_.resize(static_cast<size_t>(BlockFrames) * static_cast<size_t>(info_.channels));
  }
  ~FrameStream() {
    if (file_ != nullptr) sf_close(file_);
  }
  FrameStream(const FrameStream&) = delete;
  FrameStream& operator=(const FrameStream&) = delete;

  bool open() const { return file_ != nullptr && info_.channels > 0; }
  int channels() const { return info_.channels; }
  long long frames() const { return info_.frames; }
  double rate() const { return info_.samplerate; }

  // The samples of one frame (channels() of them); the frame must lie within the file.
  const double* frame(long long index) {
    if (index < first_ || index >= first_ + loaded_) load(index);
    if (index >= first_ + loaded_) return nullptr;
    return &block_[static_cast<size_t>((index - first_) * info_.channels)];
  }

 private:
  static constexpr long long BlockFrames = 65536;

  void load(long long index) {
    first_ = index;
    loaded_ = sf_seek(file_, index, SEEK_SET) < 0 ? 0 : sf_readf_double(file_, block_.data(), BlockFrames);
  }

  SF_INFO info_{};
  SNDFILE* file_ = nullptr;
  std::vector<double> block_;
  long long first_ = 0;
  long long loaded_ = 0;
};

// Whether output channel c of `wanted` takes source channel s of `have`: fewer output channels
// than the source has gather the source's channels round-robin (one output channel: all of them);
// more repeat them.
bool covers(int c, int wanted, int s, int have) { return wanted >= have ? s == c % have : s % wanted == c; }

}  // namespace

int read_peaks(const AudioFileSource* source, const PeakRequest& r) {
  if (source == nullptr || source->file().empty() || r.count <= 0 || r.channels <= 0) return 0;
  FrameStream stream(source->file().c_str());
  if (!stream.open()) return 0;
  const double rate = stream.rate();
  const int have = stream.channels();
  int delivered = 0;
  for (int k = 0; k < r.count; ++k) {
    const double t0 = r.start + k * r.span;
    const long long f0 = static_cast<long long>(std::floor(t0 * rate));
    if (f0 >= stream.frames()) break;  // the audio has ended
    const long long f1 = std::max(static_cast<long long>(std::floor((t0 + r.span) * rate)), f0 + 1);
    const long long from = std::max(f0, 0LL);
    const long long to = std::min(f1, stream.frames());
    for (int c = 0; c < r.channels; ++c) {
      double high = 0.0, low = 0.0;
      bool any = false;
      long long crossings = 0;
      double previous = 0.0;
      for (long long f = from; f < to; ++f) {
        const double* samples = stream.frame(f);
        if (samples == nullptr) break;
        bool counted = false;  // crossings follow the first source channel taken
        for (int s = 0; s < have; ++s) {
          if (!covers(c, r.channels, s, have)) continue;
          const double v = samples[s];
          if (!counted) {
            if (any && (v < 0.0) != (previous < 0.0)) ++crossings;
            previous = v;
            counted = true;
          }
          high = any ? std::max(high, v) : v;
          low = any ? std::min(low, v) : v;
          any = true;
        }
      }
      const size_t at = static_cast<size_t>(k) * static_cast<size_t>(r.channels) + static_cast<size_t>(c);
      r.maxima[at] = high;
      r.minima[at] = low;
      if (r.extra != nullptr) r.extra[at] = to > from ? crossings * rate / (2.0 * static_cast<double>(to - from)) : 0.0;
    }
    ++delivered;
  }
  return delivered;
}

}  // namespace fern_host_sim
