// host_lua_runner_<N>x: runs a Lua script the way the host runs one against this library.
//
//   host_lua_runner_7x [--library PATH] SCRIPT.lua [ARG...]
//
// Loads the library variant (by default the one built beside this runner), calls its
// extension entry with the simulator's plug-in information record, creates a Lua state
// with the same Lua the variant links, and runs the script. The script finds:
//   - the global table `reaper`, as the host provides it: every function an extension has
//     registered for scripts (see install_registered_functions below);
//   - `require("reaper_KORVANE_FERN")`, the library's Lua module entry (when it has one);
//   - the global table `host_sim`, the simulator's scene API (handles as light userdata), and
//     host_sim.error_code() / set_error_code(n): the code kept by the companion extension
//     (nil when the library found none under $HOME);
//   - `arg`, the script's arguments (arg[0] is the script path).
// Exit status: 0 when the script ran without error, 1 on a Lua error, 2 on a usage or
// loading failure. The library is unloaded (entry called with null) before the state closes.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "testing/host/host_sim.h"
#include "lua.hpp"

#ifndef FERN_RUNNER_DEFAULT_LIBRARY
#define FERN_RUNNER_DEFAULT_LIBRARY ""
#endif

namespace {

using EntryFn = int (*)(void*, void*);

void* handle_arg(lua_State* L, int idx) { return lua_isnoneornil(L, idx) ? nullptr : const_cast<void*>(lua_topointer(L, idx)); }

int push_handle(lua_State* L, void* p) {
  if (p == nullptr) lua_pushnil(L);
  else lua_pushlightuserdata(L, p);
  return 1;
}

int push_text(lua_State* L, const char* s) {
  if (s == nullptr) lua_pushnil(L);
  else lua_pushstring(L, s);
  return 1;
}

int l_current_project(lua_State* L) { return push_handle(L, fern_sim_current_project()); }
int l_add_project(lua_State* L) { return push_handle(L, fern_sim_add_project(luaL_optstring(L, 1, nullptr))); }
int l_set_current_project(lua_State* L) {
  fern_sim_set_current_project(handle_arg(L, 1));
  return 0;
}
int l_add_track(lua_State* L) { return push_handle(L, fern_sim_add_track(handle_arg(L, 1))); }
int l_set_track_selected(lua_State* L) {
  fern_sim_set_track_selected(handle_arg(L, 1), lua_toboolean(L, 2));
  return 0;
}
int l_add_item(lua_State* L) {
  return push_handle(L, fern_sim_add_item(handle_arg(L, 1), luaL_checknumber(L, 2), luaL_checknumber(L, 3)));
}
int l_set_item_selected(lua_State* L) {
  fern_sim_set_item_selected(handle_arg(L, 1), lua_toboolean(L, 2));
  return 0;
}
int l_add_take(lua_State* L) {
  return push_handle(L, fern_sim_add_take(handle_arg(L, 1), luaL_checkstring(L, 2), handle_arg(L, 3)));
}
int l_set_active_take(lua_State* L) {
  fern_sim_set_active_take(handle_arg(L, 1), handle_arg(L, 2));
  return 0;
}
int l_get_item_value(lua_State* L) {
  lua_pushnumber(L, fern_sim_get_item_value(handle_arg(L, 1), luaL_checkstring(L, 2)));
  return 1;
}
int l_set_item_value(lua_State* L) {
  fern_sim_set_item_value(handle_arg(L, 1), luaL_checkstring(L, 2), luaL_checknumber(L, 3));
  return 0;
}
int l_get_take_name(lua_State* L) { return push_text(L, fern_sim_get_take_name(handle_arg(L, 1))); }
int l_open_source(lua_State* L) { return push_handle(L, fern_sim_open_source(luaL_checkstring(L, 1))); }
int l_source_length(lua_State* L) {
  lua_pushnumber(L, fern_sim_source_length(handle_arg(L, 1)));
  return 1;
}
int l_write_tone(lua_State* L) {
  lua_pushinteger(L, fern_sim_write_tone(luaL_checkstring(L, 1), static_cast<int>(luaL_checkinteger(L, 2)),
                                         static_cast<int>(luaL_checkinteger(L, 3)), luaL_checknumber(L, 4),
                                         luaL_optnumber(L, 5, 440.0), luaL_optnumber(L, 6, 0.5),
                                         luaL_optstring(L, 7, "PCM_16")));
  return 1;
}
int l_set_play_state(lua_State* L) {
  fern_sim_set_play_state(static_cast<int>(luaL_checkinteger(L, 1)));
  return 0;
}
int l_set_edit_cursor(lua_State* L) {
  fern_sim_set_edit_cursor(handle_arg(L, 1), luaL_checknumber(L, 2));
  return 0;
}
int l_get_edit_cursor(lua_State* L) {
  lua_pushnumber(L, fern_sim_get_edit_cursor(handle_arg(L, 1)));
  return 1;
}
int l_registered(lua_State* L) { return push_handle(L, fern_sim_registered(luaL_checkstring(L, 1))); }
int l_message_box_count(lua_State* L) {
  lua_pushinteger(L, fern_sim_message_box_count());
  return 1;
}
int l_message_box(lua_State* L) {
  const int i = static_cast<int>(luaL_checkinteger(L, 1)) - 1;  // 1-based, as Lua counts
  push_text(L, fern_sim_message_box_text(i));
  push_text(L, fern_sim_message_box_title(i));
  lua_pushinteger(L, fern_sim_message_box_type(i));
  return 3;
}
int l_set_message_box_answer(lua_State* L) {
  fern_sim_set_message_box_answer(static_cast<int>(luaL_checkinteger(L, 1)));
  return 0;
}
int l_console(lua_State* L) {
  std::string all;
  for (int i = 0; i < fern_sim_console_count(); ++i) all += fern_sim_console_text(i);
  lua_pushstring(L, all.c_str());
  return 1;
}
int l_call_count(lua_State* L) {
  lua_pushinteger(L, fern_sim_call_count(luaL_checkstring(L, 1)));
  return 1;
}
int l_refuse(lua_State* L) {
  fern_sim_refuse(luaL_checkstring(L, 1), lua_isnone(L, 2) ? 1 : lua_toboolean(L, 2));
  return 0;
}
int l_render_format(lua_State* L) {
  return push_text(L, fern_sim_render_format(luaL_checkstring(L, 1), static_cast<int>(luaL_optinteger(L, 2, 16))));
}
int l_count_items(lua_State* L) {
  lua_pushinteger(L, fern_sim_count_items(handle_arg(L, 1)));
  return 1;
}

// The companion extension keeps the last error code; the library opens it from $HOME, and a
// script asks the same loaded copy.
void* companion_function(const char* name) {
  const char* home = std::getenv("HOME");
  if (home == nullptr) return nullptr;
  const std::string path = std::string(home) + "/Library/Application Support/REAPER/UserPlugins/reaper_TALBURNS.so";
  void* companion = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  return companion != nullptr ? dlsym(companion, name) : nullptr;
}
int l_error_code(lua_State* L) {
  auto get = reinterpret_cast<int (*)()>(companion_function("GetErrorCode"));
  if (get == nullptr) lua_pushnil(L);
  else lua_pushinteger(L, get());
  return 1;
}
int l_set_error_code(lua_State* L) {
  if (auto set = reinterpret_cast<void (*)(int)>(companion_function("SetErrorCode"))) {
    set(static_cast<int>(luaL_checkinteger(L, 1)));
  }
  return 0;
}

int l_hide(lua_State* L) {
  fern_sim_hide(luaL_checkstring(L, 1), lua_isnone(L, 2) ? 1 : lua_toboolean(L, 2));
  return 0;
}

const luaL_Reg host_sim_functions[] = {
    {"current_project", l_current_project},
    {"add_project", l_add_project},
    {"set_current_project", l_set_current_project},
    {"add_track", l_add_track},
    {"set_track_selected", l_set_track_selected},
    {"add_item", l_add_item},
    {"set_item_selected", l_set_item_selected},
    {"add_take", l_add_take},
    {"set_active_take", l_set_active_take},
    {"get_item_value", l_get_item_value},
    {"set_item_value", l_set_item_value},
    {"get_take_name", l_get_take_name},
    {"open_source", l_open_source},
    {"source_length", l_source_length},
    {"write_tone", l_write_tone},
    {"set_play_state", l_set_play_state},
    {"set_edit_cursor", l_set_edit_cursor},
    {"get_edit_cursor", l_get_edit_cursor},
    {"registered", l_registered},
    {"message_box_count", l_message_box_count},
    {"message_box", l_message_box},
    {"set_message_box_answer", l_set_message_box_answer},
    {"console", l_console},
    {"call_count", l_call_count},
    {"refuse", l_refuse},
    {"hide", l_hide},
    {"render_format", l_render_format},
    {"count_items", l_count_items},
    {"error_code", l_error_code},
    {"set_error_code", l_set_error_code},
    {nullptr, nullptr},
};

// ---- the host's script functions ---------------------------------------------------------
//
// The host offers scripts every function an extension registered under "APIvararg_<name>"
// with its definition under "APIdef_<name>" (return type, parameter types, parameter names and
// help text, each ended by a NUL). A call packs the Lua arguments into pointer-sized slots by
// the parameter types and calls the vararg form; ASSUMPTIONS.md lists the packing rules.

struct ScriptFunction {
  void* (*vararg)(void** slots, int count);
  std::string return_type;
  std::vector<std::string> types;
  std::vector<std::string> names;
};

std::vector<std::string> split_commas(const char* text) {
  std::vector<std::string> out;
  std::string part;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == ',') {
      out.push_back(part);
      part.clear();
    } else {
      part.push_back(*c);
    }
  }
  if (!part.empty() || !out.empty()) out.push_back(part);
  return out;
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Packs the arguments, calls the vararg form and pushes the results; an argument of the
// wrong kind gives an error text instead (raised by the caller once nothing here is alive).
int pack_and_call(lua_State* L, const ScriptFunction& f, std::string& error) {
  const size_t n = f.types.size();
  std::vector<void*> slots(n, nullptr);
  std::vector<double> numbers(n);  // what pointer slots of numbers point at
  std::vector<int> integers(n);
  std::vector<std::string> buffers(n);
  int position = 1;  // next Lua argument
  const auto wrong = [&](const char* expected) {
    error = "bad argument #" + std::to_string(position) + " (" + expected + " expected)";
    return 0;
  };
  for (size_t i = 0; i < n; ++i) {
    const std::string& type = f.types[i];
    const std::string name = i < f.names.size() ? f.names[i] : std::string();
    const bool out = ends_with(name, "Out");
    if (type == "char*" && out && i + 1 < n && f.names[i + 1] == name + "_sz") {
      buffers[i].assign(4096, '\0');
      slots[i] = buffers[i].data();
      slots[i + 1] = reinterpret_cast<void*>(static_cast<intptr_t>(buffers[i].size()));
      ++i;
    } else if (type == "const char*") {
      if (lua_type(L, position) != LUA_TSTRING) return wrong("string");
      slots[i] = const_cast<char*>(lua_tostring(L, position++));
    } else if (type == "bool") {
      slots[i] = reinterpret_cast<void*>(static_cast<intptr_t>(lua_toboolean(L, position++)));
    } else if (type == "int") {
      if (!lua_isinteger(L, position)) return wrong("integer");
      slots[i] = reinterpret_cast<void*>(static_cast<intptr_t>(lua_tointeger(L, position++)));
    } else if (type == "double") {
      if (lua_type(L, position) != LUA_TNUMBER) return wrong("number");
      numbers[i] = lua_tonumber(L, position++);
      slots[i] = &numbers[i];
    } else if (type == "int*" || type == "double*") {
      if (!out) {
        if (lua_isnoneornil(L, position)) {
          ++position;
          continue;  // an optional input left out: null
        }
        if (lua_type(L, position) != LUA_TNUMBER) return wrong("number");
        numbers[i] = lua_tonumber(L, position);
        integers[i] = static_cast<int>(numbers[i]);
        ++position;
      }
      slots[i] = type == "int*" ? static_cast<void*>(&integers[i]) : static_cast<void*>(&numbers[i]);
    } else {  // any other pointer: a userdata, else null
      slots[i] = lua_isuserdata(L, position) ? const_cast<void*>(lua_topointer(L, position)) : nullptr;
      ++position;
    }
  }
  void* result = f.vararg(slots.data(), static_cast<int>(n));
  int pushed = 0;
  if (f.return_type == "bool") {
    lua_pushboolean(L, result != nullptr);
    ++pushed;
  } else if (f.return_type == "int") {
    lua_pushinteger(L, static_cast<int>(reinterpret_cast<intptr_t>(result)));
    ++pushed;
  } else if (f.return_type != "void") {
    pushed += push_handle(L, result);
  }
  for (size_t i = 0; i < n; ++i) {  // outputs follow the result, in parameter order
    if (i >= f.names.size() || !ends_with(f.names[i], "Out")) continue;
    if (f.types[i] == "char*") lua_pushstring(L, buffers[i].c_str());
    else if (f.types[i] == "int*") lua_pushinteger(L, integers[i]);
    else if (f.types[i] == "double*") lua_pushnumber(L, numbers[i]);
    else continue;
    ++pushed;
  }
  return pushed;
}

