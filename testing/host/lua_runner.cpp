// host_lua_runner_<N>x: runs a Lua script the way the host runs one against this library.
//
//   host_lua_runner_7x [--library PATH] SCRIPT.lua [ARG...]
//
// Loads the library variant (by default the one built beside this runner), calls its
// extension entry with the simulator's plug-in information record, creates a Lua state
// with the same Lua the variant links, and runs the script. The script finds:
//   - the global table `reaper`, as the host provides it;
//   - `require("reaper_KORVANE_FERN")`, the library's Lua module entry (when it has one);
//   - the global table `host_sim`, the simulator's scene API (handles as light userdata);
//   - `arg`, the script's arguments (arg[0] is the script path).
// Exit status: 0 when the script ran without error, 1 on a Lua error, 2 on a usage or
// loading failure. The library is unloaded (entry called with null) before the state closes.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host_sim.h"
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
    {nullptr, nullptr},
};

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
  if (luaL_dofile(L, script) != LUA_OK) {
    // The error value need not be a string (error({}) raises a table).
    std::fprintf(stderr, "%s\n", luaL_tolstring(L, -1, nullptr));
    status = 1;
  }
  lua_close(L);
  entry(nullptr, nullptr);
  // The library stays loaded: its static objects are destroyed at exit, as in the host.
  return status;
}
