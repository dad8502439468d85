#pragma once
// Shared set-up of the host-feature tests: a fresh simulated host with the library's host API
// bound to it, its plug-in record kept as after the host's load call, the English message
// texts chosen, a cleared error code, and a temporary folder for the audio files a scene plays.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/errors/Bridge_IF.h"
#include "core/utility/messages.h"
#include "frontends/reaper_KORVANE_FERN.h"
#include "host/host_api.h"
#include "sdk/host/reaper_api.h"
#include "testing/host/host_sim.h"

namespace fern_test {

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fern_host_XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fern_sim_reset();
    host_api::bind_all(&fern_sim_get_func);
    reaper_plugin = static_cast<reaper_plugin_info_t*>(fern_sim_plugin_info());
    if (qv_app::message_list == nullptr) qv_app::message_list = std::make_unique<qv_app::message_en>();
    Bridge_IF::reset_errorCode();
    ASSERT_FALSE(dir_.path().empty());
  }
  void TearDown() override {
    reaper_plugin = nullptr;
    host_api::bind_all(nullptr);
    fern_sim_reset();
  }

  std::string file(const std::string& name) const { return dir_ / name; }

  // A sine tone written to the scene's folder and opened as a host source.
  void* tone_source(const std::string& name, int rate, int channels, double seconds, const char* subtype = "PCM_16",
                    double frequency = 440.0, double amplitude = 0.5) {
    const std::string path = file(name);
    EXPECT_EQ(fern_sim_write_tone(path.c_str(), rate, channels, seconds, frequency, amplitude, subtype), 0);
    return fern_sim_open_source(path.c_str());
  }

  // An item of the current project with one active take playing source (may be null).
  void* item_with_take(void* track, double position, double length, const char* name = "take.wav",
                       void* source = nullptr) {
    void* item = fern_sim_add_item(track, position, length);
    fern_sim_add_take(item, name, source);
    return item;
  }

  // A new item on a new track of the current project, with one take over a sine tone file
  // (mono, 48 kHz, 16 bit) written into the temporary folder.
  MediaItem* add_tone_item(const std::string& take_name, double position, double seconds, double amplitude = 0.5) {
    void* item = fern_sim_add_item(fern_sim_add_track(nullptr), position, seconds);
    add_tone_take(item, take_name, seconds, amplitude);
    return static_cast<MediaItem*>(item);
  }
  MediaItem_Take* add_tone_take(void* item, const std::string& take_name, double seconds, double amplitude) {
    const std::string path = dir_ / ("tone_" + std::to_string(++tones_) + ".wav");
    EXPECT_EQ(fern_sim_write_tone(path.c_str(), 48000, 1, seconds, 1000.0, amplitude, "PCM_16"), 0);
    return static_cast<MediaItem_Take*>(fern_sim_add_take(item, take_name.c_str(), fern_sim_open_source(path.c_str())));
  }

  static int stored_code() { return Bridge_IF::last_errorCode(); }

  TempDir dir_;

 private:
  int tones_ = 0;
};

inline MediaItem* as_item(void* p) { return static_cast<MediaItem*>(p); }
inline MediaTrack* as_track(void* p) { return static_cast<MediaTrack*>(p); }

}  // namespace fern_test
