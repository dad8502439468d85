#pragma once
// Host (REAPER) types as this library sees them. Projects, tracks, items and takes are
// opaque handles owned by the host; media sources are host objects with a virtual
// interface (declared in host/reaper_pcm_source.h).

class ReaProject;
class MediaTrack;
class MediaItem;
class MediaItem_Take;
class PCM_source;
struct HWND__;
typedef HWND__* HWND;
struct HINSTANCE__;
typedef HINSTANCE__* REAPER_PLUGIN_HINSTANCE;

// The plug-in information record the host hands to ReaperPluginEntry. The library reads
// only GetFunc, the fourth member: a lookup of host functions by name.
struct reaper_plugin_info_t {
  int caller_version;
  HWND hwnd_main;
  int (*Register)(const char* name, void* infostruct);
  void* (*GetFunc)(const char* name);
};
