#pragma once
// A media source backed by a real audio file, read with libsndfile.
#include <memory>
#include <string>

#include "sdk/host/reaper_pcm_source.h"

namespace fern_host_sim {

class AudioFileSource : public PCM_source {
 public:
  // Opens the file and reads its format; null when libsndfile cannot read it.
  static std::unique_ptr<AudioFileSource> open(const std::string& path);
  // A source without a file (the host's empty or MIDI sources): no file name, 0 bits.
  static std::unique_ptr<AudioFileSource> without_file(const std::string& type, int channels, double samplerate,
                                                       double length);

  // The copy is adopted by the host's source registry; null while the test refuses
  // "PCM_source::Duplicate".
  PCM_source* Duplicate() override;
  bool IsAvailable() override { return true; }
  const char* GetType() override { return type_.c_str(); }
  const char* GetFileName() override { return file_.empty() ? nullptr : file_.c_str(); }
  bool SetFileName(const char* newfn) override { return false; }
  int GetNumChannels() override { return channels_; }
  double GetSampleRate() override { return samplerate_; }
  double GetLength() override { return length_; }
  int GetBitsPerSample() override { return bits_; }
  int PropertiesWindow(HWND hwndParent) override { return 0; }
  void GetSamples(PCM_source_transfer_t* block) override {}
  void GetPeakInfo(PCM_source_peaktransfer_t* block) override {}
  void SaveState(ProjectStateContext* ctx) override {}
  int LoadState(const char* firstline, ProjectStateContext* ctx) override { return -1; }
  void Peaks_Clear(bool deleteFile) override {}
  int PeaksBuild_Begin() override { return 0; }
  int PeaksBuild_Run() override { return 0; }
  void PeaksBuild_Finish() override {}

  // Reads interleaved frames [start, start + count) as floats; returns the frames read.
  long long read_frames(long long start, long long count, float* out) const;
  const std::string& file() const { return file_; }  // empty for a source without a file

 private:
  AudioFileSource() = default;
  std::string file_;
  std::string type_;
  int channels_ = 0;
  double samplerate_ = 0.0;
  double length_ = 0.0;
  long long frames_ = 0;
  int bits_ = 0;
};

// A peak request on a source: peak k covers the source time from start + k * span seconds for
// span seconds. Blocks are interleaved by channel (peak k of channel c at k * channels + c).
struct PeakRequest {
  double start = 0.0;
  double span = 0.0;
  int channels = 1;
  int count = 0;
  double* maxima = nullptr;
  double* minima = nullptr;
  double* extra = nullptr;  // when not null: each peak's zero-crossing frequency in Hz
};

// Set above the peak count in the host's answer whenever the extra block (type 115) is asked for.
constexpr int PeaksExtraFlag = 0x1000000;

// Fills the peaks that lie within the source's audio, from its real samples, and returns how many
// that is: the peaks before the end of the audio. Peaks are not written past that count. A
// source without a file (or null) has no peaks.
int read_peaks(const AudioFileSource* source, const PeakRequest& request);

// Writes a sine tone (the same on every channel) with libsndfile. The container follows the
// extension (.wav, .aif/.aiff, .flac, .ogg); subtype is "PCM_16", "PCM_24", "PCM_32", "FLOAT",
// "DOUBLE" or "PCM_U8". Returns 0 on success.
int write_tone(const std::string& path, int samplerate, int channels, double seconds, double frequency,
               double amplitude, const std::string& subtype);
// Writes the given interleaved samples as they are (containers and subtypes as for write_tone).
int write_samples(const std::string& path, int samplerate, int channels, const double* samples, long long frames,
                  const std::string& subtype);

}  // namespace fern_host_sim
