/*
 * Binds the Wwise, GAINSMITH, CHAINSCOPE, Excel and render functions of the qv_api layer as Lua C
 * functions, each reading its arguments by position through lua_binding_kit readers (text,
 * integer, flag, texts, item, project, document, worksheet and others) and pushing the results
 * back. Most bindings go through kit::run with a lambda or kit::call with an API function and its
 * readers; the template arguments give a number (or no_minimum) and the results a failed call
 * leaves, such as nil, several nils, false, empty text or empty tables. The reg array gathers
 * every binding under a "QV_" name. luaopen_reaper_KORVANE_FERN builds a table from reg, publishes
 * it as the global QV_FERN and also stores each function into the host's global reaper table.
 */
#include <lua.hpp>

#include "frontends/lualib_KORVANE_FERN.h"

#include <string>
#include <vector>

#include "core/values/MiddlewareInfo.h"
#include "core/values/qv_WwiseObject.h"
#include "excel/Excel.h"
#include "frontends/lua_binding_kit.h"
#include "host/GAINSMITH.h"
#include "host/render.h"
#include "wwise/CHAINSCOPE.h"
#include "wwise/Wwise.h"

namespace kit = lua_binding_kit;
namespace Wwise = qv_api::Wwise;
namespace Excel = qv_api::Excel;
namespace GAINSMITH = qv_api::GAINSMITH;
namespace CHAINSCOPE = qv_api::CHAINSCOPE;
namespace render = qv_api::render;

using ObjectList = std::vector<qv_object::qv_WwiseObject>;
using kit::no_minimum;

