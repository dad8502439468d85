#pragma once
// In-memory model of the host behind the simulator's host functions and its scene API.
// Internal to the simulator: tests and scripts use host_sim.h.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "sdk/host/reaper_pcm_source.h"
#include "sdk/host/reaper_types.h"

namespace fern_host_sim {

struct Project;
struct Track;
struct Item;

struct Take {
  Item* item = nullptr;
  std::string name;
  PCM_source* source = nullptr;  // not owned: the host's source registry owns every source
  std::map<std::string, double> values;  // numeric take properties by host parameter name
};

struct Item {
  Track* track = nullptr;
  std::vector<std::unique_ptr<Take>> takes;
  Take* active = nullptr;
  bool selected = false;
  std::map<std::string, double> values;  // numeric item properties by host parameter name
};

struct Track {
  Project* project = nullptr;
  std::vector<std::unique_ptr<Item>> items;  // kept in position order
  bool selected = false;
  std::map<std::string, double> values;
};

struct Project {
  std::string file;  // project file path; empty for an unsaved project
  std::vector<std::unique_ptr<Track>> tracks;
  double edit_cursor = 0.0;
  double play_position = 0.0;
  double frame_rate = 30.0;
  bool drop_frame = false;
  // A new project renders the entire project (bounds 1), as the host's new projects do.
  std::map<std::string, double> info{{"RENDER_BOUNDSFLAG", 1.0}};
  std::map<std::string, std::string> info_string;
};

struct MessageBoxCall {
  std::string text;
  std::string title;
  int type = 0;
};

struct Host {
  std::vector<std::unique_ptr<Project>> projects;  // tabs, in tab order
  Project* current = nullptr;
  int play_state = 0;

  // Every source the host knows; a source lives until PCM_Source_Destroy or a reset.
  std::unordered_map<const PCM_source*, std::unique_ptr<PCM_source>> sources;

  // Live objects, for constant-time handle checks.
  std::unordered_set<const Track*> live_tracks;
  std::unordered_set<const Item*> live_items;
  std::unordered_set<const Take*> live_takes;

  // Records of what the library asked of the host.
  std::vector<std::pair<std::string, void*>> registrations;  // every plugin_register call
  std::map<std::string, void*> registry;  // what is registered now, by key
  std::vector<MessageBoxCall> message_boxes;
  int message_box_answer = -1;  // -1: answer No (or OK where there is no No)
  std::vector<std::string> console;
  std::unordered_map<std::string, int> calls;  // host function name -> number of calls
  int stale_handles = 0;  // host calls handed a handle of no live item or track
  std::vector<int> peak_extra_types;  // want_extra_type of every GetMediaItemTake_Peaks call

  // Actions and rendering (render.cpp): every Main_OnCommand command id with its count, and
  // the test's function called after each render has written its files.
  std::map<int, int> commands;
  void (*render_hook)(void* context) = nullptr;
  void* render_hook_context = nullptr;
  // Whether the first file of a name one render writes more than once keeps the plain name.
  bool render_first_unnumbered = false;
  // Bytes (NUL included) GetSetProjectInfo_String fills at most in a caller's buffer, which the
  // call does not size.
  static constexpr long long kDefaultProjectTextSize = 4096;
  long long project_text_size = kDefaultProjectTextSize;
  // Actions a test registered under a command id (fern_sim_set_action), run in place of the
  // simulator's own action of that id.
  struct TestAction {
    void (*run)(void* project, void* context) = nullptr;
    void* context = nullptr;
  };
  std::map<int, TestAction> actions;

  // Injected behaviour.
  std::set<std::string> refused;  // host functions that refuse (setters false, deletion fails)
  std::set<std::string> refused_reads;  // host functions whose reads fail
  std::set<std::string> hidden;   // names the lookup does not know

  // Items in project order: tracks in order, each track's items in position order.
  template <typename F>
  void for_each_item(Project* p, F&& f) {
    for (auto& t : p->tracks)
      for (auto& i : t->items) f(i.get());
  }

  Project* project_or_current(ReaProject* p);  // null: the current tab; unknown: null
  bool is_project(const void* p) const;
  // Live objects of any open project (see ASSUMPTIONS.md).
  bool is_track(const void* p) const;
  bool is_item(const void* p) const;
  bool is_take(const void* p) const;
  bool is_source(const void* p) const;
  Item* item_anywhere(const void* p) const;  // the item in any open project, or null
  Take* take_anywhere(const void* p) const;
  Track* track_anywhere(const void* p) const;
  // The same for a handle handed to a host function: a handle that is not null and names no live
  // object (one of a deleted item, say) is counted in stale_handles, where a real host would crash.
  Item* item_arg(const void* p);
  Track* track_arg(const void* p);

  int count_items(const Project* p) const;  // items on all tracks of the project

  Track* add_track(Project* p);
  Item* add_item(Track* t, double position, double length);
  Take* add_take(Item* i, const std::string& name, PCM_source* source);
  void remove_item(Item* i);
  // Removes the take from its item (an active take leaves the item without one); its source
  // stays with the host's source registry.
  void remove_take(Take* t);

  PCM_source* adopt_source(std::unique_ptr<PCM_source> s);
  void destroy_source(PCM_source* s);
  void reset();
  void sort_items(Track* t);
};

Host& host();

// Counts a call and answers whether the test asked this function to refuse.
bool note_call(const char* function_name);
// Whether the test asked this function's reads to fail.
bool reads_refused(const char* function_name);

// Default property values of new objects.
void init_item_values(Item& i, double position, double length);
void init_take_values(Take& t);

// The object at index of an owning list, or null when the index is out of range.
template <typename T>
T* at_or_null(const std::vector<std::unique_ptr<T>>& v, long long index) {
  return index >= 0 && static_cast<unsigned long long>(index) < v.size() ? v[static_cast<size_t>(index)].get() : nullptr;
}
// The record at index of a plain list, or null when the index is out of range.
template <typename T>
const T* record_at(const std::vector<T>& v, int index) {
  return index >= 0 && static_cast<size_t>(index) < v.size() ? &v[static_cast<size_t>(index)] : nullptr;
}

// A numeric property by name; 0 for a name that is not set.
double value_or_zero(const std::map<std::string, double>& values, const char* key);

// Copies text into a caller's buffer of size bytes: at most size - 1 bytes and a NUL;
// nothing for a null buffer or a size of 0 or less.
void copy_text(char* buffer, long long size, const std::string& text);

// Handle casts: the host's opaque handle types are the model's objects.
inline ReaProject* handle(Project* p) { return reinterpret_cast<ReaProject*>(p); }
inline MediaTrack* handle(Track* p) { return reinterpret_cast<MediaTrack*>(p); }
inline MediaItem* handle(Item* p) { return reinterpret_cast<MediaItem*>(p); }
inline MediaItem_Take* handle(Take* p) { return reinterpret_cast<MediaItem_Take*>(p); }

// The lookup behind the plug-in information record.
void* lookup(const char* name);
// The record's own registration member: plugin_register, whatever the lookup hides.
int register_through_record(const char* name, void* infostruct);

}  // namespace fern_host_sim
