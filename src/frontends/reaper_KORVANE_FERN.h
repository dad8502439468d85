#pragma once
// The host extension entry, the published-function records and their registration with the
// host's API registry.
#include <functional>
#include <string>
#include <vector>

#include "host/host_api.h"
#include "sdk/host/reaper_api.h"

namespace qv_app_def {
// The program's version text.
extern const char* VERSION;
}  // namespace qv_app_def

// True once the host has run the extension entry in this loaded image; never cleared.
extern bool imported;
// The host's plugin_register as bound at load; null before.
extern int (*p_plugin_register)(const char* name, void* infostruct);

extern "C" {
// The host's extension entry: a record means load (returns 1), null means unload (returns 0).
int ReaperPluginEntry(REAPER_PLUGIN_HINSTANCE hInstance, reaper_plugin_info_t* rec);
// Whether the host has loaded this image as an extension (so its host functions are bound).
bool IsLoaded();
// Copies the version text into the caller's buffer (nothing when size <= 0).
void get_version(char* buffer, int size);
// Registers every catalogue entry with the host; does nothing before the host's load call.
void LoadApi();
// Withdraws every registration and deletes the records; does nothing when there are none.
void UnloadApi();
}

// One published function: its two host-callable forms, its definition texts and the six
// registry keys, and the buffer that holds the definition text while it is registered.
class api_define {
 public:
  static constexpr size_t kDefinitionSize = 1024;

  api_define(void* func, void* func_vararg, std::function<std::string()> return_type, const char* param_types,
             const char* param_names, const char* help, const char* key_api, const char* key_apidef,
             const char* key_apivararg, const char* key_remove_api, const char* key_remove_apidef,
             const char* key_remove_apivararg);

  // Writes the definition text: return type, parameter types, parameter names and help
  // text, each followed by a NUL, then zeros to the end of the buffer. A text that would
  // not fit is cut so the buffer always ends with a NUL.
  void set_str();

  void* func;         // registered under "API_"
  void* func_vararg;  // registered under "APIvararg_": void* (void** args, int count)
  std::function<std::string()> return_type;
  std::string param_types;
  std::string param_names;
  std::string help;
  std::string key_api;
  std::string key_apidef;
  std::string key_apivararg;
  std::string key_remove_api;
  std::string key_remove_apidef;
  std::string key_remove_apivararg;
  std::vector<char> defstring;  // kDefinitionSize bytes, registered under "APIdef_"
};

// The records of the current load, in catalogue order.
extern std::vector<api_define*> api_define_list;

// Host-callable form of the catalogue entries that scripts reach through Lua or Python
// instead: ignores its arguments and returns null.
void* __verarg_empty(void* args, int count);