int call_script_function(lua_State* L) {
  const auto* f = static_cast<const ScriptFunction*>(lua_touserdata(L, lua_upvalueindex(1)));
  char error[256] = "";
  int pushed = 0;
  {
    std::string message;
    pushed = pack_and_call(L, *f, message);
    std::snprintf(error, sizeof error, "%s", message.c_str());
  }
  if (error[0] != '\0') return luaL_error(L, "%s", error);
  return pushed;
}

// Adds reaper.<name> for every script function registered now.
void install_registered_functions(lua_State* L) {
  static const std::string prefix = "APIvararg_";
  std::set<std::string> seen;
  lua_getglobal(L, "reaper");
  for (int i = 0; i < fern_sim_register_count(); ++i) {
    const std::string key = fern_sim_register_key(i);
    if (key.rfind(prefix, 0) != 0) continue;
    const std::string name = key.substr(prefix.size());
    void* vararg = fern_sim_registered(key.c_str());
    const auto* definition = static_cast<const char*>(fern_sim_registered(("APIdef_" + name).c_str()));
    if (vararg == nullptr || definition == nullptr || !seen.insert(name).second) continue;
    static std::vector<std::unique_ptr<ScriptFunction>> functions;  // as long as the program
    functions.push_back(std::make_unique<ScriptFunction>());
    ScriptFunction* f = functions.back().get();
    lua_pushlightuserdata(L, f);
    f->vararg = reinterpret_cast<void* (*)(void**, int)>(vararg);
    const char* types = definition + std::strlen(definition) + 1;
    const char* names = types + std::strlen(types) + 1;
    f->return_type = definition;
    f->types = split_commas(types);
    f->names = split_commas(names);
    lua_pushcclosure(L, call_script_function, 1);
    lua_setfield(L, -2, name.c_str());
  }
  lua_pop(L, 1);
}

