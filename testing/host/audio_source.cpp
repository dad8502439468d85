/*
 * Implements the file-backed media source and the test helpers that write audio files, all through
 * libsndfile. open reads only the format, closes the file again and keeps the path, so read_frames
 * reopens the file on every read. Duplicate hands its copy to the host's source registry.
 * write_tone and write_samples share create_file, which picks the container from the extension and
 * the subtype from a name, and write_blocks, which writes in blocks of up to 4096 frames and
 * always closes the file.
 */
#include "testing/host/audio_source.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "testing/host/model.h"

namespace fern_host_sim {

namespace {

// The host's names for source types, by container.
std::string type_name(int format) {
  // All WAV-family containers (WAVEX, RF64, W64) report "WAVE"; an OGG file is told apart by its
  // Opus subtype.
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
    case SF_FORMAT_W64:
      return "WAVE";
    case SF_FORMAT_AIFF:
      return "AIFF";
    case SF_FORMAT_FLAC:
      return "FLAC";
    case SF_FORMAT_OGG:
      return (format & SF_FORMAT_SUBMASK) == SF_FORMAT_OPUS ? "OPUS" : "VORBIS";
    default:
      return "UNKNOWN";
  }
}

int bits_of(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
      return 8;
    case SF_FORMAT_PCM_16:
      return 16;
    case SF_FORMAT_PCM_24:
      return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      return 32;
    case SF_FORMAT_DOUBLE:
      return 64;
    default:
      return 0;  // compressed formats have no fixed sample size
  }
}

std::string lower_extension(const std::string& path) {
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos) return std::string();
  std::string ext = path.substr(dot + 1);
  // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

std::unique_ptr<AudioFileSource> AudioFileSource::open(const std::string& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (f == nullptr) return nullptr;
  // Only SF_INFO is kept. Samples are read again later by read_frames.
  sf_close(f);
  std::unique_ptr<AudioFileSource> s(new AudioFileSource());
  s->file_ = path;
  s->type_ = type_name(info.format);
  s->channels_ = info.channels;
  s->samplerate_ = info.samplerate;
  s->frames_ = info.frames;
  // Length in seconds is frames / samplerate, e.g. 96000 frames at 48000 Hz gives 2.0; a zero rate
  // gives 0 rather than a division by zero.
  s->length_ = info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : 0.0;
  s->bits_ = bits_of(info.format);
  return s;
}

std::unique_ptr<AudioFileSource> AudioFileSource::without_file(const std::string& type, int channels,
                                                               double samplerate, double length) {
  std::unique_ptr<AudioFileSource> s(new AudioFileSource());
  s->type_ = type;
  s->channels_ = channels;
  s->samplerate_ = samplerate;
  s->length_ = length;
  // Frames are derived by truncation, e.g. 1.5 s at 44100 Hz gives 66150, and a zero rate gives 0
  // frames.
  s->frames_ = static_cast<long long>(length * samplerate);
  return s;
}

PCM_source* AudioFileSource::Duplicate() {
  // When note_call reports the call as refused, no copy is made.
  if (note_call("PCM_source::Duplicate")) return nullptr;
  std::unique_ptr<AudioFileSource> copy(new AudioFileSource(*this));
  // The registry takes ownership; the raw pointer returned belongs to it.
  return host().adopt_source(std::move(copy));
}

long long AudioFileSource::read_frames(long long start, long long count, float* out) const {
  // Sources made by without_file have no file and always read 0 frames.
  if (file_.empty() || start < 0 || count <= 0) return 0;
  SF_INFO info{};
  SNDFILE* f = sf_open(file_.c_str(), SFM_READ, &info);
  if (f == nullptr) return 0;
  long long got = 0;
  // A failed seek leaves got at 0. out must hold count * channels floats, and the count returned
  // is in frames, not samples.
  if (sf_seek(f, start, SEEK_SET) >= 0) got = sf_readf_float(f, out, count);
  sf_close(f);
  return got;
}

