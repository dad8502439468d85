#include "host/render.h"

#include <array>
#include <chrono>
#include <filesystem>

#include "core/errors/qv_error.h"
#include "core/utility/common.h"
#include "host/host_api.h"
#include "host/host_frame.h"
#include "host/path.h"

namespace qv_api::render {

namespace fs = std::filesystem;
using host_frame::fail;
using qv_object::RenderingOptions;

namespace {

// Host actions.
constexpr int kRenderProject = 42230;    // renders the current project with its settings
constexpr int kNewProjectTab = 40859;    // opens a new, empty project tab and makes it current
constexpr int kCloseProjectTab = 40860;  // closes the current project tab

constexpr size_t kTextReadSize = 10240;
constexpr int kProjectNameSize = 1024;

// The twelve project keys of the render settings, in the order every save, write and
// restore uses: the four texts first, then the eight numbers.
enum TextKey { kOutputDir, kFileName, kFormat, kFormat2, kTextKeyCount };
enum NumberKey { kSampleRate, kSettings, kBounds, kChannels, kStart, kEnd, kTailFlag, kTailMs, kNumberKeyCount };
constexpr std::array<const char*, kTextKeyCount> kTextKeys = {"RENDER_FILE", "RENDER_PATTERN", "RENDER_FORMAT",
                                                              "RENDER_FORMAT2"};
constexpr std::array<const char*, kNumberKeyCount> kNumberKeys = {
    "RENDER_SRATE",   "RENDER_SETTINGS", "RENDER_BOUNDSFLAG", "RENDER_CHANNELS",
    "RENDER_STARTPOS", "RENDER_ENDPOS",  "RENDER_TAILFLAG",   "RENDER_TAILMS"};

struct RenderKeys {
  std::array<std::string, kTextKeyCount> texts;
  std::array<double, kNumberKeyCount> numbers{};
};

std::string read_text(ReaProject* proj, const char* key, std::vector<char>& buffer) {
  buffer.assign(kTextReadSize, '\0');  // a key the host does not hold reads as empty
  host_api::call(GetSetProjectInfo_String, proj, key, buffer.data(), false);
  buffer.back() = '\0';
  return buffer.data();
}

// The whole text goes to the host, however long: a saved setting comes back unchanged.
void write_text(ReaProject* proj, const char* key, const std::string& text) {
  std::string writable = text;
  host_api::call(GetSetProjectInfo_String, proj, key, writable.data(), true);
}

double read_number(ReaProject* proj, const char* key) {
  return host_api::call(GetSetProjectInfo, proj, key, 0.0, false);
}

void write_number(ReaProject* proj, const char* key, double value) {
  host_api::call(GetSetProjectInfo, proj, key, value, true);
}

RenderKeys read_keys(ReaProject* proj) {
  RenderKeys keys;
  std::vector<char> buffer;
  for (int k = 0; k < kTextKeyCount; ++k) keys.texts[k] = read_text(proj, kTextKeys[k], buffer);
  for (int k = 0; k < kNumberKeyCount; ++k) keys.numbers[k] = read_number(proj, kNumberKeys[k]);
  return keys;
}

void write_keys(ReaProject* proj, const RenderKeys& keys) {
  for (int k = 0; k < kTextKeyCount; ++k) write_text(proj, kTextKeys[k], keys.texts[k]);
  for (int k = 0; k < kNumberKeyCount; ++k) write_number(proj, kNumberKeys[k], keys.numbers[k]);
}

template <typename T, typename V>
void overlay(const qv_object::qv_cell<T>& cell, V& value) {
  if (cell->is_set) value = cell->value;
}

// The project's keys with every set cell of the options in place of the saved value.
RenderKeys effective_keys(RenderKeys keys, const RenderingOptions& options) {
  overlay(options.OutputDir, keys.texts[kOutputDir]);
  overlay(options.FileName, keys.texts[kFileName]);
  overlay(options.Format, keys.texts[kFormat]);
  overlay(options.Format2, keys.texts[kFormat2]);
  overlay(options.SamplingRate, keys.numbers[kSampleRate]);
  overlay(options.RenderingSetting, keys.numbers[kSettings]);
  if (options.RenderingTarget->is_set) {
    keys.numbers[kSettings] = RenderingOptions::set_RenderSetting(
        keys.numbers[kSettings], static_cast<RenderingOptions::RenderingTargets>(options.RenderingTarget->value));
  }
  overlay(options.RenderingRangeType, keys.numbers[kBounds]);
  overlay(options.Channels, keys.numbers[kChannels]);
  overlay(options.StartPos, keys.numbers[kStart]);
  overlay(options.EndPos, keys.numbers[kEnd]);
  if (options.IsTail->is_set) keys.numbers[kTailFlag] = options.IsTail->value ? 1.0 : 0.0;
  overlay(options.TailMs, keys.numbers[kTailMs]);
  return keys;
}

// File times are compared at microsecond resolution on the file-system clock. The kernel
// stamps files from a coarse clock that can lag the precise one by up to a scheduler tick,
// so a file written right after the render started may carry an earlier time: the start is
// taken this much earlier.
using FileTime = std::chrono::time_point<fs::file_time_type::clock, std::chrono::microseconds>;
constexpr std::chrono::milliseconds kFileTimeMargin{50};

FileTime render_start() {
  return std::chrono::floor<std::chrono::microseconds>(fs::file_time_type::clock::now()) - kFileTimeMargin;
}

// Whether the file was last written at or after the start; a missing file is a failure.
bool written_since(const std::string& path, FileTime start) {
  return std::chrono::floor<std::chrono::microseconds>(fs::last_write_time(qv_utility::utf8_to_multi(path))) >= start;
}

// The first four bytes of a Base64 format text: the kind of format it describes.
std::string format_kind(const std::string& format) { return qv_utility::decode_base64(format).substr(0, 4); }

// The name part the companions of a primary file share with it. Formats of one kind write
// numbered names (mix-001.wav beside mix-002.wav), so the number is dropped.
std::string companion_base_name(const std::string& stem, bool sameKind) {
  if (!sameKind) return stem;
  std::vector<std::string> pieces = qv_utility::split(stem, "-");
  pieces.pop_back();
  return qv_utility::join(pieces, "-");
}

// Runs the render and collects what it wrote, as the statistics of the render name it.
RenderedFileLists render_and_collect(const RenderKeys& effective) {
  const FileTime start = render_start();
  host_api::call(Main_OnCommand, kRenderProject, 0);
  std::vector<char> buffer;
  const std::string stats = read_text(nullptr, "RENDER_STATS", buffer);

  const std::string& format2 = effective.texts[kFormat2];
  const bool sameKind = !format2.empty() && format_kind(effective.texts[kFormat]) == format_kind(format2);
  RenderedFileLists found;
  for (const std::string& piece : qv_utility::split(stats, ";")) {
    if (!qv_utility::is_match(piece, "^FILE.+")) continue;
    const std::string path = piece.substr(0, piece.find(',')).substr(5);  // without "FILE:"
    if (written_since(path, start)) found.primary.push_back(path);
    if (format2.empty()) continue;
    const qv_object::qv_Path info(path);
    std::vector<std::string> companions = path::SearchFilesInDir(
        info.ParentPath->value, companion_base_name(info.FileNameWithoutExtension->value, sameKind), false,
        [&](const std::string& candidate) { return candidate != path && written_since(candidate, start); });
    found.secondary.insert(found.secondary.end(), std::make_move_iterator(companions.begin()),
                           std::make_move_iterator(companions.end()));
  }
  return found;
}

std::shared_ptr<RenderingOptions> read_options(ReaProject* proj) {
  const RenderKeys keys = read_keys(proj);
  auto options = std::make_shared<RenderingOptions>();
  options->OutputDir->set(keys.texts[kOutputDir]);
  options->FileName->set(keys.texts[kFileName]);
  options->Format->set(keys.texts[kFormat]);
  options->Format2->set(keys.texts[kFormat2]);
  options->SamplingRate->set(keys.numbers[kSampleRate]);
  options->RenderingTarget->set(RenderingOptions::to_RenderTarget(keys.numbers[kSettings]));
  options->RenderingRangeType->set(qv_object::float_to_int(keys.numbers[kBounds]));
  options->Channels->set(qv_object::float_to_int(keys.numbers[kChannels]));
  options->StartPos->set(keys.numbers[kStart]);
  options->EndPos->set(keys.numbers[kEnd]);
  options->IsTail->set(keys.numbers[kTailFlag] != 0.0);
  options->TailMs->set(keys.numbers[kTailMs]);
  options->RenderingSetting->set(qv_object::float_to_int(keys.numbers[kSettings]));
  return options;
}

// Closes the current tab (the one this operation opened) and makes `previous` current again.
void close_opened_tab(ReaProject* previous) {
  host_api::call(Main_OnCommand, kCloseProjectTab, 0);
  host_api::call(SelectProjectInstance, previous);
}

}  // namespace

RenderedFileLists RenderToAudioFile(ReaProject* proj, RenderingOptions& options) {
  return host_frame::run(RenderedFileLists{}, [&] {
    const RenderKeys saved = read_keys(proj);
    const RenderKeys effective = effective_keys(saved, options);
    RenderedFileLists found;
    try {
      write_keys(proj, effective);
      found = render_and_collect(effective);
    } catch (...) {
      write_keys(proj, saved);
      throw;
    }
    write_keys(proj, saved);
    return found;
  });
}

std::shared_ptr<RenderingOptions> GetRenderSetting(ReaProject* proj) {
  return host_frame::run(std::make_shared<RenderingOptions>(), [&] { return read_options(proj); });
}

std::shared_ptr<RenderingOptions> GetRenderSettingFromProject(std::string projectPath) {
  return host_frame::run(std::shared_ptr<RenderingOptions>(), [&] {
    if (!fs::exists(qv_utility::utf8_to_multi(projectPath))) fail(qv_error::FileNotFound);
    if (qv_utility::isFileInUse(projectPath)) fail(qv_error::FileInUse);
    char name[kProjectNameSize] = {};
    // The current tab (index -1) is the one to come back to; the file opens in a new tab,
    // which is then the current one.
    ReaProject* previous = host_api::call(EnumProjects, -1, name, kProjectNameSize);
    host_api::call(Main_OnCommand, kNewProjectTab, 0);
    std::shared_ptr<RenderingOptions> settings;
    try {
      host_api::call(Main_openProject, projectPath.c_str());
      ReaProject* opened = host_api::call(EnumProjects, -1, name, kProjectNameSize);
      settings = read_options(opened);
    } catch (...) {
      close_opened_tab(previous);
      throw;
    }
    close_opened_tab(previous);
    return settings;
  });
}

void SetRenderSetting(ReaProject* proj, RenderingOptions& options) {
  host_frame::run([&] {
    auto text = [&](const qv_object::qv_cell<std::string>& cell, TextKey key) {
      if (cell->is_set) write_text(proj, kTextKeys[key], cell->value);
    };
    auto number = [&](bool set, double value, NumberKey key) {
      if (set) write_number(proj, kNumberKeys[key], value);
    };
    text(options.OutputDir, kOutputDir);
    text(options.FileName, kFileName);
    text(options.Format, kFormat);
    text(options.Format2, kFormat2);
    number(options.SamplingRate->is_set, options.SamplingRate->value, kSampleRate);
    const int setting = options.RenderingSetting->is_set ? options.RenderingSetting->value : 0;
    if (options.RenderingTarget->is_set) {
      // The target's bits over the given field; without one only the target's bits.
      number(true,
             RenderingOptions::set_RenderSetting(
                 setting, static_cast<RenderingOptions::RenderingTargets>(options.RenderingTarget->value)),
             kSettings);
    } else {
      // The field alone is written as it is, as a render with the same options would use it.
      number(options.RenderingSetting->is_set, setting, kSettings);
    }
    number(options.RenderingRangeType->is_set, options.RenderingRangeType->value, kBounds);
    number(options.Channels->is_set, options.Channels->value, kChannels);
    number(options.StartPos->is_set, options.StartPos->value, kStart);
    number(options.EndPos->is_set, options.EndPos->value, kEnd);
    number(options.IsTail->is_set, options.IsTail->value ? 1.0 : 0.0, kTailFlag);
    number(options.TailMs->is_set, options.TailMs->value, kTailMs);
  });
}

}  // namespace qv_api::render
