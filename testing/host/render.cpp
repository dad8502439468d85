// Project tabs, project files and the render action of the simulator.
//
// How the simulator reads the render settings (the library only saves, writes and restores
// them; see ASSUMPTIONS.md for the reasons):
// - RENDER_FORMAT and RENDER_FORMAT2 are Base64 texts. Their first four decoded bytes name the
//   format, as the host stores its format's four-character code: "evaw" WAV, "ffia" AIFF,
//   "calf" FLAC, "vggo" Ogg Vorbis. For WAV and AIFF the fifth byte gives the sample format
//   (8, 16, 24 bits integer, 32 float, 64 double; anything else 24), for FLAC 16 or 24 bits
//   (else 24); further bytes are ignored. An empty RENDER_FORMAT, or a text whose code the
//   simulator does not know, renders 24-bit WAV; an empty RENDER_FORMAT2 writes no secondary
//   file. fern_sim_render_format builds such texts.
// - RENDER_SETTINGS: bit 0x20 renders each selected item to a file of its own, over the
//   item's own time; anything else renders the master mix of all unmuted items.
// - RENDER_BOUNDSFLAG 0 renders RENDER_STARTPOS to RENDER_ENDPOS; any other value the whole
//   project (0 to the end of its last item). RENDER_TAILFLAG other than 0 adds RENDER_TAILMS
//   milliseconds after the end.
// - RENDER_SRATE (0: 44100) and RENDER_CHANNELS (0: 2): a mono take plays on every channel,
//   other takes channel by channel.
// - Files go to RENDER_FILE (made absolute; empty: the project file's folder, else the working
//   directory, created when missing) named RENDER_PATTERN (empty: "untitled"; wildcards are
//   taken literally) with the format's extension. When one render would write a name more
//   than once (several files, or both formats of one kind), each of them is numbered in
//   writing order: mix-001.wav, mix-002.wav; with fern_sim_set_render_first_unnumbered the
//   first keeps the plain name: mix.wav, mix-002.wav. Existing files are overwritten.
// - The project's "RENDER_STATS" becomes "FILE:<path>;PEAK:<dB>;" for each primary file
//   written, in writing order; secondary files are not listed.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testing/host/audio_source.h"
#include "testing/host/function_table.h"
#include "testing/host/host_sim.h"
#include "testing/host/model.h"
#include "testing/host/take_audio.h"

namespace fern_host_sim {

namespace fs = std::filesystem;

namespace {

constexpr int kRenderProject = 42230;
constexpr int kNewProjectTab = 40859;
constexpr int kCloseProjectTab = 40860;
constexpr int kCropToActiveTake = 40131;
constexpr int kRenderItemsToNewTake = 41999;
constexpr int kSelectedItemsBit = 0x20;
constexpr int kDefaultSampleRate = 44100;
constexpr int kDefaultChannels = 2;
constexpr double kLongestRenderSeconds = 600.0;  // a test double never renders hours of audio

// ---- Base64 -------------------------------------------------------------------------------

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64_encode(const std::string& bytes) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (unsigned char c : bytes) {
    bits = (bits << 8) | c;
    count += 8;
    while (count >= 6) {
      count -= 6;
      out.push_back(kAlphabet[(bits >> count) & 0x3F]);
    }
  }
  if (count > 0) out.push_back(kAlphabet[(bits << (6 - count)) & 0x3F]);
  while (out.size() % 4 != 0) out.push_back('=');
  return out;
}

// Decodes up to "=" or the first character outside the alphabet.
std::string base64_decode(const std::string& text) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const char* at = c != '\0' ? std::strchr(kAlphabet, c) : nullptr;
    if (at == nullptr) break;
    bits = (bits << 6) | static_cast<unsigned>(at - kAlphabet);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return out;
}

// ---- render formats -------------------------------------------------------------------------

struct OutputFormat {
  std::string extension;
  int sndfile_format = 0;
};

