#pragma once
// The host simulator: a stand-in for the host program that the library is loaded into.
//
// It offers a plug-in information record whose lookup returns the simulator's own
// implementations of host API functions over an in-memory model (project tabs, tracks,
// items, takes, audio-file sources, selection, play state and cursors, project settings,
// rendering to real audio files) and the loudness functions of the SWS extension,
// records what the library asks of the host, and can be told to refuse operations or to
// not know a function. Assumptions about host behaviour are listed in ASSUMPTIONS.md.
//
// Plain C, so that C++ tests and Python tests (ctypes) use the same calls. Handles are the
// host's opaque pointers (void* here; from ctypes declare them c_void_p, arguments and
// results, or they are cut to an int); texts returned stay valid until the next call that
// changes the record they come from, or the next reset.
#ifdef __cplusplus
extern "C" {
#endif

// ---- life cycle -------------------------------------------------------------------------
// Back to the start state: one empty, unsaved project tab that is current, nothing
// recorded, nothing refused or hidden, play state stopped. Every handle becomes invalid.
void fern_sim_reset(void);
// The plug-in information record (a reaper_plugin_info_t) to pass to ReaperPluginEntry.
void* fern_sim_plugin_info(void);
// The record's lookup: the simulator's function of that name, or null.
void* fern_sim_get_func(const char* name);

// ---- projects ---------------------------------------------------------------------------
// Opens a new project tab (not made current). The file path may be null (unsaved).
void* fern_sim_add_project(const char* file_path);
void* fern_sim_current_project(void);
void fern_sim_set_current_project(void* project);
// Frames per second that TimeMap_curFrameRate reports for the project (null: current).
void fern_sim_set_frame_rate(void* project, double fps, int drop_frame);
void fern_sim_set_project_info(void* project, const char* key, double value);
double fern_sim_get_project_info(void* project, const char* key);
void fern_sim_set_project_info_string(void* project, const char* key, const char* value);
// The text set under the key, or null when none is set.
const char* fern_sim_get_project_info_string(void* project, const char* key);
// How many bytes, NUL included, GetSetProjectInfo_String copies at most into a caller's buffer,
// whose size the call does not take: 4096 after a reset. A test raises it to the size of the
// buffer the library reads into to see texts longer than that default come back whole; never
// past that size, since the call cannot tell where the caller's buffer ends.
void fern_sim_set_project_text_size(int bytes);

// ---- tracks, items, takes ---------------------------------------------------------------
// Appends a track to the project (null: current).
void* fern_sim_add_track(void* project);
void fern_sim_set_track_selected(void* track, int selected);
int fern_sim_track_selected(void* track);
// Adds an item to the track, placed in position order.
void* fern_sim_add_item(void* track, double position, double length);
void fern_sim_set_item_selected(void* item, int selected);
int fern_sim_item_selected(void* item);
// Removes the item from its track; its handle is unknown afterwards.
void fern_sim_delete_item(void* item);
// Adds a take named name with the given source (may be null) and makes it the active take.
void* fern_sim_add_take(void* item, const char* name, void* source);
// Makes the take active; null leaves the item without an active take.
void fern_sim_set_active_take(void* item, void* take);
double fern_sim_get_item_value(void* item, const char* key);
void fern_sim_set_item_value(void* item, const char* key, double value);
double fern_sim_get_take_value(void* take, const char* key);
void fern_sim_set_take_value(void* take, const char* key, double value);
const char* fern_sim_get_take_name(void* take);
void* fern_sim_get_take_source(void* take);
// Number of items in the project (null: current) and of items on the track.
int fern_sim_count_items(void* project);
int fern_sim_count_track_items(void* track);
// Whether the handle is a live object of the model (in any project).
int fern_sim_item_exists(void* item);

// ---- media sources ----------------------------------------------------------------------
// A source over a real audio file (format read with libsndfile); null when unreadable.
void* fern_sim_open_source(const char* path);
// A source without a file (type such as "MIDI" or "EMPTY").
void* fern_sim_fileless_source(const char* type, int channels, double samplerate, double length);
// Whether the source is still alive (not destroyed through PCM_Source_Destroy).
int fern_sim_source_alive(void* source);
// The length in seconds of a live source, as the host reads it; 0 for anything else.
double fern_sim_source_length(void* source);
int fern_sim_source_count(void);
// Writes a sine tone with libsndfile: container by extension (.wav, .aiff, .flac, .ogg),
// subtype "PCM_16", "PCM_24", "PCM_32", "FLOAT", "DOUBLE", "PCM_U8" or "PCM_S8", and "VORBIS"
// for .ogg. 0 on success.
int fern_sim_write_tone(const char* path, int samplerate, int channels, double seconds, double frequency,
                        double amplitude, const char* subtype);

// Writes interleaved samples as they are (frames of channels values each), in the container and
// subtype of fern_sim_write_tone; "DOUBLE" keeps every value exactly. 0 on success.
int fern_sim_write_samples(const char* path, int samplerate, int channels, const double* samples, long long frames,
                           const char* subtype);

// ---- play state and cursors -------------------------------------------------------------
// 0 stopped, 1 playing, 2 paused, 4 recording (bits as the host reports them).
void fern_sim_set_play_state(int state);
void fern_sim_set_edit_cursor(void* project, double seconds);
double fern_sim_get_edit_cursor(void* project);
void fern_sim_set_play_position(void* project, double seconds);
double fern_sim_get_play_position(void* project);

// ---- records ----------------------------------------------------------------------------
// Every plugin_register call, in order.
int fern_sim_register_count(void);
const char* fern_sim_register_key(int index);
void* fern_sim_register_value(int index);
// What is registered now under the key (after additions and "-" removals), or null.
void* fern_sim_registered(const char* key);
int fern_sim_registry_size(void);
// Every ShowMessageBox call, in order, and the answer the simulator gives (-1: No where the
// box offers No, else OK).
int fern_sim_message_box_count(void);
const char* fern_sim_message_box_text(int index);
const char* fern_sim_message_box_title(int index);
int fern_sim_message_box_type(int index);
void fern_sim_set_message_box_answer(int answer);
// Every ShowConsoleMsg call, in order.
int fern_sim_console_count(void);
const char* fern_sim_console_text(int index);
// How often the library called the host function of that name.
int fern_sim_call_count(const char* function_name);
// How often a host function was handed a handle (item or track) that is not null and names no
// live object, such as one of a deleted item: a real host would crash there.
int fern_sim_stale_handle_count(void);
// The extra-data type the library asked for in each GetMediaItemTake_Peaks call, in call order;
// -1 past the last call.
int fern_sim_peak_request_extra_type(int index);
// Forgets the records (registrations, dialogs, console, call counts, stale handles, peak
// requests); the registry and the model stay.
void fern_sim_clear_records(void);

// ---- project tabs and rendering ----------------------------------------------------------
// Actions (Main_OnCommand runs them in the current project, Main_OnCommandEx in the given one):
// 42230 renders the project with its render settings, 40859 opens a new empty tab and makes it
// current, 40860 closes the current tab, 40131 crops each selected item to its active take,
// 41999 renders each selected item's active take into a new take (a WAV file); Main_openProject
// reads the RENDER_* lines of a project file into the current tab. What the renders make of the
// settings is described in render.cpp.
int fern_sim_project_count(void);
// The project of the tab at index (tab order), or null.
void* fern_sim_project_at(int index);
// How often the library ran the command through Main_OnCommand or Main_OnCommandEx.
int fern_sim_command_count(int command);
// Runs action(project, context) in place of the simulator's own action whenever the command
// runs, with the project it runs in; null forgets it. A reset forgets every one.
void fern_sim_set_action(int command, void (*action)(void* project, void* context), void* context);
// A render format text (Base64) the render understands: kind "wav", "aiff", "flac" or "ogg";
// bits 8, 16, 24, 32 (float) or 64 (double) for WAV and AIFF, 16 or 24 for FLAC, unused for
// Ogg. Valid until the next call on the same thread.
const char* fern_sim_render_format(const char* kind, int bits);
// Called after each render has written its files and its statistics; null: none.
void fern_sim_set_render_hook(void (*hook)(void* context), void* context);
// While on, the first file of a name that one render writes more than once keeps the plain name
// and only the later ones are numbered (mix.wav, mix-002.wav), as the host names them under
// some render patterns; off (every one numbered: mix-001.wav, mix-002.wav) after a reset.
void fern_sim_set_render_first_unnumbered(int on);

// ---- injected behaviour -----------------------------------------------------------------
// The named host function refuses while set: setters return false, deletion and moves fail,
// additions give null. "PCM_source::Duplicate" names the sources' duplication (null then).
void fern_sim_refuse(const char* function_name, int refuse);
// The named host function's reads fail while set (GetSetMediaItemTakeInfo_String answers false
// and leaves the buffer as it was).
void fern_sim_refuse_reading(const char* function_name, int refuse);
// The record's lookup does not know the name while set (the pointer stays null at binding).
// Works for the SWS loudness functions too ("NF_AnalyzeTakeLoudness", ...): the extension is
// then missing.
void fern_sim_hide(const char* function_name, int hidden);

#ifdef __cplusplus
}
#endif
