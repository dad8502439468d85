#pragma once
// The table of host API pointers the library binds by name at load, and the two ways the
// rest of the library calls through them.
#include <utility>

#include "core/errors/qv_error.h"
#include "sdk/host/reaper_api.h"

// The host's plug-in information record between load and unload (kept by the extension entry),
// for later lookups by name; null before the host's load call and after its unload.
extern reaper_plugin_info_t* reaper_plugin;

namespace host_api {

struct Binding {
  void** pointer;  // address of the exported global
  const char* name;
};

// Every bound host function, in name order (case-insensitive).
extern const Binding bindings[];
extern const int binding_count;

// Stores lookup(name) into every global, unchecked; returns how many stayed null.
int bind_all(void* (*lookup)(const char* name));

// Calls a bound host function. A pointer that is still null (the library is used before the
// host's load call, or the host lacks the function) is never called through: the operation
// fails with code 1 instead.
template <typename R, typename... P, typename... A>
R call(R (*fn)(P...), A&&... args) {
  if (fn == nullptr) throw qv_error::CommonExeption(qv_error::Unexpected);
  return fn(std::forward<A>(args)...);
}

// The host's handle check; an unbound ValidatePtr finds no handle valid.
inline bool valid(void* pointer, const char* ctypename) {
  return ValidatePtr != nullptr && ValidatePtr(pointer, ctypename);
}

}  // namespace host_api
