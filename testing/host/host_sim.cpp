// The simulator's C API for building scenes and reading what the library asked of the host.
#include "testing/host/host_sim.h"

#include <string>

#include "testing/host/audio_source.h"
#include "testing/host/model.h"

using namespace fern_host_sim;

namespace {

// Wraps lookup in a plain function so its address can sit in the plugin record's GetFunc slot. The
// record and fern_sim_get_func therefore resolve names through the same lookup.
void* record_lookup(const char* name) { return lookup(name); }

// Turns an opaque project handle into a Project through the host's project_or_current, which
// decides how null and unknown handles resolve. Every project-taking entry point below goes
// through here and does nothing, or returns its default, when the result is null.
Project* as_project(void* p) { return host().project_or_current(static_cast<ReaProject*>(p)); }

// Returns the entry's C string, or null when record_at finds nothing at that index. The pointer
// belongs to the string in the vector, so a later clear or push_back can invalidate it.
const char* text_at(const std::vector<std::string>& v, int index) {
  const std::string* s = record_at(v, index);
  return s != nullptr ? s->c_str() : nullptr;
}

}  // namespace

extern "C" {

void fern_sim_reset(void) { host().reset(); }

void* fern_sim_plugin_info(void) {
  static reaper_plugin_info_t record = [] {
    reaper_plugin_info_t r{};
    r.caller_version = 0x20E;
    r.hwnd_main = nullptr;
    r.Register = &register_through_record;
    r.GetFunc = &record_lookup;
    return r;
  }();
  return &record;
}

void* fern_sim_get_func(const char* name) { return lookup(name); }

// ---- projects ------------------------------------------------------------------------------

void* fern_sim_add_project(const char* file_path) {
  Host& h = host();
  // Projects are owned by unique_ptr in the host's list, so the raw pointer handed out as the
  // handle stays stable when the vector grows.
  h.projects.push_back(std::make_unique<Project>());
  Project* p = h.projects.back().get();
  // A null path leaves the file field at its default.
  if (file_path != nullptr) p->file = file_path;
  return p;
}

void* fern_sim_current_project(void) { return host().current; }

void fern_sim_set_current_project(void* project) {
  // Handles the host does not know are ignored, so current only ever takes a value that is_project
  // accepted.
  if (host().is_project(project)) host().current = static_cast<Project*>(project);
}

void fern_sim_set_frame_rate(void* project, double fps, int drop_frame) {
  if (Project* p = as_project(project)) {
    p->frame_rate = fps;
    // Any non-zero value counts as drop-frame; for example, 2 becomes true.
    p->drop_frame = drop_frame != 0;
  }
}

void fern_sim_set_project_info(void* project, const char* key, double value) {
  // A null key is ignored rather than inserted, and an existing key is overwritten.
  if (Project* p = as_project(project); p != nullptr && key != nullptr) p->info[key] = value;
}

double fern_sim_get_project_info(void* project, const char* key) {
  Project* p = as_project(project);
  // An unresolved project reads as 0.0; for a missing key, value_or_zero decides the result.
  return p != nullptr ? value_or_zero(p->info, key) : 0.0;
}

void fern_sim_set_project_info_string(void* project, const char* key, const char* value) {
  // A null value is stored as an empty string, so a later get returns "" rather than null for that
  // key.
  if (Project* p = as_project(project); p != nullptr && key != nullptr) p->info_string[key] = value ? value : "";
}

const char* fern_sim_get_project_info_string(void* project, const char* key) {
  Project* p = as_project(project);
  if (p == nullptr || key == nullptr) return nullptr;
  auto it = p->info_string.find(key);
  // Unlike the numeric getter, a missing key yields null, so a caller can tell an unset key from
  // an empty one. The pointer refers into the map entry and may be invalidated if the key is set
  // again.
  return it != p->info_string.end() ? it->second.c_str() : nullptr;
}

// Zero and negative sizes are clamped to 1; for example, -5 becomes 1.
void fern_sim_set_project_text_size(int bytes) { host().project_text_size = bytes > 0 ? bytes : 1; }

// ---- tracks, items, takes -------------------------------------------------------------------

void* fern_sim_add_track(void* project) {
  Project* p = as_project(project);
  return p != nullptr ? host().add_track(p) : nullptr;
}

void fern_sim_set_track_selected(void* track, int selected) {
  // track_anywhere resolves the handle without needing a project, so a track in any project can be
  // changed.
  if (Track* t = host().track_anywhere(track)) t->selected = selected != 0;
}

int fern_sim_track_selected(void* track) {
  Track* t = host().track_anywhere(track);
  // Unknown tracks read as unselected (0), not as an error.
  return t != nullptr && t->selected ? 1 : 0;
}

void* fern_sim_add_item(void* track, double position, double length) {
  Track* t = host().track_anywhere(track);
  // An unknown track returns null and no item is created.
  return t != nullptr ? host().add_item(t, position, length) : nullptr;
}

void fern_sim_set_item_selected(void* item, int selected) {
  if (Item* i = host().item_anywhere(item)) i->selected = selected != 0;
}

int fern_sim_item_selected(void* item) {
  Item* i = host().item_anywhere(item);
  return i != nullptr && i->selected ? 1 : 0;
}

void fern_sim_delete_item(void* item) {
  // A handle that item_anywhere does not find is ignored.
  if (Item* i = host().item_anywhere(item)) host().remove_item(i);
}

void* fern_sim_add_take(void* item, const char* name, void* source) {
  Item* i = host().item_anywhere(item);
  if (i == nullptr) return nullptr;
  // A null name is passed on as an empty string; the source pointer is forwarded as is, including
  // null.
  return host().add_take(i, name != nullptr ? name : "", static_cast<PCM_source*>(source));
}

void fern_sim_set_active_take(void* item, void* take) {
  Item* i = host().item_anywhere(item);
  if (i == nullptr) return;
  Take* t = host().take_anywhere(take);
  // The take must belong to this item. A take from another item, or an unknown handle, clears the
  // active take to null instead of keeping the previous one.
  i->active = t != nullptr && t->item == i ? t : nullptr;
}

double fern_sim_get_item_value(void* item, const char* key) {
  Item* i = host().item_anywhere(item);
  return i != nullptr ? value_or_zero(i->values, key) : 0.0;
}

void fern_sim_set_item_value(void* item, const char* key, double value) {
  Item* i = host().item_anywhere(item);
  if (i == nullptr || key == nullptr) return;
  i->values[key] = value;
  // Setting D_POSITION re-sorts the owning track's items, so their order follows position. Other
  // keys leave the order alone.
  if (std::string(key) == "D_POSITION") host().sort_items(i->track);
}

double fern_sim_get_take_value(void* take, const char* key) {
  Take* t = host().take_anywhere(take);
  return t != nullptr ? value_or_zero(t->values, key) : 0.0;
}

void fern_sim_set_take_value(void* take, const char* key, double value) {
  if (Take* t = host().take_anywhere(take); t != nullptr && key != nullptr) t->values[key] = value;
}

const char* fern_sim_get_take_name(void* take) {
  Take* t = host().take_anywhere(take);
  // The pointer refers into the take's name and is usable only while that take and its name are
  // unchanged.
  return t != nullptr ? t->name.c_str() : nullptr;
}

void* fern_sim_get_take_source(void* take) {
  Take* t = host().take_anywhere(take);
  return t != nullptr ? t->source : nullptr;
}

int fern_sim_count_items(void* project) {
  Project* p = as_project(project);
  return p != nullptr ? host().count_items(p) : 0;
}

int fern_sim_count_track_items(void* track) {
  Track* t = host().track_anywhere(track);
  // Counts only this track's items, whereas fern_sim_count_items asks the host to count across the
  // project.
  return t != nullptr ? static_cast<int>(t->items.size()) : 0;
}

int fern_sim_item_exists(void* item) { return host().item_anywhere(item) != nullptr ? 1 : 0; }

// ---- media sources --------------------------------------------------------------------------

void* fern_sim_open_source(const char* path) {
  if (path == nullptr) return nullptr;
  // A null path returns before anything is opened. Otherwise the opened source goes to
  // adopt_source, and its return value becomes the handle.
  return host().adopt_source(AudioFileSource::open(path));
}

void* fern_sim_fileless_source(const char* type, int channels, double samplerate, double length) {
  // A null type becomes "EMPTY".
  return host().adopt_source(AudioFileSource::without_file(type != nullptr ? type : "EMPTY", channels, samplerate, length));
}

int fern_sim_source_alive(void* source) { return host().is_source(source) ? 1 : 0; }

double fern_sim_source_length(void* source) {
  // GetLength is called only on handles the host recognises as sources, so an unknown pointer
  // yields 0.0 without being dereferenced.
  return host().is_source(source) ? static_cast<PCM_source*>(source)->GetLength() : 0.0;
}

int fern_sim_source_count(void) { return static_cast<int>(host().sources.size()); }

int fern_sim_write_tone(const char* path, int samplerate, int channels, double seconds, double frequency,
                        double amplitude, const char* subtype) {
  // A null path returns 1 without writing anything; otherwise the result is write_tone's, and a
  // null subtype defaults to "PCM_16".
  if (path == nullptr) return 1;
  return write_tone(path, samplerate, channels, seconds, frequency, amplitude, subtype != nullptr ? subtype : "PCM_16");
}

int fern_sim_write_samples(const char* path, int samplerate, int channels, const double* samples, long long frames,
                           const char* subtype) {
  if (path == nullptr) return 1;
  // Same null-path result and subtype default as fern_sim_write_tone.
  return write_samples(path, samplerate, channels, samples, frames, subtype != nullptr ? subtype : "PCM_16");
}

// ---- play state and cursors -----------------------------------------------------------------

void fern_sim_set_play_state(int state) { host().play_state = state; }

void fern_sim_set_edit_cursor(void* project, double seconds) {
  if (Project* p = as_project(project)) p->edit_cursor = seconds;
}

double fern_sim_get_edit_cursor(void* project) {
  // An unresolved project reads as 0.0.
  Project* p = as_project(project);
  return p != nullptr ? p->edit_cursor : 0.0;
}

void fern_sim_set_play_position(void* project, double seconds) {
  if (Project* p = as_project(project)) p->play_position = seconds;
}

double fern_sim_get_play_position(void* project) {
  Project* p = as_project(project);
  return p != nullptr ? p->play_position : 0.0;
}

// ---- records --------------------------------------------------------------------------------

int fern_sim_register_count(void) { return static_cast<int>(host().registrations.size()); }

const char* fern_sim_register_key(int index) {
  // registrations is an ordered list of key/value pairs. An index with no entry gives null here,
  // and also in fern_sim_register_value.
  const auto* r = record_at(host().registrations, index);
  return r != nullptr ? r->first.c_str() : nullptr;
}

void* fern_sim_register_value(int index) {
  const auto* r = record_at(host().registrations, index);
  return r != nullptr ? r->second : nullptr;
}

// Unlike the ordered registrations list, registry is searched by key. A null or missing key gives
// null.
void* fern_sim_registered(const char* key) {
  if (key == nullptr) return nullptr;
  const auto& reg = host().registry;
  auto it = reg.find(key);
  return it != reg.end() ? it->second : nullptr;
}

int fern_sim_registry_size(void) { return static_cast<int>(host().registry.size()); }

int fern_sim_message_box_count(void) { return static_cast<int>(host().message_boxes.size()); }

const char* fern_sim_message_box_text(int index) {
  const MessageBoxCall* m = record_at(host().message_boxes, index);
  return m != nullptr ? m->text.c_str() : nullptr;
}

const char* fern_sim_message_box_title(int index) {
  const MessageBoxCall* m = record_at(host().message_boxes, index);
  return m != nullptr ? m->title.c_str() : nullptr;
}

int fern_sim_message_box_type(int index) {
  const MessageBoxCall* m = record_at(host().message_boxes, index);
  // -1 is returned for an index with no recorded call.
  return m != nullptr ? m->type : -1;
}

void fern_sim_set_message_box_answer(int answer) { host().message_box_answer = answer; }

int fern_sim_console_count(void) { return static_cast<int>(host().console.size()); }

const char* fern_sim_console_text(int index) { return text_at(host().console, index); }

int fern_sim_call_count(const char* function_name) {
  if (function_name == nullptr) return 0;
  const auto& c = host().calls;
  auto it = c.find(function_name);
  // Names never recorded count as 0, and so does a null name.
  return it != c.end() ? it->second : 0;
}

int fern_sim_stale_handle_count(void) { return host().stale_handles; }

int fern_sim_peak_request_extra_type(int index) {
  const int* extra = record_at(host().peak_extra_types, index);
  // -1 is returned when no entry exists at that index.
  return extra != nullptr ? *extra : -1;
}

// Empties the recorded registrations, message boxes, console lines, call counts, peak types and
// commands, and zeroes stale_handles. Projects, sources, the registry, the message box answer and
// the refused and hidden sets are kept, so one scene can serve several checks.
void fern_sim_clear_records(void) {
  Host& h = host();
  h.registrations.clear();
  h.message_boxes.clear();
  h.console.clear();
  h.calls.clear();
  h.stale_handles = 0;
  h.peak_extra_types.clear();
  h.commands.clear();
}

// ---- injected behaviour ---------------------------------------------------------------------

void fern_sim_refuse(const char* function_name, int refuse) {
  // Non-zero adds the name to the refused set and zero removes it; a null name is ignored.
  if (function_name == nullptr) return;
  if (refuse) host().refused.insert(function_name);
  else host().refused.erase(function_name);
}

// Uses a set separate from fern_sim_refuse, so refusing reads is toggled independently of refusing
// the function.
void fern_sim_refuse_reading(const char* function_name, int refuse) {
  if (function_name == nullptr) return;
  if (refuse) host().refused_reads.insert(function_name);
  else host().refused_reads.erase(function_name);
}

// Same toggle pattern for the hidden set.
void fern_sim_hide(const char* function_name, int hidden) {
  if (function_name == nullptr) return;
  if (hidden) host().hidden.insert(function_name);
  else host().hidden.erase(function_name);
}

}  // extern "C"