int usage() {
  std::fprintf(stderr, "usage: host_lua_runner [--library PATH] SCRIPT.lua [ARG...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string library = FERN_RUNNER_DEFAULT_LIBRARY;
  int next = 1;
  if (next + 1 < argc && std::strcmp(argv[next], "--library") == 0) {
    library = argv[next + 1];
    next += 2;
  }
  if (next >= argc || library.empty()) return usage();
  const char* script = argv[next];

  fern_sim_reset();
  void* lib = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (lib == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", library.c_str(), dlerror());
    return 2;
  }
  auto entry = reinterpret_cast<EntryFn>(dlsym(lib, "ReaperPluginEntry"));
  if (entry == nullptr) {
    std::fprintf(stderr, "%s has no ReaperPluginEntry\n", library.c_str());
    return 2;
  }
  entry(nullptr, fern_sim_plugin_info());

  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  lua_newtable(L);
  lua_setglobal(L, "reaper");
  install_registered_functions(L);
  luaL_newlib(L, host_sim_functions);
  lua_setglobal(L, "host_sim");
  if (auto open = reinterpret_cast<lua_CFunction>(dlsym(lib, "luaopen_reaper_KORVANE_FERN"))) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, open);
    lua_setfield(L, -2, "reaper_KORVANE_FERN");
    lua_pop(L, 2);
  }
  lua_createtable(L, argc - next, 0);
  for (int i = next; i < argc; ++i) {
    lua_pushstring(L, argv[i]);
    lua_rawseti(L, -2, i - next);
  }
  lua_setglobal(L, "arg");

  int status = 0;
  // Errors come with the stack traceback of where they were raised.
  lua_getglobal(L, "debug");
  lua_getfield(L, -1, "traceback");
  lua_remove(L, -2);
  const int handler = lua_gettop(L);
  if (luaL_loadfile(L, script) != LUA_OK || lua_pcall(L, 0, LUA_MULTRET, handler) != LUA_OK) {
    // The error value need not be a string (error({}) raises a table).
    std::fprintf(stderr, "%s\n", luaL_tolstring(L, -1, nullptr));
    status = 1;
  }
  lua_close(L);
  entry(nullptr, nullptr);
  // The library stays loaded: its static objects are destroyed at exit, as in the host.
  return status;
}
