#pragma once
// The table of host API pointers the library binds by name at load.
#include "host/reaper_api.h"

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

}  // namespace host_api