int pcm_subtype(int bits, bool signed8) {
  switch (bits) {
    case 8: return signed8 ? SF_FORMAT_PCM_S8 : SF_FORMAT_PCM_U8;
    case 16: return SF_FORMAT_PCM_16;
    case 32: return SF_FORMAT_FLOAT;
    case 64: return SF_FORMAT_DOUBLE;
    default: return SF_FORMAT_PCM_24;
  }
}

OutputFormat format_from_text(const std::string& text) {
  const std::string bytes = base64_decode(text);
  const std::string code = bytes.substr(0, 4);
  const int bits = bytes.size() > 4 ? static_cast<unsigned char>(bytes[4]) : 24;
  if (code == "ffia") return {"aif", SF_FORMAT_AIFF | pcm_subtype(bits, true)};
  if (code == "calf") return {"flac", SF_FORMAT_FLAC | (bits == 16 ? SF_FORMAT_PCM_16 : SF_FORMAT_PCM_24)};
  if (code == "vggo") return {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS};
  return {"wav", SF_FORMAT_WAV | pcm_subtype(bits, false)};
}

// ---- project tabs and files -------------------------------------------------------------------

// Forgets the project's content (its handles become unknown) and its settings.
void clear_project(Project& p) {
  Host& h = host();
  for (auto& t : p.tracks) {
    for (auto& i : t->items) {
      for (auto& k : i->takes) h.live_takes.erase(k.get());
      h.live_items.erase(i.get());
    }
    h.live_tracks.erase(t.get());
  }
  p = Project();
}

void new_tab() {
  Host& h = host();
  h.projects.push_back(std::make_unique<Project>());
  h.current = h.projects.back().get();
}

// Closes the current tab; the tab to its left becomes current (the first tab when it was the
// first). The host always keeps one tab: closing the last leaves a new empty one.
void close_current_tab() {
  Host& h = host();
  auto it = std::find_if(h.projects.begin(), h.projects.end(),
                         [&](const std::unique_ptr<Project>& p) { return p.get() == h.current; });
  if (it == h.projects.end()) return;
  const size_t index = static_cast<size_t>(it - h.projects.begin());
  clear_project(**it);
  h.projects.erase(it);
  if (h.projects.empty()) h.projects.push_back(std::make_unique<Project>());
  h.current = h.projects[index > 0 ? index - 1 : 0].get();
}

bool is_text_render_key(const std::string& key) {
  return key == "RENDER_FILE" || key == "RENDER_PATTERN" || key == "RENDER_FORMAT" || key == "RENDER_FORMAT2";
}

// Reads the RENDER_* lines of a project file into the current tab, which becomes that
// project. A file that cannot be read leaves the tab as it was.
void open_project_file(const std::string& path) {
  std::ifstream file(path);
  if (!file.is_open() || fs::is_directory(path)) return;
  Project& p = *host().current;
  clear_project(p);
  p.file = path;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    std::string key;
    if (!(in >> key) || key.rfind("RENDER_", 0) != 0) continue;
    if (is_text_render_key(key)) {
      std::string value;
      std::getline(in >> std::ws, value);
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      p.info_string[key] = value;
    } else if (double number = 0.0; in >> number) {
      p.info[key] = number;
    }
  }
}

// ---- the render ---------------------------------------------------------------------------

struct RenderUnit {
  double start = 0.0;
  double end = 0.0;
  std::vector<Item*> items;
};

double item_start(const Item* i) { return i->values.at("D_POSITION"); }
double item_end(const Item* i) { return i->values.at("D_POSITION") + i->values.at("D_LENGTH"); }

