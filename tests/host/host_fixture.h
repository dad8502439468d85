#pragma once
// Shared set-up of the host-feature tests: a fresh simulated host with the library's host API
// bound to it, a cleared error code, and a folder for audio files the scene plays.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "core/errors/Bridge_IF.h"
#include "host/host_api.h"
#include "testing/host/host_sim.h"

namespace fern_test {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fern_sim_reset();
    host_api::bind_all(&fern_sim_get_func);
    Bridge_IF::reset_errorCode();
    char pattern[] = "/tmp/fern_host_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    host_api::bind_all(nullptr);
    fern_sim_reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string file(const std::string& name) const { return dir_ + "/" + name; }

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

  static int stored_code() { return Bridge_IF::last_errorCode(); }

 private:
  std::string dir_;
};

inline MediaItem* as_item(void* p) { return static_cast<MediaItem*>(p); }
inline MediaTrack* as_track(void* p) { return static_cast<MediaTrack*>(p); }

}  // namespace fern_test