namespace QV_FERN {

#define FERN_LUA_REG(op) {"QV_" #op, l_##op},
// Each entry of QV_FERN_LUA_ORDER becomes {"QV_" name, l_ name}, so the Lua name is the C++ name
// with l_ replaced by QV_. Entries of the array left without an initializer are zero-filled to
// {nullptr, nullptr}, so the list always ends in the sentinel that luaL_setfuncs and the loop in
// luaopen_reaper_KORVANE_FERN stop on; more than 63 initializers would not compile.
const luaL_Reg reg[63] = {QV_FERN_LUA_ORDER(FERN_LUA_REG){nullptr, nullptr}};
#undef FERN_LUA_REG

// ---- Wwise -------------------------------------------------------------------------------------

int l_Wwise_GetSelectedObjectList(lua_State* L) {
  // Two results, the selected objects and their count; kit::nils<2> names the two nils a failed
  // call leaves instead, keeping the number of results the same either way.
  return kit::run<no_minimum, kit::nils<2>>(L, [&] {
    ObjectList objects;
    int count = 0;
    Wwise::Wwise_GetSelectedObjectList(objects, count);
    return kit::push(L, objects, count);
  });
}

int l_Wwise_GetAllActorAncestorList(lua_State* L) {
  return kit::run<no_minimum, kit::nil>(L, [&] {
    // Argument 2 is read as a list of texts to leave out of the walk; argument 1 is the object
    // whose ancestors are listed.
    std::vector<std::string> exclude = kit::texts(L, 2);
    ObjectList ancestors;
    Wwise::Wwise_GetAllActorAncestorList(kit::text(L, 1), exclude, ancestors);
    return kit::push(L, ancestors);
  });
}

int l_Wwise_GetAllBusAncestorList(lua_State* L) {
  return kit::run<no_minimum, kit::nils<2>>(L, [&] {
    std::vector<std::string> exclude = kit::texts(L, 2);
    ObjectList busses;
    int masterCount = 0;
    Wwise::Wwise_GetAllBusAncestorList(kit::text(L, 1), exclude, busses, masterCount);
    // The master count comes back as a second result after the list of busses.
    return kit::push(L, busses, masterCount);
  });
}

int l_Wwise_GetUserAuxSend(lua_State* L) {
  return kit::run<no_minimum, kit::nils<2>>(L, [&] {
    ObjectList sends;
    int count = 0;
    Wwise::Wwise_GetUserAuxSend(kit::text(L, 1), sends, count);
    return kit::push(L, sends, count);
  });
}

int l_Wwise_GetSwitchSet(lua_State* L) {
  return kit::run<no_minimum, kit::nils<3>>(L, [&] {
    qv_object::qv_WwiseObject group;
    ObjectList switches;
    int count = 0;
    Wwise::Wwise_GetSwitchSet(kit::text(L, 1), group, switches, count);
    // Three results: the switch group object, its switches and their count, matching the three
    // nils of a failed call.
    return kit::push(L, group, switches, count);
  });
}

int l_Wwise_GetPropertyList(lua_State* L) {
  return kit::run<no_minimum, kit::nil>(L, [&] {
    qv_object::qv_WwiseObject object;
    Wwise::Wwise_GetPropertyList(kit::text(L, 1), object);
    // A single object whose properties Wwise_GetPropertyList fills in; one nil on failure.
    return kit::push(L, object);
  });
}

int l_Wwise_CreateContainer(lua_State* L) {
  // kit::call passes one reader per API parameter, in order, so argument 1 is text, argument 2 an
  // integer and argument 3 text; the function's return value becomes the result, nil on failure.
  return kit::call<2, kit::nil>(L, Wwise::Wwise_CreateContainer, kit::text, kit::integer, kit::text);
}

// The container codes need no guard: they read nothing and cannot fail.
namespace {
template <Wwise::Wwise_ContainerType type>
int push_container_type(lua_State* L) {
  // The enum value as a plain integer: scripts pass it back as the integer second argument of
  // QV_Wwise_CreateContainer.
  lua_pushinteger(L, static_cast<int>(type));
  return 1;
}
}  // namespace

int l_Wwise_ContainerType_Random(lua_State* L) { return push_container_type<Wwise::Wwise_ContainerType::Random>(L); }
int l_Wwise_ContainerType_Sequence(lua_State* L) {
  return push_container_type<Wwise::Wwise_ContainerType::Sequence>(L);
}
int l_Wwise_ContainerType_Switch(lua_State* L) { return push_container_type<Wwise::Wwise_ContainerType::Switch>(L); }
int l_Wwise_ContainerType_Blend(lua_State* L) { return push_container_type<Wwise::Wwise_ContainerType::Blend>(L); }

int l_Wwise_GetProperty(lua_State* L) {
  return kit::run<no_minimum, kit::nil>(L, [&] {
    // Starts as the null void* alternative, which pushvalue turns into nil, so a property the call
    // leaves untouched reaches the script as nil rather than 0 or "".
    varType value(std::in_place_index<8>, nullptr);
    // Scripts always read the property's own value, never a language's.
    Wwise::Wwise_GetProperty(kit::text(L, 1), kit::text(L, 2), value, std::string());
    return kit::push(L, value);
  });
}

int l_Wwise_SetProperty(lua_State* L) {
  // Only the outcome matters here: call_without_results pushes nothing for the script to read.
  return kit::call_without_results<no_minimum>(L, Wwise::Wwise_SetProperty, kit::text, kit::text, kit::typed);
}

int l_Wwise_SearchSoundItemFromName(lua_State* L) {
  return kit::run<no_minimum, kit::nil>(L, [&] {
    ObjectList sounds;
    Wwise::Wwise_SearchSoundItemFromName(kit::text(L, 1), kit::text(L, 2), kit::flag(L, 3), sounds);
    return kit::push(L, sounds);
  });
}

int l_Wwise_GetChildrenList(lua_State* L) {
  return kit::run<no_minimum, kit::nil>(L, [&] {
    ObjectList children;
    Wwise::Wwise_GetChildrenList(kit::text(L, 1), kit::flag(L, 2), children);
    return kit::push(L, children);
  });
}

int l_Wwise_GetTotalVolume(lua_State* L) {
  return kit::run<no_minimum, kit::nil>(L, [&] {
    const std::string itemID = kit::text(L, 1);
    const std::string language = kit::text(L, 2);
    // Argument 3 is an options table that CHAINSCOPE::GetOptions splits into bus exclusions, actor
    // exclusions and bus additions; the two texts are read first, before the options.
    auto [busExclusions, actorExclusions, busAdditions] = CHAINSCOPE::GetOptions(kit::options(L, 3));
    double total = 0.0;
    // The total volume is filled into `total` and pushed as one number.
    Wwise::Wwise_GetTotalVolume(itemID, language, busExclusions, actorExclusions, busAdditions, total);
    return kit::push(L, total);
  });
}

int l_Wwise_CreateSoundSFX(lua_State* L) {
  return kit::call<1, kit::nil>(L, Wwise::Wwise_CreateSoundSFX, kit::text, kit::text, kit::text, kit::text);
}

int l_Wwise_CreateSoundVoice(lua_State* L) {
  return kit::call<1, kit::nil>(L, Wwise::Wwise_CreateSoundVoice, kit::text, kit::text, kit::text, kit::text,
                                kit::text);
}

int l_Wwise_ImportAudioFile(lua_State* L) {
  // Four texts passed in order; the template number is 2 here, unlike most Wwise bindings that
  // write nothing back.
  return kit::call_without_results<2>(L, Wwise::Wwise_ImportAudioFile, kit::text, kit::text, kit::text, kit::text);
}

int l_Wwise_GetStateSet(lua_State* L) {
  return kit::run<1, kit::nils<2>>(L, [&] {
    // Argument 2 stays on unless the script passes the boolean false; the two halves of the
    // returned pair are pushed as two results.
    const Wwise::StateSet set = Wwise::Wwise_GetStateSet(kit::text(L, 1), kit::flag_on_unless_false(L, 2));
    return kit::push(L, set.first, set.second);
  });
}

int l_Wwise_GetStateModificationFromFile(lua_State* L) {
  // Arguments 3 and 4 are each read as a list of texts.
  return kit::call<2, kit::nil>(L, Wwise::Wwise_GetStateModificationFromFile, kit::text, kit::text, kit::texts,
                                kit::texts);
}

int l_Wwise_GetStateModification(lua_State* L) {
  return kit::call<1, kit::nil>(L, Wwise::Wwise_GetStateModification, kit::text, kit::texts, kit::texts);
}

int l_Wwise_AssignToSwitch(lua_State* L) {
  // A switch assignment: two texts and a boolean flag, with no result for the script.
  return kit::call_without_results<2>(L, Wwise::Wwise_AssignToSwitch, kit::text, kit::text, kit::flag);
}

int l_Wwise_CreateWorkUnit(lua_State* L) {
  return kit::call<no_minimum, kit::nil>(L, Wwise::Wwise_CreateWorkUnit, kit::text, kit::text);
}

int l_Wwise_CreateVirtualFolder(lua_State* L) {
  return kit::call<no_minimum, kit::nil>(L, Wwise::Wwise_CreateVirtualFolder, kit::text, kit::text);
}

int l_Wwise_CreateActorMixer(lua_State* L) {
  return kit::call<no_minimum, kit::nil>(L, Wwise::Wwise_CreateActorMixer, kit::text, kit::text);
}

// An event without an action type given gets one action of type 1.
int l_Wwise_CreateEvent(lua_State* L) {
  // The fourth argument, text, follows the action type.
  return kit::call<no_minimum, kit::nil>(L, Wwise::Wwise_CreateEvent, kit::text, kit::text, kit::integer_or<1>,
                                         kit::text);
}

int l_Wwise_AddActionToEvent(lua_State* L) {
  // Only the second argument may be left out for the default of 1; the first and third are texts.
  return kit::call<1, kit::nil>(L, Wwise::Wwise_AddActionToEvent, kit::text, kit::integer_or<1>, kit::text);
}

int l_Wwise_CreateObject(lua_State* L) {
  return kit::call<3, kit::nil>(L, Wwise::Wwise_CreateObject, kit::text, kit::text, kit::text);
}

int l_Wwise_DeleteObject(lua_State* L) {
  return kit::call_without_results<1>(L, Wwise::Wwise_DeleteObject, kit::text);
}

int l_Wwise_SetReference(lua_State* L) {
  return kit::call_without_results<3>(L, Wwise::Wwise_SetReference, kit::text, kit::text, kit::text);
}

int l_Wwise_ExistsObject(lua_State* L) {
  // On failure the script receives false rather than nil, so the result can be tested directly as
  // a boolean.
  return kit::call<1, kit::false_value>(L, Wwise::Wwise_ExistsObject, kit::text);
}

// ---- GAINSMITH: no results; the error bridge tells the outcome ----------------------------------

int l_GAINSMITH_SetVolumeForMediaItem(lua_State* L) {
  // Argument 1 is a media item, 2 a table of loudness records, 3 a volume type and 4 a number.
  return kit::call_without_results<no_minimum>(L, GAINSMITH::GAINSMITH_SetVolumeForMediaItem, kit::item,
                                               kit::loudness_table, kit::volume_type, kit::real);
}

int l_GAINSMITH_SetVolumeForMediaId(lua_State* L) {
  // The project at argument 1 and an integer at 2 take the place of the media item; the rest match
  // SetVolumeForMediaItem.
  return kit::call_without_results<no_minimum>(L, GAINSMITH::GAINSMITH_SetVolumeForMediaId, kit::project,
                                               kit::integer, kit::loudness_table, kit::volume_type, kit::real);
}

int l_GAINSMITH_SetVolumeForSelectedMediaId(lua_State* L) {
  return kit::call_without_results<no_minimum>(L, GAINSMITH::GAINSMITH_SetVolumeForSelectedMediaId, kit::project,
                                               kit::integer, kit::loudness_table, kit::volume_type, kit::real);
}

int l_GAINSMITH_SetVolumeForMediaItemList(lua_State* L) {
  // A list of items and a list of volumes replace the single item and number.
  return kit::call_without_results<no_minimum>(L, GAINSMITH::GAINSMITH_SetVolumeForMediaItemList, kit::items,
                                               kit::loudness_table, kit::volume_type, kit::volume_list);
}

// ---- CHAINSCOPE ----------------------------------------------------------------------------------

namespace {

// Reads language and parentID at positions `at` and `at + 1` and the options at `at + 2`, then
// runs scan(language, parentID, bus exclusions, actor exclusions, bus additions), which pushes
// the result whatever the scan's status: a failed scan leaves its record unset.
template <typename Scan>
int chainscope(lua_State* L, int at, Scan&& scan) {
  // Shared by every CHAINSCOPE binding, so each places language, parentID and options at three
  // positions in a row starting at `at`.
  return kit::run<no_minimum, kit::nil>(L, [&] {
    std::string language = kit::text(L, at);
    std::string parentID = kit::text(L, at + 1);
    auto [busExclusions, actorExclusions, busAdditions] = CHAINSCOPE::GetOptions(kit::options(L, at + 2));
    return scan(language, parentID, busExclusions, actorExclusions, busAdditions);
  });
}

// The forms that find their item by project and index (positions 1 and 2).
template <typename Scan>
int chainscope_at_index(lua_State* L, Scan&& scan) {
  // With `at` at 3, arguments 1 and 2 are project and index, 3 the language, 4 the parentID and 5
  // the options.
  return chainscope(L, 3, [&](auto& language, auto& parentID, auto& bus, auto& actor, auto& additions) {
    qv_object::MiddlewareInfo info;
    // The scan passed in must accept its parameters in exactly this order, ending with the record
    // it fills.
    scan(kit::project(L, 1), kit::integer(L, 2), language, parentID, bus, actor, additions, info);
    return kit::push(L, info);
  });
}

}  // namespace

int l_CHAINSCOPE_Wwise_GetVolumeForMediaItem(lua_State* L) {
  // With `at` at 2: item at 1, language at 2, parentID at 3, options at 4.
  return chainscope(L, 2, [&](auto& language, auto& parentID, auto& bus, auto& actor, auto& additions) {
    qv_object::MiddlewareInfo info;
    CHAINSCOPE::CHAINSCOPE_Wwise_GetVolumeForMediaItem(kit::item(L, 1), language, parentID, bus, actor, additions,
                                                       info);
    return kit::push(L, info);
  });
}

int l_CHAINSCOPE_Wwise_GetVolumeForMediaId(lua_State* L) {
  // The API function itself is the scan: its parameters match the call in chainscope_at_index.
  return chainscope_at_index(L, CHAINSCOPE::CHAINSCOPE_Wwise_GetVolumeForMediaId);
}

int l_CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId(lua_State* L) {
  return chainscope_at_index(L, CHAINSCOPE::CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId);
}

int l_CHAINSCOPE_Wwise_GetVolumeForMediaItemList(lua_State* L) {
  return chainscope(L, 2, [&](auto& language, auto& parentID, auto& bus, auto& actor, auto& additions) {
    // The item list at argument 1 is read after the options, since chainscope has already read
    // positions 2 to 4.
    std::vector<MediaItem*> items = kit::items(L, 1);
    std::vector<qv_object::MiddlewareInfo> infos;
    CHAINSCOPE::CHAINSCOPE_Wwise_GetVolumeForMediaItemList(items, language, parentID, bus, actor, additions, infos);
    // One record per item in the list, pushed as one table of records.
    return kit::push(L, infos);
  });
}

// ---- Excel ---------------------------------------------------------------------------------------

int l_Excel_OpenFile(lua_State* L) { return kit::call<1, kit::nil>(L, Excel::Excel_OpenFile, kit::text); }

// No document (or anything but a userdata) closes every open workbook.
int l_Excel_CloseFile(lua_State* L) {
  // The document reader runs even with no argument, so the Excel function receives whatever it
  // gives for a missing one.
  return kit::call_without_results<no_minimum>(L, Excel::Excel_CloseFile, kit::document);
}

int l_Excel_OpenWorksheet(lua_State* L) {
  return kit::call<2, kit::nil>(L, Excel::Excel_OpenWorksheet, kit::document, kit::text);
}

int l_Excel_GetCellValue(lua_State* L) {
  // A cell that cannot be read gives the empty text rather than nil.
  return kit::call<2, kit::empty_text>(L, Excel::Excel_GetCellValue, kit::worksheet, kit::text);
}

int l_Excel_GetCellValue_ByNumber(lua_State* L) {
  // Row and column as two integers at positions 2 and 3.
  return kit::call<3, kit::empty_text>(L, Excel::Excel_GetCellValue_ByNumber, kit::worksheet, kit::integer,
                                       kit::integer);
}

int l_Excel_OpenWorksheet_ByNumber(lua_State* L) {
  return kit::call<2, kit::nil>(L, Excel::Excel_OpenWorksheet_ByNumber, kit::document, kit::integer);
}

int l_Excel_SetCellValue(lua_State* L) {
  // Worksheet, cell reference and the new value as text.
  return kit::call_without_results<3>(L, Excel::Excel_SetCellValue, kit::worksheet, kit::text, kit::text);
}

int l_Excel_SetCellValue_ByNumber(lua_State* L) {
  return kit::call_without_results<4>(L, Excel::Excel_SetCellValue_ByNumber, kit::worksheet, kit::integer,
                                      kit::integer, kit::text);
}

int l_Excel_SaveDocument(lua_State* L) {
  return kit::call_without_results<1>(L, Excel::Excel_SaveDocument, kit::document, kit::text);
}

// Overwriting is on unless the script passes the boolean false.
int l_Excel_CreateDocument(lua_State* L) {
  return kit::call<1, kit::nil>(L, Excel::Excel_CreateDocument, kit::text, kit::flag_on_unless_false);
}

int l_Excel_AddWorksheet(lua_State* L) {
  return kit::call<1, kit::nil>(L, Excel::Excel_AddWorksheet, kit::document, kit::text);
}

int l_Excel_RenameWorksheet(lua_State* L) {
  return kit::call_without_results<2>(L, Excel::Excel_RenameWorksheet, kit::worksheet, kit::text);
}

int l_Excel_DeleteWorksheet(lua_State* L) {
  return kit::call_without_results<1>(L, Excel::Excel_DeleteWorksheet, kit::worksheet);
}

int l_Excel_GetWorksheetList(lua_State* L) {
  // After the document come text, a flag and a list of texts.
  return kit::call<1, kit::nil>(L, Excel::Excel_GetWorksheetList, kit::document, kit::text, kit::flag, kit::texts);
}

int l_Excel_SearchCellsInWorksheet(lua_State* L) {
  // Cell searches take worksheet or document, two texts and a flag; a failed search gives nil.
  return kit::call<2, kit::nil>(L, Excel::Excel_SearchCellsInWorksheet, kit::worksheet, kit::text, kit::text,
                                kit::flag);
}

int l_Excel_SearchCellsInAllWorksheets(lua_State* L) {
  return kit::call<2, kit::nil>(L, Excel::Excel_SearchCellsInAllWorksheets, kit::document, kit::text, kit::text,
                                kit::flag);
}

int l_Excel_SearchRowsInWorksheet(lua_State* L) {
  return kit::call<3, kit::nil>(L, Excel::Excel_SearchRowsInWorksheet, kit::worksheet, kit::text, kit::text,
                                kit::text, kit::flag);
}

int l_Excel_SearchRowsInAllWorksheets(lua_State* L) {
  return kit::call<3, kit::nil>(L, Excel::Excel_SearchRowsInAllWorksheets, kit::document, kit::text, kit::text,
                                kit::text, kit::flag);
}

// ---- render --------------------------------------------------------------------------------------

// Two lists of files, or two empty tables: a failed render and one that wrote nothing look
// alike but for the error bridge.
int l_RenderToAudioFile(lua_State* L) {
  // Argument 2 is read with the render options reader and argument 1 as a project.
  return kit::call<no_minimum, kit::empty_tables<2>>(L, render::RenderToAudioFile, kit::project,
                                                     kit::render_options);
}

int l_GetRenderSetting(lua_State* L) {
  // With no argument the project reader gives its default, and the settings come back as one
  // result.
  return kit::call<no_minimum, kit::nil>(L, render::GetRenderSetting, kit::project);
}

int l_GetRenderSettingFromProject(lua_State* L) {
  return kit::call<1, kit::nil>(L, render::GetRenderSettingFromProject, kit::text);
}

int l_SetRenderSetting(lua_State* L) {
  return kit::call_without_results<2>(L, render::SetRenderSetting, kit::project, kit::render_options);
}

}  // namespace QV_FERN