// Adds the item's active take, resampled linearly, into the interleaved output.
void mix_item(const Item& item, double start, int rate, int channels, std::vector<float>& out) {
  if (item.active == nullptr || value_or_zero(item.values, "B_MUTE") != 0.0) return;
  const TakeAudio audio = take_audio(*item.active);
  const long long sourceFrames = audio.frames();
  if (sourceFrames == 0) return;
  const long long frames = static_cast<long long>(out.size()) / channels;
  const double position = item_start(&item);
  const long long first = std::max(0LL, static_cast<long long>(std::ceil((position - start) * rate)));
  const long long last = std::min(frames, static_cast<long long>(std::ceil((item_end(&item) - start) * rate)));
  for (long long f = first; f < last; ++f) {
    const double at = (start + static_cast<double>(f) / rate - position) * audio.samplerate;
    const long long i0 = static_cast<long long>(std::floor(at));
    if (i0 < 0 || i0 >= sourceFrames) continue;
    const long long i1 = std::min(i0 + 1, sourceFrames - 1);
    const float frac = static_cast<float>(at - static_cast<double>(i0));
    for (int c = 0; c < channels; ++c) {
      const int sc = audio.channels == 1 ? 0 : c;
      if (sc >= audio.channels) continue;
      const float s0 = audio.samples[static_cast<size_t>(i0 * audio.channels + sc)];
      const float s1 = audio.samples[static_cast<size_t>(i1 * audio.channels + sc)];
      out[static_cast<size_t>(f * channels + c)] += s0 + (s1 - s0) * frac;
    }
  }
}

std::vector<float> mix_unit(const RenderUnit& unit, double seconds, int rate, int channels) {
  const long long frames = std::max(0LL, std::llround(seconds * rate));
  std::vector<float> out(static_cast<size_t>(frames * channels), 0.0f);
  for (const Item* item : unit.items) mix_item(*item, unit.start, rate, channels, out);
  return out;
}

bool write_audio(const std::string& path, int format, int rate, int channels, const std::vector<float>& samples) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  if (!sf_format_check(&info)) return false;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (f == nullptr) return false;
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
  const bool written = sf_writef_float(f, samples.data(), frames) == frames;
  return sf_close(f) == 0 && written;
}

double peak_dB(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return level_to_dB(peak);
}

std::string text_setting(const Project& p, const char* key) {
  auto it = p.info_string.find(key);
  return it != p.info_string.end() ? it->second : std::string();
}

std::vector<RenderUnit> render_units(Project& p, double tail) {
  std::vector<RenderUnit> units;
  const int settings = static_cast<int>(value_or_zero(p.info, "RENDER_SETTINGS"));
  if (settings & kSelectedItemsBit) {
    host().for_each_item(&p, [&](Item* i) {
      if (i->selected) units.push_back({item_start(i), item_end(i) + tail, {i}});
    });
    return units;
  }
  RenderUnit master;
  if (value_or_zero(p.info, "RENDER_BOUNDSFLAG") == 0.0) {
    master.start = value_or_zero(p.info, "RENDER_STARTPOS");
    master.end = value_or_zero(p.info, "RENDER_ENDPOS");
  } else {
    host().for_each_item(&p, [&](Item* i) { master.end = std::max(master.end, item_end(i)); });
  }
  master.end += tail;
  host().for_each_item(&p, [&](Item* i) { master.items.push_back(i); });
  units.push_back(std::move(master));
  return units;
}

struct Output {
  size_t unit = 0;
  OutputFormat format;
  bool primary = true;
  std::string path;
};

