/*
 * Holds the host extension entry. On load it picks the message table, initialises the error
 * bridge, binds host functions and registers each catalogue record's function, definition text and
 * vararg form. On unload it withdraws those registrations and deletes the records. The host is
 * given the address of defstring, so set_str must fill it before that registration. LoadApi and
 * UnloadApi do nothing until p_plugin_register is bound by the entry.
 */
#include "frontends/reaper_KORVANE_FERN.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/errors/Bridge_IF.h"
#include "core/utility/common.h"
#include "core/utility/dialog.h"
#include "core/utility/messages.h"
#include "frontends/api_catalogue.h"
#include "host/host_api.h"

namespace qv_app_def {
const char* VERSION = "1.2.0";
}  // namespace qv_app_def

bool imported = false;
int (*p_plugin_register)(const char* name, void* infostruct) = nullptr;

std::vector<api_define*> api_define_list;

// ---- records ---------------------------------------------------------------------------

api_define::api_define(void* func, void* func_vararg, std::function<std::string()> return_type,
                       const char* param_types, const char* param_names, const char* help, const char* key_api,
                       const char* key_apidef, const char* key_apivararg, const char* key_remove_api,
                       const char* key_remove_apidef, const char* key_remove_apivararg)
    : func(func),
      func_vararg(func_vararg),
      return_type(std::move(return_type)),
      param_types(param_types),
      param_names(param_names),
      help(help),
      key_api(key_api),
      key_apidef(key_apidef),
      key_apivararg(key_apivararg),
      key_remove_api(key_remove_api),
      key_remove_apidef(key_remove_apidef),
      key_remove_apivararg(key_remove_apivararg),
      defstring(kDefinitionSize, '\0') {}

void api_define::set_str() {
  std::fill(defstring.begin(), defstring.end(), '\0');
  // An empty return_type gives an empty return text, which still takes its one NUL slot.
  const std::string ret = return_type ? return_type() : std::string();
  // Each text is followed by one NUL (already there from the fill). The last byte is never
  // written, so even a text too long for the buffer leaves it NUL-terminated.
  const size_t limit = defstring.size() - 1;
  size_t at = 0;
  const std::string* const texts[] = {&ret, &param_types, &param_names, &help};
  for (const std::string* text : texts) {
    if (at >= limit) break;
    const size_t n = std::min(text->size(), limit - at);
    if (n > 0) std::memcpy(defstring.data() + at, text->data(), n);
    // The position moves past the text and its NUL. With ret "int" and param_types "char*", ret
    // fills bytes 0-2, byte 3 is NUL, and param_types starts at 4. Once the position reaches the
    // limit, the remaining texts are skipped.
    at += n + 1;
  }
}

// This form ignores both arguments.
void* __verarg_empty(void* args, int count) { return nullptr; }

// ---- registration ------------------------------------------------------------------------

extern "C" void LoadApi() {
  if (p_plugin_register == nullptr) return;
  // def_init runs before the loop, and the loop registers whatever records api_define_list then
  // holds.
  def_init();
  for (api_define* d : api_define_list) {
    // The buffer is filled before its address is handed to the host below.
    d->set_str();
    p_plugin_register(d->key_api.c_str(), d->func);
    p_plugin_register(d->key_apidef.c_str(), d->defstring.data());
    p_plugin_register(d->key_apivararg.c_str(), d->func_vararg);
  }
}

extern "C" void UnloadApi() {
  if (p_plugin_register == nullptr || api_define_list.empty()) return;
  for (api_define* d : api_define_list) {
    p_plugin_register(d->key_remove_api.c_str(), d->func);
    // The definition's removal passes null rather than the buffer.
    p_plugin_register(d->key_remove_apidef.c_str(), nullptr);
    p_plugin_register(d->key_remove_apivararg.c_str(), d->func_vararg);
    // Deleted only after its removals: the host may read the definition until then.
    delete d;
  }
  // Nothing may reach the deleted records again: a second unload finds the list empty.
  api_define_list.clear();
}

// ---- the extension entry -----------------------------------------------------------------

extern "C" int ReaperPluginEntry(REAPER_PLUGIN_HINSTANCE hInstance, reaper_plugin_info_t* rec) {
  if (rec == nullptr) {
    // Unloading runs only when a load happened in this image.
    if (imported) {
      UnloadApi();
      reaper_plugin = nullptr;
    }
    return 0;
  }
  // A language code of 0 selects message_jp, and any other code selects message_en.
  if (qv_utility::get_lang() == 0) {
    qv_app::message_list.reset(new qv_app::message_jp());
  } else {
    qv_app::message_list.reset(new qv_app::message_en());
  }
  imported = true;
  Bridge_IF::bridge_init();
  host_api::bind_all(rec->GetFunc);
  reaper_plugin = rec;
  // LoadApi returns at once while this is null, so it must be set before the call below.
  p_plugin_register = ::plugin_register;
  LoadApi();
  return 1;
}

extern "C" bool IsLoaded() { return imported; }

extern "C" void get_version(char* buffer, int size) { qv_utility::strcpy(buffer, size, qv_app_def::VERSION); }
