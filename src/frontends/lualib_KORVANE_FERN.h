#pragma once
// The Lua module: the script-callable catalogue entries as Lua functions, in the global table
// QV_FERN and in the host's global table `reaper`, under their published names.
//
// The bindings are declared from the catalogue itself (one QV_FERN::l_<op> per script row),
// and the registration order below is checked against it at compile time, so the catalogue
// and the Lua table cannot drift apart.
#include <lua.hpp>

#include "frontends/api_catalogue.h"

// The order in which the module registers its bindings.
#define QV_FERN_LUA_ORDER(X)                                                                                   \
  X(Wwise_GetSelectedObjectList) X(Wwise_GetAllActorAncestorList) X(Wwise_GetAllBusAncestorList)                \
  X(Wwise_GetUserAuxSend) X(Wwise_GetSwitchSet) X(Wwise_GetPropertyList) X(Wwise_CreateContainer)               \
  X(Wwise_ContainerType_Random) X(Wwise_ContainerType_Sequence) X(Wwise_ContainerType_Switch)                   \
  X(Wwise_ContainerType_Blend) X(Wwise_GetProperty) X(Wwise_SetProperty) X(Wwise_SearchSoundItemFromName)       \
  X(Wwise_GetChildrenList) X(Wwise_GetTotalVolume) X(Wwise_CreateSoundSFX) X(Wwise_CreateSoundVoice)            \
  X(Wwise_ImportAudioFile) X(Wwise_GetStateSet) X(Wwise_GetStateModificationFromFile)                           \
  X(Wwise_GetStateModification) X(Wwise_AssignToSwitch) X(Wwise_CreateWorkUnit) X(Wwise_CreateVirtualFolder)    \
  X(Wwise_CreateActorMixer) X(Wwise_CreateEvent) X(Wwise_AddActionToEvent) X(Wwise_CreateObject)                \
  X(Wwise_DeleteObject) X(Wwise_SetReference) X(Wwise_ExistsObject) X(GAINSMITH_SetVolumeForMediaItem)          \
  X(GAINSMITH_SetVolumeForMediaId) X(GAINSMITH_SetVolumeForSelectedMediaId)                                     \
  X(GAINSMITH_SetVolumeForMediaItemList) X(CHAINSCOPE_Wwise_GetVolumeForMediaItem)                              \
  X(CHAINSCOPE_Wwise_GetVolumeForMediaId) X(CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId)                       \
  X(CHAINSCOPE_Wwise_GetVolumeForMediaItemList) X(Excel_OpenFile) X(Excel_CloseFile) X(Excel_OpenWorksheet)     \
  X(Excel_GetCellValue) X(Excel_GetCellValue_ByNumber) X(Excel_OpenWorksheet_ByNumber) X(Excel_SetCellValue)    \
  X(Excel_SetCellValue_ByNumber) X(Excel_SaveDocument) X(Excel_CreateDocument) X(Excel_AddWorksheet)            \
  X(Excel_RenameWorksheet) X(Excel_DeleteWorksheet) X(Excel_GetWorksheetList) X(Excel_SearchCellsInWorksheet)   \
  X(Excel_SearchCellsInAllWorksheets) X(Excel_SearchRowsInWorksheet) X(Excel_SearchRowsInAllWorksheets)         \
  X(RenderToAudioFile) X(GetRenderSetting) X(GetRenderSettingFromProject) X(SetRenderSetting)

namespace QV_FERN {

#define FERN_LUA_NO_BINDING(op, ret, types, names, help)
#define FERN_LUA_DECLARE_BINDING(op, ret, types, names, help) int l_##op(lua_State* L);
QV_API_CATALOGUE(FERN_LUA_NO_BINDING, FERN_LUA_DECLARE_BINDING)
#undef FERN_LUA_NO_BINDING
#undef FERN_LUA_DECLARE_BINDING

// The bindings under their published names, in registration order, ended by {null, null}.
extern const luaL_Reg reg[63];

// The published names in registration order.
#define FERN_LUA_PUBLISHED_NAME(op) "QV_" #op,
inline constexpr const char* published_names[] = {QV_FERN_LUA_ORDER(FERN_LUA_PUBLISHED_NAME)};
#undef FERN_LUA_PUBLISHED_NAME
inline constexpr int binding_count = static_cast<int>(sizeof(published_names) / sizeof(published_names[0]));

namespace detail {

constexpr bool same_text(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

constexpr bool is_script_row(const char* name) {
  for (const api_catalogue::Row& row : api_catalogue::rows) {
    if (!row.host_callable && same_text(row.name, name)) return true;
  }
  return false;
}

constexpr int script_row_count() {
  int n = 0;
  for (const api_catalogue::Row& row : api_catalogue::rows) n += row.host_callable ? 0 : 1;
  return n;
}

// Every registered name is a script row of the catalogue, no name twice, and as many names
// as script rows: the same set.
constexpr bool registration_matches_catalogue() {
  if (binding_count != script_row_count()) return false;
  for (int i = 0; i < binding_count; ++i) {
    if (!is_script_row(published_names[i])) return false;
    for (int j = 0; j < i; ++j) {
      if (same_text(published_names[i], published_names[j])) return false;
    }
  }
  return true;
}

}  // namespace detail

static_assert(binding_count == 62, "the Lua module publishes 62 functions");
static_assert(detail::registration_matches_catalogue(),
              "the Lua registration order must name every script row of the catalogue exactly once");

}  // namespace QV_FERN

extern "C" {
// The Lua C module entry: QV_FERN and the 62 fields of `reaper`; returns the `reaper` table.
int luaopen_reaper_KORVANE_FERN(lua_State* L);
}