void render_project(Project& p) {
  Host& h = host();
  const double rateSetting = value_or_zero(p.info, "RENDER_SRATE");
  const int rate = rateSetting >= 1.0 && rateSetting <= 768000.0 ? static_cast<int>(rateSetting) : kDefaultSampleRate;
  const double channelSetting = value_or_zero(p.info, "RENDER_CHANNELS");
  const int channels = channelSetting >= 1.0 && channelSetting <= 64.0 ? static_cast<int>(channelSetting) : kDefaultChannels;
  const double tail = value_or_zero(p.info, "RENDER_TAILFLAG") != 0.0 ? value_or_zero(p.info, "RENDER_TAILMS") / 1000.0 : 0.0;

  std::string folder = text_setting(p, "RENDER_FILE");
  if (folder.empty()) folder = p.file.empty() ? std::string(".") : fs::path(p.file).parent_path().string();
  std::error_code ec;
  fs::create_directories(folder, ec);
  folder = fs::absolute(folder, ec).string();
  std::string pattern = text_setting(p, "RENDER_PATTERN");
  if (pattern.empty()) pattern = "untitled";
  const std::string base = folder.empty() || folder.back() == '/' ? folder + pattern : folder + "/" + pattern;

  const std::vector<RenderUnit> units = render_units(p, tail);
  const std::string format2 = text_setting(p, "RENDER_FORMAT2");
  std::vector<Output> outputs;
  for (size_t u = 0; u < units.size(); ++u) {
    outputs.push_back({u, format_from_text(text_setting(p, "RENDER_FORMAT")), true, {}});
    if (!format2.empty()) outputs.push_back({u, format_from_text(format2), false, {}});
  }
  // Names written more than once are numbered in writing order (the first one keeps the plain
  // name when the test asks for that naming).
  std::map<std::string, int> uses;
  for (const Output& o : outputs) ++uses[o.format.extension];
  std::map<std::string, int> numbered;
  for (Output& o : outputs) {
    const std::string& ext = o.format.extension;
    const int number = ++numbered[ext];
    if (uses[ext] == 1 || (number == 1 && h.render_first_unnumbered)) {
      o.path = base + "." + ext;
    } else {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, "-%03d", number);
      o.path = base + suffix + "." + ext;
    }
  }

  std::string stats;
  for (const Output& o : outputs) {
    const RenderUnit& unit = units[o.unit];
    const double seconds = std::min(std::max(0.0, unit.end - unit.start), kLongestRenderSeconds);
    const std::vector<float> samples = mix_unit(unit, seconds, rate, channels);
    if (!write_audio(o.path, o.format.sndfile_format, rate, channels, samples) || !o.primary) continue;
    char peak[32];
    std::snprintf(peak, sizeof peak, "%.2f", peak_dB(samples));
    stats += "FILE:" + o.path + ";PEAK:" + peak + ";";
  }
  p.info_string["RENDER_STATS"] = stats;
  if (h.render_hook != nullptr) h.render_hook(h.render_hook_context);
}

// ---- item actions ----------------------------------------------------------------------------

std::vector<Item*> selected_items(Project& p) {
  std::vector<Item*> items;
  host().for_each_item(&p, [&](Item* i) {
    if (i->selected) items.push_back(i);
  });
  return items;
}

// Every take of each selected item but its active one goes.
void crop_to_active_take(Project& p) {
  for (Item* item : selected_items(p)) {
    if (item->active == nullptr) continue;
    std::vector<Take*> others;
    for (auto& t : item->takes)
      if (t.get() != item->active) others.push_back(t.get());
    for (Take* t : others) host().remove_take(t);
  }
}

// Where rendered takes go: the project's "RECORD_PATH", else its file's folder, else the system's
// temporary folder (standing in for the host's default media folder).
fs::path media_folder(const Project& p) {
  const std::string record = text_setting(p, "RECORD_PATH");
  if (!record.empty()) return record;
  if (!p.file.empty()) return fs::path(p.file).parent_path();
  return fs::temp_directory_path();
}

// A file name that is not taken yet: "<stem>-render.wav", then "<stem>-render-2.wav", ...
fs::path unused_render_path(const fs::path& folder, std::string stem) {
  std::replace(stem.begin(), stem.end(), '/', '_');
  if (stem.empty()) stem = "untitled";
  fs::path path = folder / (stem + "-render.wav");
  for (int n = 2; fs::exists(path); ++n) path = folder / (stem + "-render-" + std::to_string(n) + ".wav");
  return path;
}

