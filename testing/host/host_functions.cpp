// The simulator's implementations of host API functions, and the lookup by name that the
// plug-in information record offers. They live in a namespace of their own: the library
// under test exports globals named exactly like the host functions, so no plain C symbol
// here may carry one of those names.
#include <algorithm>
#include <cstdint>
#include <string>

#include "testing/host/audio_source.h"
#include "testing/host/function_table.h"
#include "testing/host/model.h"

namespace fern_host_sim {

namespace {

// The host hands pointer-valued properties out of its number getters as the pointer's value.
double pointer_value(const void* p) { return static_cast<double>(reinterpret_cast<std::uintptr_t>(p)); }

// The track InsertMedia adds to: the first selected track, else the first track, else a new one.
Track* current_track(Project& p) {
  // Tracks are searched in project order, so the first selected one wins.
  for (auto& t : p.tracks)
    if (t->selected) return t.get();
  // A project with no tracks gets a new one, which the media is then added to.
  return p.tracks.empty() ? host().add_track(&p) : p.tracks.front().get();
}

// The file's name with its extension: what the host names a take after.
std::string file_name_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // With no slash the whole path is the name, e.g. "/a/b.wav" gives "b.wav" and "b.wav" stays
  // "b.wav".
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

namespace api {

// ---- projects, tracks, items, takes ---------------------------------------------------

bool ValidatePtr(void* pointer, const char* ctypename) {
  // Only recorded: a refusal set by the test has no effect on this read.
  note_call("ValidatePtr");
  if (pointer == nullptr || ctypename == nullptr) return false;
  Host& h = host();
  const std::string type(ctypename);
  // The type text must match exactly; any other type name gives false.
  if (type == "ReaProject*") return h.is_project(pointer);
  if (type == "MediaTrack*") return h.is_track(pointer);
  if (type == "MediaItem*") return h.is_item(pointer);
  if (type == "MediaItem_Take*") return h.is_take(pointer);
  if (type == "PCM_source*") return h.is_source(pointer);
  return false;
}

ReaProject* EnumProjects(int idx, char* projfnOutOptional, int projfnOutOptional_sz) {
  note_call("EnumProjects");
  Host& h = host();
  Project* p = nullptr;
  // Any negative index means the current project, not a list position.
  if (idx < 0) {
    p = h.current;
  } else {
    p = at_or_null(h.projects, idx);
  }
  // The file name is copied only when a project was found; otherwise the buffer is left untouched.
  if (p != nullptr) copy_text(projfnOutOptional, projfnOutOptional_sz, p->file);
  return p != nullptr ? handle(p) : nullptr;
}

void SelectProjectInstance(ReaProject* proj) {
  note_call("SelectProjectInstance");
  Host& h = host();
  // A pointer that is not a known project leaves the current project unchanged.
  if (proj != nullptr && h.is_project(proj)) h.current = reinterpret_cast<Project*>(proj);
}

int CountMediaItems(ReaProject* proj) {
  note_call("CountMediaItems");
  Host& h = host();
  Project* p = h.project_or_current(proj);
  return p != nullptr ? h.count_items(p) : 0;
}

MediaItem* GetMediaItem(ReaProject* proj, int itemidx) {
  note_call("GetMediaItem");
  Host& h = host();
  Project* p = h.project_or_current(proj);
  if (p == nullptr || itemidx < 0) return nullptr;
  // The index runs across all tracks in order, e.g. with tracks holding 2 and 3 items, index 3 is
  // the second track's item 1.
  for (auto& t : p->tracks) {
    if (static_cast<size_t>(itemidx) < t->items.size()) return handle(t->items[static_cast<size_t>(itemidx)].get());
    itemidx -= static_cast<int>(t->items.size());
  }
  return nullptr;
}

int CountSelectedMediaItems(ReaProject* proj) {
  note_call("CountSelectedMediaItems");
  Host& h = host();
  Project* p = h.project_or_current(proj);
  if (p == nullptr) return 0;
  int n = 0;
  h.for_each_item(p, [&n](Item* i) { n += i->selected ? 1 : 0; });
  return n;
}

MediaItem* GetSelectedMediaItem(ReaProject* proj, int selitem) {
  note_call("GetSelectedMediaItem");
  Host& h = host();
  Project* p = h.project_or_current(proj);
  if (p == nullptr || selitem < 0) return nullptr;
  for (auto& t : p->tracks)
    for (auto& i : t->items)
      if (i->selected && selitem-- == 0) return handle(i.get());
  return nullptr;
}

void SetMediaItemSelected(MediaItem* item, bool selected) {
  note_call("SetMediaItemSelected");
  if (Item* i = host().item_arg(item)) i->selected = selected;
}

MediaTrack* GetTrack(ReaProject* proj, int trackidx) {
  note_call("GetTrack");
  Project* p = host().project_or_current(proj);
  if (p == nullptr) return nullptr;
  Track* t = at_or_null(p->tracks, trackidx);
  return t != nullptr ? handle(t) : nullptr;
}

int CountSelectedTracks(ReaProject* proj) {
  note_call("CountSelectedTracks");
  Project* p = host().project_or_current(proj);
  if (p == nullptr) return 0;
  int n = 0;
  for (auto& t : p->tracks) n += t->selected ? 1 : 0;
  return n;
}

MediaTrack* GetSelectedTrack(ReaProject* proj, int seltrackidx) {
  note_call("GetSelectedTrack");
  Project* p = host().project_or_current(proj);
  if (p == nullptr || seltrackidx < 0) return nullptr;
  for (auto& t : p->tracks)
    if (t->selected && seltrackidx-- == 0) return handle(t.get());
  return nullptr;
}

void SetTrackSelected(MediaTrack* track, bool selected) {
  note_call("SetTrackSelected");
  if (Track* t = host().track_arg(track)) t->selected = selected;
}

void SetOnlyTrackSelected(MediaTrack* track) {
  note_call("SetOnlyTrackSelected");
  Host& h = host();
  Track* target = h.track_arg(track);
  if (target == nullptr) return;
  // Only tracks of the target's own project change: every other track there is deselected.
  for (auto& t : target->project->tracks) t->selected = t.get() == target;
}

int CountTrackMediaItems(MediaTrack* track) {
  note_call("CountTrackMediaItems");
  Track* t = host().track_arg(track);
  return t != nullptr ? static_cast<int>(t->items.size()) : 0;
}

MediaItem* GetTrackMediaItem(MediaTrack* tr, int itemidx) {
  note_call("GetTrackMediaItem");
  Track* t = host().track_arg(tr);
  if (t == nullptr) return nullptr;
  Item* i = at_or_null(t->items, itemidx);
  return i != nullptr ? handle(i) : nullptr;
}

MediaTrack* GetMediaItem_Track(MediaItem* item) {
  note_call("GetMediaItem_Track");
  Item* i = host().item_arg(item);
  return i != nullptr ? handle(i->track) : nullptr;
}

ReaProject* GetItemProjectContext(MediaItem* item) {
  note_call("GetItemProjectContext");
  Item* i = host().item_arg(item);
  return i != nullptr ? handle(i->track->project) : nullptr;
}

double GetMediaTrackInfo_Value(MediaTrack* tr, const char* parmname) {
  note_call("GetMediaTrackInfo_Value");
  Track* t = host().track_arg(tr);
  if (t == nullptr || parmname == nullptr) return 0.0;
  const std::string key(parmname);
  // A 1-based position, e.g. the first track gives 1.0. A track not found in its project's list
  // falls through to the stored values.
  if (key == "IP_TRACKNUMBER") {
    const auto& tracks = t->project->tracks;
    for (size_t k = 0; k < tracks.size(); ++k)
      if (tracks[k].get() == t) return static_cast<double>(k + 1);
  }
  if (key == "I_SELECTED") return t->selected ? 1.0 : 0.0;
  // Pointer-valued keys return the pointer itself, encoded by pointer_value.
  if (key == "P_PROJECT") return pointer_value(t->project);
  return value_or_zero(t->values, parmname);
}

bool DeleteTrackMediaItem(MediaTrack* tr, MediaItem* it) {
  // The refusal is read first so that the call is recorded even when its arguments are rejected.
  const bool refuse = note_call("DeleteTrackMediaItem");
  Host& h = host();
  Track* t = h.track_arg(tr);
  Item* i = h.item_arg(it);
  // The item must lie on the named track; an item on another track is not deleted.
  if (refuse || t == nullptr || i == nullptr || i->track != t) return false;
  h.remove_item(i);
  return true;
}

bool MoveMediaItemToTrack(MediaItem* item, MediaTrack* desttr) {
  const bool refuse = note_call("MoveMediaItemToTrack");
  Host& h = host();
  Item* i = h.item_arg(item);
  Track* dest = h.track_arg(desttr);
  if (refuse || i == nullptr || dest == nullptr) return false;
  // Moving an item onto its own track succeeds without changing anything.
  if (i->track == dest) return true;
  auto& from = i->track->items;
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->get() == i) {
      // Ownership is taken out before the slot is erased, so the item survives the erase; erase
      // keeps the order of the source track.
      std::unique_ptr<Item> moved = std::move(*it);
      from.erase(it);
      moved->track = dest;
      dest->items.push_back(std::move(moved));
      // Only the destination needs sort_items, because the item was appended at its end.
      h.sort_items(dest);
      return true;
    }
  }
  // Reached only if the item is not in its own track's list.
  return false;
}

double GetMediaItemInfo_Value(MediaItem* item, const char* parmname) {
  note_call("GetMediaItemInfo_Value");
  Item* i = host().item_arg(item);
  if (i == nullptr || parmname == nullptr) return 0.0;
  const std::string key(parmname);
  if (key == "B_UISEL") return i->selected ? 1.0 : 0.0;
  if (key == "P_PROJECT") return pointer_value(i->track->project);
  // The index of the active take; an item with no active take gives 0.
  if (key == "I_CURTAKE") {
    for (size_t k = 0; k < i->takes.size(); ++k)
      if (i->takes[k].get() == i->active) return static_cast<double>(k);
    return 0.0;
  }
  return value_or_zero(i->values, parmname);
}

bool SetMediaItemInfo_Value(MediaItem* item, const char* parmname, double newvalue) {
  const bool refuse = note_call("SetMediaItemInfo_Value");
  Host& h = host();
  Item* i = h.item_arg(item);
  if (refuse || i == nullptr || parmname == nullptr) return false;
  const std::string key(parmname);
  if (key == "B_UISEL") {
    i->selected = newvalue != 0.0;
    return true;
  }
  if (key == "I_CURTAKE") {
    // The value is truncated, e.g. 1.9 selects take 1; an index outside the takes fails and leaves
    // the active take unchanged.
    const long k = static_cast<long>(newvalue);
    if (k < 0 || static_cast<size_t>(k) >= i->takes.size()) return false;
    i->active = i->takes[static_cast<size_t>(k)].get();
    return true;
  }
  // Only parameters already present can be set, so this call never adds keys.
  if (i->values.find(key) == i->values.end()) return false;  // unknown parameter
  i->values[key] = newvalue;
  // A moved item is re-sorted into its track's order.
  if (key == "D_POSITION") h.sort_items(i->track);
  return true;
}

int CountTakes(MediaItem* item) {
  note_call("CountTakes");
  Item* i = host().item_arg(item);
  return i != nullptr ? static_cast<int>(i->takes.size()) : 0;
}

MediaItem_Take* GetMediaItemTake(MediaItem* item, int tk) {
  note_call("GetMediaItemTake");
  Item* i = host().item_arg(item);
  if (i == nullptr) return nullptr;
  Take* t = tk < 0 ? i->active : at_or_null(i->takes, tk);  // negative: the active take
  return t != nullptr ? handle(t) : nullptr;
}

MediaItem_Take* GetTake(MediaItem* item, int takeidx) {
  note_call("GetTake");
  Item* i = host().item_arg(item);
  Take* t = i != nullptr ? at_or_null(i->takes, takeidx) : nullptr;
  return t != nullptr ? handle(t) : nullptr;
}

MediaItem_Take* GetActiveTake(MediaItem* item) {
  note_call("GetActiveTake");
  Item* i = host().item_arg(item);
  // An item without an active take gives null.
  return i != nullptr && i->active != nullptr ? handle(i->active) : nullptr;
}

const char* GetTakeName(MediaItem_Take* take) {
  note_call("GetTakeName");
  Take* t = host().take_anywhere(take);
  return t != nullptr ? t->name.c_str() : nullptr;
}

MediaItem_Take* AddTakeToMediaItem(MediaItem* item) {
  const bool refuse = note_call("AddTakeToMediaItem");
  Host& h = host();
  Item* i = h.item_arg(item);
  if (refuse || i == nullptr) return nullptr;
  // The host gives a new take an empty source of its own.
  PCM_source* empty = h.adopt_source(AudioFileSource::without_file("EMPTY", 0, 0.0, 0.0));
  // The new take starts with an empty name.
  return handle(h.add_take(i, std::string(), empty));
}

MediaItem* AddMediaItemToTrack(MediaTrack* tr) {
  const bool refuse = note_call("AddMediaItemToTrack");
  Host& h = host();
  Track* t = h.track_arg(tr);
  // The new item is placed at position 0 with length 0.
  return t != nullptr && !refuse ? handle(h.add_item(t, 0.0, 0.0)) : nullptr;
}

double GetMediaItemTakeInfo_Value(MediaItem_Take* take, const char* parmname) {
  note_call("GetMediaItemTakeInfo_Value");
  Take* t = host().take_anywhere(take);
  return t != nullptr ? value_or_zero(t->values, parmname) : 0.0;
}

bool SetMediaItemTakeInfo_Value(MediaItem_Take* take, const char* parmname, double newvalue) {
  const bool refuse = note_call("SetMediaItemTakeInfo_Value");
  Take* t = host().take_anywhere(take);
  if (refuse || t == nullptr || parmname == nullptr) return false;
  // Unknown parameter names fail, and no key is added.
  auto v = t->values.find(parmname);
  if (v == t->values.end()) return false;
  v->second = newvalue;
  return true;
}

void* GetSetMediaItemTakeInfo(MediaItem_Take* tk, const char* parmname, void* setNewValue) {
  const bool refuse = note_call("GetSetMediaItemTakeInfo");
  Host& h = host();
  Take* t = h.take_anywhere(tk);
  if (t == nullptr || parmname == nullptr) return nullptr;
  const std::string key(parmname);
  // A refusal only blocks setting; the current source is still returned.
  if (key == "P_SOURCE") {
    // Setting a source does not destroy the one the take held: its owner must.
    if (setNewValue != nullptr && !refuse) t->source = static_cast<PCM_source*>(setNewValue);
    return t->source;
  }
  // The take's item, track and project are reached through its owner chain.
  if (key == "P_ITEM") return handle(t->item);
  if (key == "P_TRACK") return handle(t->item->track);
  if (key == "P_PROJECT") return handle(t->item->track->project);
  return nullptr;
}

bool GetSetMediaItemTakeInfo_String(MediaItem_Take* tk, const char* parmname, char* stringNeedBig, bool setNewValue) {
  const bool refuse = note_call("GetSetMediaItemTakeInfo_String");
  Take* t = host().take_anywhere(tk);
  if (t == nullptr || parmname == nullptr || stringNeedBig == nullptr) return false;
  // Only "P_NAME" is handled, for both reading and setting.
  if (std::string(parmname) != "P_NAME") return false;
  if (setNewValue) {
    if (refuse) return false;
    t->name = stringNeedBig;
    return true;
  }
  // Reads can be refused separately from sets, through reads_refused.
  if (reads_refused("GetSetMediaItemTakeInfo_String")) return false;
  copy_text(stringNeedBig, 1024, t->name);  // the host's "big" string buffers hold at least 1024 bytes
  return true;
}

// ---- sources ---------------------------------------------------------------------------

PCM_source* GetMediaItemTake_Source(MediaItem_Take* take) {
  note_call("GetMediaItemTake_Source");
  Take* t = host().take_anywhere(take);
  return t != nullptr ? t->source : nullptr;
}

int GetMediaSourceNumChannels(PCM_source* source) {
  note_call("GetMediaSourceNumChannels");
  // The source must be registered with the host; an unknown pointer reads as 0 and is never
  // called.
  return host().is_source(source) ? source->GetNumChannels() : 0;
}

int GetMediaSourceSampleRate(PCM_source* source) {
  note_call("GetMediaSourceSampleRate");
  // The rate is truncated to an int, e.g. 44100.0 gives 44100.
  return host().is_source(source) ? static_cast<int>(source->GetSampleRate()) : 0;
}

void GetMediaSourceType(PCM_source* source, char* typebuf, int typebuf_sz) {
  note_call("GetMediaSourceType");
  // An unregistered source is reported as empty text.
  copy_text(typebuf, typebuf_sz, host().is_source(source) ? source->GetType() : "");
}

int GetMediaItemTake_Peaks(MediaItem_Take* take, double peakrate, double starttime, int numchannels,
                           int numsamplesperchannel, int want_extra_type, double* buf) {
  note_call("GetMediaItemTake_Peaks");
  // The requested extra type is recorded on every call, even when the take is unknown.
  host().peak_extra_types.push_back(want_extra_type);
  Take* t = host().take_anywhere(take);
  if (t == nullptr) return 0;
  // With type 115 the flag is set even when no peaks are written.
  const int flags = want_extra_type == 115 ? PeaksExtraFlag : 0;
  // A null buffer or a non-positive rate, channel count or peak count returns only the flag.
  if (buf == nullptr || !(peakrate > 0.0) || numchannels <= 0 || numsamplesperchannel <= 0) return flags;
  // Peak k covers the project time from starttime + k / peakrate on; the take plays its source
  // from its start offset at its play rate.
  const double rate = value_or_zero(t->values, "D_PLAYRATE");
  const double offset = value_or_zero(t->values, "D_STARTOFFS");
  const double position = t->item->values.at("D_POSITION");
  PeakRequest request;
  // Project time maps to source time, e.g. an item at 10 s with start offset 2 s, rate 2 and
  // starttime 11 gives a source start of 2 + (11 - 10) * 2 = 4 s.
  request.start = offset + (starttime - position) * rate;
  // Each peak spans rate / peakrate source seconds, e.g. rate 2 at 100 peaks per second gives 0.02
  // s.
  request.span = rate / peakrate;
  request.channels = numchannels;
  request.count = numsamplesperchannel;
  // buf holds consecutive blocks of channels * count values: maxima first, then minima, then the
  // extra block when type 115 is asked for. For example, 2 channels of 100 peaks put the minima at
  // buf + 200 and the extra block at buf + 400.
  const size_t block = static_cast<size_t>(numchannels) * static_cast<size_t>(numsamplesperchannel);
  request.maxima = buf;
  request.minima = buf + block;
  request.extra = want_extra_type == 115 ? buf + 2 * block : nullptr;
  // Any other kind of source casts to null, which read_peaks treats as having no peaks, so only
  // the flag comes back.
  return read_peaks(dynamic_cast<const AudioFileSource*>(t->source), request) | flags;
}

void PCM_Source_Destroy(PCM_source* src) {
  note_call("PCM_Source_Destroy");
  host().destroy_source(src);
}

// ---- play state, cursors, project settings ---------------------------------------------

int GetPlayState() {
  note_call("GetPlayState");
  // The raw state value set by the test is returned.
  return host().play_state;
}

double GetPlayPositionEx(ReaProject* proj) {
  note_call("GetPlayPositionEx");
  Project* p = host().project_or_current(proj);
  if (p == nullptr) return 0.0;
  // While stopped the host reports the edit cursor as the play position.
  return host().play_state == 0 ? p->edit_cursor : p->play_position;
}

double GetCursorPositionEx(ReaProject* proj) {
  note_call("GetCursorPositionEx");
  Project* p = host().project_or_current(proj);
  return p != nullptr ? p->edit_cursor : 0.0;
}

void SetEditCurPos2(ReaProject* proj, double time, bool moveview, bool seekplay) {
  note_call("SetEditCurPos2");
  Project* p = host().project_or_current(proj);
  if (p == nullptr) return;
  // A negative time is clamped to 0 before anything else uses it.
  p->edit_cursor = time < 0.0 ? 0.0 : time;
  const int state = host().play_state;
  // A recording never jumps: only playback (or a pause) follows the cursor.
  if (seekplay && state != 0 && (state & 4) == 0) p->play_position = p->edit_cursor;
}

double TimeMap_curFrameRate(ReaProject* proj, bool* dropFrameOut) {
  note_call("TimeMap_curFrameRate");
  Project* p = host().project_or_current(proj);
  // An unknown project falls back to the current one.
  if (p == nullptr) p = host().current;
  if (dropFrameOut != nullptr) *dropFrameOut = p->drop_frame;
  return p->frame_rate;
}

double GetSetProjectInfo(ReaProject* project, const char* desc, double value, bool is_set) {
  const bool refuse = note_call("GetSetProjectInfo");
  Project* p = host().project_or_current(project);
  if (p == nullptr || desc == nullptr) return 0.0;
  if (is_set) {
    // A set returns the value when it is stored and 0 when it is refused.
    if (!refuse) p->info[desc] = value;
    return refuse ? 0.0 : value;
  }
  // A get reads from the project's number table.
  return value_or_zero(p->info, desc);
}

bool GetSetProjectInfo_String(ReaProject* project, const char* desc, char* valuestrNeedBig, bool is_set) {
  const bool refuse = note_call("GetSetProjectInfo_String");
  Project* p = host().project_or_current(project);
  if (p == nullptr || desc == nullptr || valuestrNeedBig == nullptr) return false;
  if (is_set) {
    if (refuse) return false;
    // The text is stored under desc, replacing any earlier value.
    p->info_string[desc] = valuestrNeedBig;
    return true;
  }
  auto v = p->info_string.find(desc);
  // An unknown key gives false and leaves the buffer untouched.
  if (v == p->info_string.end()) return false;
  copy_text(valuestrNeedBig, host().project_text_size, v->second);  // the call gives no size
  return true;
}

void GetProjectPathEx(ReaProject* proj, char* buf, int buf_sz) {
  note_call("GetProjectPathEx");
  Project* p = host().project_or_current(proj);
  if (buf == nullptr || buf_sz <= 0) return;
  std::string dir;
  if (p != nullptr) {
    // A stored RECORD_PATH takes precedence; otherwise the project file's folder is used, and a
    // file name with no slash gives empty text.
    const auto it = p->info_string.find("RECORD_PATH");
    if (it != p->info_string.end()) {
      dir = it->second;
    } else {
      const auto slash = p->file.find_last_of('/');
      dir = slash == std::string::npos ? std::string() : p->file.substr(0, slash);
    }
  }
  copy_text(buf, buf_sz, dir);
}

void CSurf_GoEnd() {
  note_call("CSurf_GoEnd");
  Project* p = host().current;
  double end = 0.0;
  // The end is the latest position + length over the current project's items; with no items the
  // cursor goes to 0.
  host().for_each_item(p, [&end](Item* i) {
    end = std::max(end, i->values.at("D_POSITION") + i->values.at("D_LENGTH"));
  });
  p->edit_cursor = end;
}

void UpdateArrange() { note_call("UpdateArrange"); }

int InsertMedia(const char* file, int mode) {
  note_call("InsertMedia");
  Host& h = host();
  // Only mode 0 (add to the current track at the edit cursor) is simulated.
  if (file == nullptr || mode != 0) return 0;
  // A file libsndfile cannot open yields null, and adopt_source receives an empty pointer.
  PCM_source* source = h.adopt_source(AudioFileSource::open(file));
  if (source == nullptr) return 0;  // a file the host cannot read inserts nothing
  Project& p = *h.current;
  // Every item is deselected first, so afterwards only the new item is selected.
  h.for_each_item(&p, [](Item* i) { i->selected = false; });
  // The new item starts at the edit cursor and is as long as the source.
  Item* item = h.add_item(current_track(p), p.edit_cursor, source->GetLength());
  h.add_take(item, file_name_of(file), source);
  item->selected = true;
  // The cursor moves to the item's end, e.g. a cursor at 2 s and a 3.5 s file give 5.5 s.
  p.edit_cursor += source->GetLength();
  return 1;
}

int ColorToNative(int r, int g, int b) {
  note_call("ColorToNative");
  // Each component is masked to 8 bits, with red lowest, e.g. (0x12, 0x34, 0x56) gives 0x563412.
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

// ---- user interface, registration ------------------------------------------------------

int ShowMessageBox(const char* msg, const char* title, int type) {
  note_call("ShowMessageBox");
  Host& h = host();
  // Every box is recorded, with null texts stored as empty ones.
  h.message_boxes.push_back({msg != nullptr ? msg : "", title != nullptr ? title : "", type});
  // A non-negative answer set by the test overrides the default for every box type.
  if (h.message_box_answer >= 0) return h.message_box_answer;
  // Default answer: No (7) where the box offers it (types 3 and 4), else OK (1).
  return type == 3 || type == 4 ? 7 : 1;
}

void ShowConsoleMsg(const char* msg) {
  note_call("ShowConsoleMsg");
  host().console.emplace_back(msg != nullptr ? msg : "");
}

int plugin_register(const char* name, void* infostruct) {
  note_call("plugin_register");
  Host& h = host();
  const std::string key = name != nullptr ? name : "";
  // Every call is recorded, including those with an empty name.
  h.registrations.emplace_back(key, infostruct);
  if (key.empty()) return 0;
  // A leading '-' unregisters the rest of the name and returns 1 only when something was removed.
  if (key[0] == '-') return h.registry.erase(key.substr(1)) != 0 ? 1 : 0;
  // Registering a name again replaces the earlier pointer.
  h.registry[key] = infostruct;
  return 1;
}

}  // namespace api

// ---- lookup --------------------------------------------------------------------------

namespace {

// Each entry is checked against the library's own declaration of the host function, so a
// signature that drifts apart fails to compile here.
const FunctionTable& implementations() {
  // Built once, on the first lookup, and shared by every later one.
  static const FunctionTable table = {
      FERN_SIM_HOST_ENTRY(AddMediaItemToTrack),
      FERN_SIM_HOST_ENTRY(AddTakeToMediaItem),
      FERN_SIM_HOST_ENTRY(ColorToNative),
      FERN_SIM_HOST_ENTRY(CountMediaItems),
      FERN_SIM_HOST_ENTRY(CountSelectedMediaItems),
      FERN_SIM_HOST_ENTRY(CountSelectedTracks),
      FERN_SIM_HOST_ENTRY(CountTakes),
      FERN_SIM_HOST_ENTRY(CountTrackMediaItems),
      FERN_SIM_HOST_ENTRY(CSurf_GoEnd),
      FERN_SIM_HOST_ENTRY(DeleteTrackMediaItem),
      FERN_SIM_HOST_ENTRY(EnumProjects),
      FERN_SIM_HOST_ENTRY(GetActiveTake),
      FERN_SIM_HOST_ENTRY(GetCursorPositionEx),
      FERN_SIM_HOST_ENTRY(GetItemProjectContext),
      FERN_SIM_HOST_ENTRY(GetMediaItem),
      FERN_SIM_HOST_ENTRY(GetMediaItem_Track),
      FERN_SIM_HOST_ENTRY(GetMediaItemInfo_Value),
      FERN_SIM_HOST_ENTRY(GetMediaItemTake),
      FERN_SIM_HOST_ENTRY(GetMediaItemTake_Peaks),
      FERN_SIM_HOST_ENTRY(GetMediaItemTake_Source),
      FERN_SIM_HOST_ENTRY(GetMediaItemTakeInfo_Value),
      FERN_SIM_HOST_ENTRY(GetMediaSourceNumChannels),
      FERN_SIM_HOST_ENTRY(GetMediaSourceSampleRate),
      FERN_SIM_HOST_ENTRY(GetMediaSourceType),
      FERN_SIM_HOST_ENTRY(GetMediaTrackInfo_Value),
      FERN_SIM_HOST_ENTRY(GetPlayPositionEx),
      FERN_SIM_HOST_ENTRY(GetPlayState),
      FERN_SIM_HOST_ENTRY(GetProjectPathEx),
      FERN_SIM_HOST_ENTRY(GetSelectedMediaItem),
      FERN_SIM_HOST_ENTRY(GetSelectedTrack),
      FERN_SIM_HOST_ENTRY(GetSetMediaItemTakeInfo),
      FERN_SIM_HOST_ENTRY(GetSetMediaItemTakeInfo_String),
      FERN_SIM_HOST_ENTRY(GetSetProjectInfo),
      FERN_SIM_HOST_ENTRY(GetSetProjectInfo_String),
      FERN_SIM_HOST_ENTRY(GetTake),
      FERN_SIM_HOST_ENTRY(GetTakeName),
      FERN_SIM_HOST_ENTRY(GetTrack),
      FERN_SIM_HOST_ENTRY(GetTrackMediaItem),
      FERN_SIM_HOST_ENTRY(InsertMedia),
      FERN_SIM_HOST_ENTRY(MoveMediaItemToTrack),
      FERN_SIM_HOST_ENTRY(PCM_Source_Destroy),
      FERN_SIM_HOST_ENTRY(plugin_register),
      FERN_SIM_HOST_ENTRY(SelectProjectInstance),
      FERN_SIM_HOST_ENTRY(SetEditCurPos2),
      FERN_SIM_HOST_ENTRY(SetMediaItemInfo_Value),
      FERN_SIM_HOST_ENTRY(SetMediaItemSelected),
      FERN_SIM_HOST_ENTRY(SetMediaItemTakeInfo_Value),
      FERN_SIM_HOST_ENTRY(SetOnlyTrackSelected),
      FERN_SIM_HOST_ENTRY(SetTrackSelected),
      FERN_SIM_HOST_ENTRY(ShowConsoleMsg),
      FERN_SIM_HOST_ENTRY(ShowMessageBox),
      FERN_SIM_HOST_ENTRY(TimeMap_curFrameRate),
      FERN_SIM_HOST_ENTRY(UpdateArrange),
      FERN_SIM_HOST_ENTRY(ValidatePtr),
  };
  return table;
}

}  // namespace

// Goes through api::plugin_register, so registrations made through the record are recorded like
// direct calls.
int register_through_record(const char* name, void* infostruct) { return api::plugin_register(name, infostruct); }

void* lookup(const char* name) {
  if (name == nullptr) return nullptr;
  Host& h = host();
  const std::string key(name);
  // A name the test has hidden looks absent even when it is implemented.
  if (h.hidden.count(key) != 0) return nullptr;
  // The tables are asked in this order and the first match wins, so a name here shadows the same
  // name in the render or loudness tables.
  for (const FunctionTable* table : {&implementations(), &render_functions(), &loudness_functions()}) {
    auto it = table->find(key);
    if (it != table->end()) return it->second;
  }
  return nullptr;
}

}  // namespace fern_host_sim
