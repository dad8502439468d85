/*
 * Keeps one process-wide host model and the helpers the simulated host functions share: call
 * counting with injected refusals, default item and take properties, bounded text copies, and
 * checks on the raw handles callers pass in. Tracks, items and takes are owned by unique_ptr lists
 * in their parents. Handles are those objects' raw addresses, so each add and remove keeps the
 * live_* sets in step with the lists. A handle is valid only while its set holds it. reset drops
 * everything and leaves one empty project as current.
 */
#include "testing/host/model.h"

#include <algorithm>
#include <cstring>

namespace fern_host_sim {

Host& host() {
  static Host h;
  // The static initialiser runs reset exactly once, on the first call, so the first caller already
  // sees one empty current project.
  static const bool ready = (h.reset(), true);
  (void)ready;
  return h;
}

bool note_call(const char* function_name) {
  Host& h = host();
  // The call is counted before the refusal check, so a refused function still shows in calls;
  // operator[] starts an unseen name at 0.
  ++h.calls[function_name];
  return h.refused.count(function_name) != 0;
}

bool reads_refused(const char* function_name) { return host().refused_reads.count(function_name) != 0; }

void init_item_values(Item& i, double position, double length) {
  i.values = {{"D_POSITION", position}, {"D_LENGTH", length},  {"B_MUTE", 0.0},         {"B_MUTE_ACTUAL", 0.0},
              {"D_VOL", 1.0},           {"D_FADEINLEN", 0.0}, {"D_FADEOUTLEN", 0.0},   {"C_FADEINSHAPE", 0.0},
              {"C_FADEOUTSHAPE", 0.0},  {"D_SNAPOFFSET", 0.0}, {"B_LOOPSRC", 0.0},     {"C_LOCK", 0.0}};
}

void init_take_values(Take& t) {
  t.values = {{"D_VOL", 1.0},       {"D_PAN", 0.0},       {"D_PLAYRATE", 1.0}, {"D_PITCH", 0.0},
              {"I_CHANMODE", 0.0},  {"D_STARTOFFS", 0.0}, {"B_PPITCH", 0.0},   {"I_PITCHMODE", -1.0}};
}

double value_or_zero(const std::map<std::string, double>& values, const char* key) {
  // A null key answers 0 instead of building a std::string from a null pointer.
  if (key == nullptr) return 0.0;
  auto it = values.find(key);
  return it != values.end() ? it->second : 0.0;
}

void copy_text(char* buffer, long long size, const std::string& text) {
  if (buffer == nullptr || size <= 0) return;
  // Room for the NUL is kept: size 4 and "hello" copy "hel" and a NUL; size 1 writes only the NUL.
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

int Host::count_items(const Project* p) const {
  int n = 0;
  for (const auto& t : p->tracks) n += static_cast<int>(t->items.size());
  return n;
}

Project* Host::project_or_current(ReaProject* p) {
  if (p == nullptr) return current;
  // The pointer is cast only after it is found among the owned projects; an unknown one gives null
  // rather than a guess.
  return is_project(p) ? reinterpret_cast<Project*>(p) : nullptr;
}

bool Host::is_project(const void* p) const {
  for (const auto& proj : projects)
    if (proj.get() == p) return true;
  return false;
}

Track* Host::track_anywhere(const void* p) const {
  auto* t = static_cast<const Track*>(p);
  // The pointer is only looked up by address and never dereferenced unless the live set holds it,
  // so a deleted object's handle yields null.
  return live_tracks.count(t) ? const_cast<Track*>(t) : nullptr;
}

Item* Host::item_anywhere(const void* p) const {
  auto* i = static_cast<const Item*>(p);
  return live_items.count(i) ? const_cast<Item*>(i) : nullptr;
}

Take* Host::take_anywhere(const void* p) const {
  auto* t = static_cast<const Take*>(p);
  return live_takes.count(t) ? const_cast<Take*>(t) : nullptr;
}

Item* Host::item_arg(const void* p) {
  Item* i = item_anywhere(p);
  // A null handle means no object and is not counted; only a non-null unknown one is.
  if (i == nullptr && p != nullptr) ++stale_handles;
  return i;
}

Track* Host::track_arg(const void* p) {
  Track* t = track_anywhere(p);
  if (t == nullptr && p != nullptr) ++stale_handles;
  return t;
}

bool Host::is_track(const void* p) const { return track_anywhere(p) != nullptr; }

bool Host::is_item(const void* p) const { return item_anywhere(p) != nullptr; }

bool Host::is_take(const void* p) const { return take_anywhere(p) != nullptr; }

bool Host::is_source(const void* p) const { return sources.count(static_cast<const PCM_source*>(p)) != 0; }

PCM_source* Host::adopt_source(std::unique_ptr<PCM_source> s) {
  PCM_source* raw = s.get();
  // A null source is not recorded and null is returned.
  if (raw != nullptr) sources.emplace(raw, std::move(s));
  return raw;
}

// Erasing the map entry destroys the source; an unknown pointer erases nothing.
void Host::destroy_source(PCM_source* s) { sources.erase(s); }

Track* Host::add_track(Project* p) {
  auto t = std::make_unique<Track>();
  t->project = p;
  Track* raw = t.get();
  p->tracks.push_back(std::move(t));
  live_tracks.insert(raw);
  return raw;
}

void Host::sort_items(Track* t) {
  std::stable_sort(t->items.begin(), t->items.end(), [](const std::unique_ptr<Item>& a, const std::unique_ptr<Item>& b) {
    // at() throws for an item without D_POSITION; the stable sort keeps items of equal position in
    // their current order.
    return a->values.at("D_POSITION") < b->values.at("D_POSITION");
  });
}

Item* Host::add_item(Track* t, double position, double length) {
  auto i = std::make_unique<Item>();
  i->track = t;
  init_item_values(*i, position, length);
  Item* raw = i.get();
  // Insert after every item that starts at or before the new one: stable position order.
  auto at = std::upper_bound(t->items.begin(), t->items.end(), position,
                             [](double pos, const std::unique_ptr<Item>& it) { return pos < it->values.at("D_POSITION"); });
  // For positions 0, 2, 2, 5, a new item at 2 lands at index 3, after both existing items at 2.
  t->items.insert(at, std::move(i));
  live_items.insert(raw);
  return raw;
}

Take* Host::add_take(Item* i, const std::string& name, PCM_source* source) {
  auto t = std::make_unique<Take>();
  t->item = i;
  t->name = name;
  t->source = source;
  init_take_values(*t);
  Take* raw = t.get();
  i->takes.push_back(std::move(t));
  // The newest take always becomes the active one.
  i->active = raw;
  live_takes.insert(raw);
  return raw;
}

void Host::remove_item(Item* i) {
  // The takes leave the live set before the erase below destroys them with their item; i must be a
  // live item on its track.
  for (auto& t : i->takes) live_takes.erase(t.get());
  live_items.erase(i);
  auto& items = i->track->items;
  items.erase(std::find_if(items.begin(), items.end(), [i](const std::unique_ptr<Item>& p) { return p.get() == i; }));
}

void Host::remove_take(Take* t) {
  auto& takes = t->item->takes;
  // Clearing active first keeps the item from pointing at the destroyed take.
  if (t->item->active == t) t->item->active = nullptr;
  live_takes.erase(t);
  takes.erase(std::find_if(takes.begin(), takes.end(), [t](const std::unique_ptr<Take>& p) { return p.get() == t; }));
}

void Host::reset() {
  // Clearing projects destroys every track, item and take; the live sets are cleared next so no
  // address of a freed object stays valid.
  projects.clear();
  live_tracks.clear();
  live_items.clear();
  live_takes.clear();
  sources.clear();
  projects.push_back(std::make_unique<Project>());
  current = projects.front().get();
  play_state = 0;
  registrations.clear();
  registry.clear();
  message_boxes.clear();
  message_box_answer = -1;
  console.clear();
  calls.clear();
  stale_handles = 0;
  peak_extra_types.clear();
  commands.clear();
  render_hook = nullptr;
  render_hook_context = nullptr;
  render_first_unnumbered = false;
  project_text_size = kDefaultProjectTextSize;
  actions.clear();
  refused.clear();
  refused_reads.clear();
  hidden.clear();
}

}  // namespace fern_host_sim