// Each selected item's active take, as the item plays it (take volume in, item volume left on the
// item), over the item's length, is written to a new 24-bit WAV file that a new take plays; the
// new take, named after the file, becomes active. A take without audio renders silence.
void render_items_to_new_takes(Project& p) {
  Host& h = host();
  for (Item* item : selected_items(p)) {
    if (item->active == nullptr) continue;
    TakeAudio audio = take_audio(*item->active, false);
    const int channels = audio.channels > 0 ? audio.channels : 1;
    const int rate = audio.samplerate >= 1.0 ? static_cast<int>(audio.samplerate) : kDefaultSampleRate;
    const double seconds = std::min(std::max(0.0, value_or_zero(item->values, "D_LENGTH")), kLongestRenderSeconds);
    audio.samples.resize(static_cast<size_t>(std::llround(seconds * rate) * channels), 0.0f);
    const std::string stem = item->active->name.substr(0, item->active->name.find_last_of('.'));
    std::error_code ec;
    const fs::path folder = media_folder(p);
    fs::create_directories(folder, ec);
    const fs::path path = unused_render_path(folder, stem);
    if (!write_audio(path.string(), SF_FORMAT_WAV | SF_FORMAT_PCM_24, rate, channels, audio.samples)) continue;
    PCM_source* source = h.adopt_source(AudioFileSource::open(path.string()));
    if (source != nullptr) h.add_take(item, path.filename().string(), source);
  }
}

// The one dispatch of actions, on the project they run in.
void run_action(int command, Project& p) {
  Host& h = host();
  ++h.commands[command];
  auto registered = h.actions.find(command);
  if (registered != h.actions.end()) {
    registered->second.run(&p, registered->second.context);
    return;
  }
  switch (command) {
    case kRenderProject: render_project(p); break;
    case kNewProjectTab: new_tab(); break;
    case kCloseProjectTab: close_current_tab(); break;
    case kCropToActiveTake: crop_to_active_take(p); break;
    case kRenderItemsToNewTake: render_items_to_new_takes(p); break;
    default: break;  // other actions change nothing here
  }
}

}  // namespace

namespace api {

void Main_OnCommand(int command, int flag) {
  note_call("Main_OnCommand");
  run_action(command, *host().current);
}

void Main_OnCommandEx(int command, int flag, ReaProject* proj) {
  note_call("Main_OnCommandEx");
  if (Project* p = host().project_or_current(proj)) run_action(command, *p);
}

void Main_openProject(const char* name) {
  note_call("Main_openProject");
  if (name != nullptr) open_project_file(name);
}

}  // namespace api

const FunctionTable& render_functions() {
  static const FunctionTable table = {
      FERN_SIM_HOST_ENTRY(Main_OnCommand),
      FERN_SIM_HOST_ENTRY(Main_OnCommandEx),
      FERN_SIM_HOST_ENTRY(Main_openProject),
  };
  return table;
}

}  // namespace fern_host_sim

using namespace fern_host_sim;

extern "C" {

int fern_sim_project_count(void) { return static_cast<int>(host().projects.size()); }

void* fern_sim_project_at(int index) { return at_or_null(host().projects, index); }

int fern_sim_command_count(int command) {
  const auto& c = host().commands;
  auto it = c.find(command);
  return it != c.end() ? it->second : 0;
}

const char* fern_sim_render_format(const char* kind, int bits) {
  static thread_local std::string text;
  const std::string k = kind != nullptr ? kind : "";
  std::string bytes = k == "aiff" ? "ffia" : k == "flac" ? "calf" : k == "ogg" ? "vggo" : "evaw";
  bytes.push_back(static_cast<char>(bits));
  text = base64_encode(bytes);
  return text.c_str();
}

void fern_sim_set_action(int command, void (*action)(void* project, void* context), void* context) {
  if (action != nullptr) host().actions[command] = {action, context};
  else host().actions.erase(command);
}

void fern_sim_set_render_hook(void (*hook)(void* context), void* context) {
  host().render_hook = hook;
  host().render_hook_context = context;
}

void fern_sim_set_render_first_unnumbered(int on) { host().render_first_unnumbered = on != 0; }

}  // extern "C"