namespace {

// Opens path for writing in the container its extension names; null for a format libsndfile
// cannot write.
SNDFILE* create_file(const std::string& path, int samplerate, int channels, const std::string& subtype) {
  // A non-positive rate or channel count gives null, which write_blocks then reports as 1.
  if (samplerate <= 0 || channels <= 0) return nullptr;
  const std::string ext = lower_extension(path);
  // Any other extension, or none, is written as WAV.
  int major = SF_FORMAT_WAV;
  if (ext == "aif" || ext == "aiff") major = SF_FORMAT_AIFF;
  else if (ext == "flac") major = SF_FORMAT_FLAC;
  else if (ext == "ogg") major = SF_FORMAT_OGG;
  // An unknown subtype name falls back to PCM_16.
  int sub = SF_FORMAT_PCM_16;
  if (subtype == "PCM_24") sub = SF_FORMAT_PCM_24;
  else if (subtype == "PCM_32") sub = SF_FORMAT_PCM_32;
  else if (subtype == "FLOAT") sub = SF_FORMAT_FLOAT;
  else if (subtype == "DOUBLE") sub = SF_FORMAT_DOUBLE;
  else if (subtype == "PCM_U8") sub = SF_FORMAT_PCM_U8;
  else if (subtype == "PCM_S8") sub = SF_FORMAT_PCM_S8;
  else if (subtype == "VORBIS") sub = SF_FORMAT_VORBIS;
  SF_INFO info{};
  info.samplerate = samplerate;
  info.channels = channels;
  info.format = major | sub;
  // Combinations libsndfile cannot write are refused here with null, before any file is created.
  if (!sf_format_check(&info)) return nullptr;
  return sf_open(path.c_str(), SFM_WRITE, &info);
}

// Writes frames of interleaved samples; the block for frames [done, done + n) comes from fill.
template <typename Fill>
int write_blocks(SNDFILE* f, int channels, long long frames, Fill&& fill) {
  if (f == nullptr) return 1;
  // channels is positive whenever f is not null, because create_file refused anything else.
  std::vector<double> block(4096 * static_cast<size_t>(channels));
  long long done = 0;
  int rc = 0;
  while (done < frames) {
    // The last block is the remainder, e.g. 10000 frames are written as 4096, 4096 and 1808.
    const long long n = std::min<long long>(4096, frames - done);
    fill(done, n, block.data());
    // A short write stops the loop, but the file is still closed below.
    if (sf_writef_double(f, block.data(), n) != n) {
      rc = 1;
      break;
    }
    done += n;
  }
  // A failure to close also counts as a failed write.
  if (sf_close(f) != 0) rc = 1;
  return rc;
}

}  // namespace

int write_tone(const std::string& path, int samplerate, int channels, double seconds, double frequency,
               double amplitude, const std::string& subtype) {
  if (seconds < 0) return 1;
  // Frames are rounded, e.g. 0.5 s at 44100 Hz gives 22050.
  const long long frames = static_cast<long long>(std::llround(seconds * samplerate));
  const double pi = 3.14159265358979323846;
  return write_blocks(create_file(path, samplerate, channels, subtype), channels, frames,
                      [&](long long done, long long n, double* block) {
                        for (long long k = 0; k < n; ++k) {
                          // The sample index is done + k over the whole file, so the sine keeps
                          // its phase across block boundaries.
                          const double v = amplitude * std::sin(2.0 * pi * frequency * static_cast<double>(done + k) /
                                                                samplerate);
                          for (int c = 0; c < channels; ++c) block[k * channels + c] = v;
                        }
                      });
}

int write_samples(const std::string& path, int samplerate, int channels, const double* samples, long long frames,
                  const std::string& subtype) {
  if (samples == nullptr || frames < 0) return 1;
  return write_blocks(create_file(path, samplerate, channels, subtype), channels, frames,
                      [&](long long done, long long n, double* block) {
                        // samples must hold frames * channels values; block n starts at offset
                        // done * channels.
                        std::copy(samples + done * channels, samples + (done + n) * channels, block);
                      });
}

}  // namespace fern_host_sim