// ---- the module entry ----------------------------------------------------------------------------

extern "C" int luaopen_reaper_KORVANE_FERN(lua_State* L) {
  // Preset with binding_count slots for named entries so setting the functions does not grow the
  // table.
  lua_createtable(L, 0, QV_FERN::binding_count);
  // Without the room, the pushes below would write past the end of the stack. Opening a module
  // is where a script expects an error it can see, so the require fails instead.
  if (!lua_checkstack(L, QV_FERN::binding_count + 1)) {
    return luaL_error(L, "reaper_KORVANE_FERN: not enough Lua stack to open the module");
  }
  // Adds every reg entry to the new table until the sentinel, with no upvalues.
  luaL_setfuncs(L, QV_FERN::reg, 0);
  // A copy of the table is set as the global, leaving the original on the stack under what
  // follows.
  lua_pushvalue(L, -1);
  lua_setglobal(L, "QV_FERN");
  // The host's own table: stored through the interpreter, so its metamethods apply; a
  // `reaper` that cannot be indexed raises the interpreter's error to whoever required us.
  lua_getglobal(L, "reaper");
  // The stack now holds the module table and reaper above it; each name and function are pushed on
  // top, so -3 is reaper, and lua_settable pops the pair, leaving the stack at that height for the
  // next entry.
  for (const luaL_Reg* binding = QV_FERN::reg; binding->name != nullptr; ++binding) {
    lua_pushstring(L, binding->name);
    lua_pushcclosure(L, binding->func, 0);
    lua_settable(L, -3);
  }
  return 1;
}
