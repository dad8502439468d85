/*
 * Defines each host function pointer from the shared list as a null global. It also builds a table
 * pairing each global's address with its name, so bind_all can fill them all by name in one pass.
 */
#include "host/host_api.h"

#define REAPER_API_FUNCTION(ret, name, params) ret(*name) params = nullptr;
#include "sdk/host/reaper_api_functions.h"
#undef REAPER_API_FUNCTION

reaper_plugin_info_t* reaper_plugin = nullptr;

namespace host_api {

const Binding bindings[] = {
#define REAPER_API_FUNCTION(ret, name, params) {reinterpret_cast<void**>(&name), #name},
#include "sdk/host/reaper_api_functions.h"
#undef REAPER_API_FUNCTION
};
const int binding_count = static_cast<int>(sizeof(bindings) / sizeof(bindings[0]));

int bind_all(void* (*lookup)(const char* name)) {
  int unresolved = 0;
  for (const Binding& b : bindings) {
    *b.pointer = lookup != nullptr ? lookup(b.name) : nullptr;
    // The loop goes on past a missing name, so the remaining functions still bind.
    if (*b.pointer == nullptr) ++unresolved;
  }
  return unresolved;
}

}  // namespace host_api
