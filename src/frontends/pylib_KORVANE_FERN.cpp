// The Python exports: each one a guarded region of the export kit around "read the
// arguments, call the operation, write the results". JSON texts are parsed before texts are
// copied, in parameter order; buffers and result pointers are taken first so that a null
// one is found before anything runs.
#include "frontends/pylib_KORVANE_FERN.h"

#include <string>
#include <tuple>
#include <vector>

#include "core/utility/json_utility.h"
#include "core/values/LoudnessRecord.h"
#include "core/values/MiddlewareInfo.h"
#include "core/values/RenderingOptions.h"
#include "core/values/qv_WwiseObject.h"
#include "excel/Excel.h"
#include "frontends/api_catalogue.h"
#include "frontends/py_export_kit.h"
#include "frontends/python_utility.h"
#include "host/GAINSMITH.h"
#include "host/render.h"
#include "wwise/CHAINSCOPE.h"
#include "wwise/Wwise.h"

using py_export::Buffer;
using py_export::deref;
using py_export::parse;
using py_export::result;
using py_export::text;
using qv_object::qv_WwiseObject;
namespace Wwise = qv_api::Wwise;
namespace CHAINSCOPE = qv_api::CHAINSCOPE;
namespace GAINSMITH = qv_api::GAINSMITH;
namespace Excel = qv_api::Excel;
namespace render = qv_api::render;

namespace {

using Texts = std::vector<std::string>;
using WwiseObjects = std::vector<qv_WwiseObject>;

// The text is parsed before the array is read, so a null or malformed text throws first. get_array
// then yields the strings; for example, ["a","b"] gives a list of two texts.
Texts text_list(const char* json) { return json_utility::get_array<std::string>(parse(json)); }

// Each element of the parsed array becomes one LoudnessRecord. The whole table is built before the
// operation runs, so a table that fails to convert never reaches GAINSMITH.
std::vector<qv_object::LoudnessRecord> loudness_table(const char* json) {
  return python_utility::json_to_qvListArray<qv_object::LoudnessRecord>(parse(json));
}

// A plain cast: the int Python passes becomes a VolumeType value as it stands. The numbering of
// GAINSMITH::VolumeType is therefore part of the exported interface.
GAINSMITH::VolumeType volume_type(int type) { return static_cast<GAINSMITH::VolumeType>(type); }

// The three lists of a CHAINSCOPE options text, in the order the operations take them.
using Options = std::tuple<Texts, Texts, WwiseObjects>;
// GetOptions splits one parsed options text into bus excludes, actor excludes and bus additions.
// The volume operations take these as three separate arguments, in the tuple's order.
Options options_of(const char* json) { return CHAINSCOPE::GetOptions(parse(json)); }

// The CHAINSCOPE single-item scans: the operation's status, with its result written even
// when it failed (a failed scan leaves the result empty: the text null).
template <typename Scan>
int chainscope_scan(const char* language, const char* parentID, const char* options, char* buffer, int size,
                    Scan&& scan) {
  // Built on answer, not status, because the scan's own int is the export's result. It is passed
  // through as returned, and 1 replaces it only when the region throws, such as on a null buffer.
  return py_export::answer(1, [&] {
    const Buffer out(buffer, size);
    // The options are parsed after the buffer check and before the texts are copied. An options
    // text that does not parse returns 1 before the scan runs.
    auto [busExclude, actorExclude, busAdditions] = options_of(options);
    qv_object::MiddlewareInfo info;
    // The status is kept, not thrown on, so a nonzero status still reaches the write below and the
    // caller gets both.
    const int status = scan(text(language), text(parentID), busExclude, actorExclude, busAdditions, info);
    out.write(info);
    return status;
  });
}

// Exports without a result whose operation hands back its result object or list behind a
// shared pointer: its text into the buffer, nothing for a null pointer.
template <typename Operation>
void write_result(char* buffer, int size, Operation&& operation) {
  // no_result has no failure value. A null buffer, a throwing operation or a null shared pointer
  // all end silently with the buffer as it was.
  py_export::no_result([&] {
    const Buffer out(buffer, size);
    // operation() runs inside the region, so its exceptions are swallowed too. deref throws on a
    // null pointer before write is reached, so nothing is copied for it.
    out.write(deref(operation()));
  });
}

}  // namespace

// Every script-callable catalogue entry has its export under exactly its name: a missing or
// misnamed export does not compile.
#define FERN_PY_NOT_EXPORTED(op, ...)
// Taking the address of py_ plus each script row's name needs that exact function to be declared.
// The cast only gives every address the one element type of the array.
#define FERN_PY_EXPORT_ADDRESS(op, ...) reinterpret_cast<void*>(&py_##op),
// The array is never read; it exists for the lookups above, hence maybe_unused.
[[maybe_unused]] static void* const kCatalogueExports[] = {
    QV_API_CATALOGUE(FERN_PY_NOT_EXPORTED, FERN_PY_EXPORT_ADDRESS)};
#undef FERN_PY_NOT_EXPORTED
#undef FERN_PY_EXPORT_ADDRESS
// Pins the number of script rows to 62, the same count the Lua module asserts for its bindings.
static_assert(sizeof(kCatalogueExports) / sizeof(kCatalogueExports[0]) == 62,
              "one Python export per script-callable catalogue entry");

extern "C" {

// ---- Wwise: list and object getters ----------------------------------------------------------

int py_Wwise_GetSelectedObjectList(char* buffer, int size, int* numObjects) {
  // The count reference is taken before the operation, so a null numObjects returns -1 before
  // Wwise is queried. The list is written only after the operation has filled both objects and
  // count.
  return py_export::getter([&] {
    const Buffer out(buffer, size);
    int& count = result(numObjects);
    WwiseObjects objects;
    Wwise::Wwise_GetSelectedObjectList(objects, count);
    out.write(objects);
  });
}

// This export uses two buffer-free inputs plus one buffer; the buffer is checked first, then the
// exclude list is parsed, and only then is itemID copied.
int py_Wwise_GetAllActorAncestorList(const char* itemID, const char* excludeList, char* buffer, int size) {
  return py_export::getter([&] {
    const Buffer out(buffer, size);
    // For example, ["id1"] becomes a list of one text that is handed to the ancestor operation.
    Texts exclude = text_list(excludeList);
    WwiseObjects ancestors;
    Wwise::Wwise_GetAllActorAncestorList(text(itemID), exclude, ancestors);
    out.write(ancestors);
  });
}

// masterCount is written through its reference by the operation itself. If the list write after it
// throws, the count stays written while the export returns -1.
int py_Wwise_GetAllBusAncestorList(const char* itemID, const char* excludeList, char* busListOut, int size,
                                   int* masterCountOut) {
  return py_export::getter([&] {
    const Buffer out(busListOut, size);
    int& masterCount = result(masterCountOut);
    Texts exclude = text_list(excludeList);
    WwiseObjects busses;
    Wwise::Wwise_GetAllBusAncestorList(text(itemID), exclude, busses, masterCount);
    out.write(busses);
  });
}

int py_Wwise_GetUserAuxSend(const char* itemID, char* auxListOut, int size, int* numSendsOut) {
  return py_export::getter([&] {
    const Buffer out(auxListOut, size);
    int& numSends = result(numSendsOut);
    WwiseObjects sends;
    Wwise::Wwise_GetUserAuxSend(text(itemID), sends, numSends);
    out.write(sends);
  });
}

// Two buffers with their own sizes: the group goes into one and its switches into the other. Both
// are checked up front, so a null list buffer fails before the group is fetched.
int py_Wwise_GetSwitchSet(const char* switchGroupName, char* switchGroupOut, int switchGroupSize, char* switchListOut,
                          int switchListSize, int* switchCountOut) {
  return py_export::getter([&] {
    const Buffer groupOut(switchGroupOut, switchGroupSize);
    const Buffer listOut(switchListOut, switchListSize);
    int& count = result(switchCountOut);
    qv_WwiseObject group;
    WwiseObjects switches;
    Wwise::Wwise_GetSwitchSet(text(switchGroupName), group, switches, count);
    groupOut.write(group);
    // If the group text was copied and this write throws, the group buffer keeps its text while
    // the export returns -1.
    listOut.write(switches);
  });
}

// A null itemID returns -1 before Wwise is reached, because text() throws inside the region.
int py_Wwise_GetPropertyList(const char* itemID, char* buffer, int size) {
  return py_export::getter([&] {
    const Buffer out(buffer, size);
    qv_WwiseObject object;
    Wwise::Wwise_GetPropertyList(text(itemID), object);
    out.write(object);
  });
}

// ---- Wwise: status exports -----------------------------------------------------------------------

int py_Wwise_GetProperty(const char* itemID, const char* propertyName, char* valueOut, int size) {
  // status returns 1, not -1, on failure. value starts as a null void pointer, so it holds a
  // defined value before the operation fills it.
  return py_export::status([&] {
    const Buffer out(valueOut, size);
    varType value = static_cast<void*>(nullptr);
    // The empty language: no language option goes to Wwise.
    Wwise::Wwise_GetProperty(text(itemID), text(propertyName), value, std::string());
    // varType_to_json picks the JSON form from what value holds. The write runs only after the
    // operation returned without throwing.
    out.write(python_utility::varType_to_json(value));
  });
}

int py_Wwise_SetProperty(const char* itemID, const char* propertyName, const char* value) {
  return py_export::status([&] {
    // A value text that reads as no value is no failure here: Wwise is sent false.
    varType typed = python_utility::jsonStr_to_verType(text(value));
    // The value text was converted on the line above, before the item and property texts are
    // copied. The typed value is then moved into the call.
    Wwise::Wwise_SetProperty(text(itemID), text(propertyName), std::move(typed));
  });
}

int py_Wwise_SearchSoundItemFromName(const char* parentID, const char* name, bool isPartialMatch, char* buffer,
                                     int size) {
  // isPartialMatch goes through as given. Found sounds are written as one JSON array only after
  // the search returned without throwing.
  return py_export::status([&] {
    const Buffer out(buffer, size);
    WwiseObjects sounds;
    Wwise::Wwise_SearchSoundItemFromName(text(parentID), text(name), isPartialMatch, sounds);
    out.write(sounds);
  });
}

// isRecursive goes through as given. The children list is written only when the operation returns
// without throwing.
int py_Wwise_GetChildrenList(const char* itemID, bool isRecursive, char* buffer, int size) {
  return py_export::status([&] {
    const Buffer out(buffer, size);
    WwiseObjects children;
    Wwise::Wwise_GetChildrenList(text(itemID), isRecursive, children);
    out.write(children);
  });
}

// There is no buffer here; the total goes through totalVolumeOut. The pointer is taken first, so a
// null one returns 1 before the options text is parsed.
int py_Wwise_GetTotalVolume(const char* itemID, const char* language, const char* options, double* totalVolumeOut) {
  return py_export::status([&] {
    double& total = result(totalVolumeOut);
    auto [busExclude, actorExclude, busAdditions] = options_of(options);
    Wwise::Wwise_GetTotalVolume(text(itemID), text(language), busExclude, actorExclude, busAdditions, total);
  });
}

// type is passed as the raw int; the py_Wwise_ContainerType_* exports below give Python the
// numbers to use.
int py_Wwise_CreateContainer(const char* parentItemID, int type, const char* name, char* buffer, int size) {
  return py_export::status([&] {
    const Buffer out(buffer, size);
    // A null shared pointer from the operation makes deref throw, so the export returns 1 and the
    // buffer stays as it was.
    out.write(deref(Wwise::Wwise_CreateContainer(text(parentItemID), type, text(name))));
  });
}

// ---- Wwise: container type codes -------------------------------------------------------------

int py_Wwise_ContainerType_Random() { return static_cast<int>(Wwise::Wwise_ContainerType::Random); }
// Each code is the enum's underlying int, so Python can pass these numbers back as
// CreateContainer's type.
int py_Wwise_ContainerType_Sequence() { return static_cast<int>(Wwise::Wwise_ContainerType::Sequence); }
int py_Wwise_ContainerType_Switch() { return static_cast<int>(Wwise::Wwise_ContainerType::Switch); }
int py_Wwise_ContainerType_Blend() { return static_cast<int>(Wwise::Wwise_ContainerType::Blend); }

// ---- Wwise: object and list texts -------------------------------------------------------------

void py_Wwise_CreateSoundSFX(const char* parentItemID, const char* sourcePath, const char* itemName,
                             const char* subFolder, char* buffer, int size) {
  // The caller gets no status. On failure the buffer is left as it was, beside any code the
  // operation stored itself.
  write_result(buffer, size, [&] {
    return Wwise::Wwise_CreateSoundSFX(text(parentItemID), text(sourcePath), text(itemName), text(subFolder));
  });
}

void py_Wwise_CreateSoundVoice(const char* parentItemID, const char* sourcePath, const char* itemName,
                               const char* language, const char* subFolder, char* buffer, int size) {
  write_result(buffer, size, [&] {
    return Wwise::Wwise_CreateSoundVoice(text(parentItemID), text(sourcePath), text(itemName), text(language),
                                         text(subFolder));
  });
}

// Both buffers are checked before the state set is fetched.
void py_Wwise_GetStateSet(const char* stateGroupName, bool ignoreNone, char* stateGroupOut, int stateGroupSize,
                          char* stateListOut, int stateListSize) {
  py_export::no_result([&] {
    const Buffer groupOut(stateGroupOut, stateGroupSize);
    const Buffer listOut(stateListOut, stateListSize);
    // Both halves of the pair are dereferenced before either buffer is written, so a null group or
    // a null list leaves both buffers untouched.
    const Wwise::StateSet set = Wwise::Wwise_GetStateSet(text(stateGroupName), ignoreNone);
    const qv_WwiseObject& group = deref(set.first);
    const WwiseObjects& states = deref(set.second);
    groupOut.write(group);
    listOut.write(states);
  });
}

void py_Wwise_GetStateModificationFromFile(const char* itemID, const char* workUnitFilePath,
                                           const char* targetStateGroup, const char* targetPropertyList, char* buffer,
                                           int size) {
  // Both lists are parsed before the item ID and path are copied. They are then moved into the
  // call, since nothing here uses them afterwards.
  py_export::no_result([&] {
    const Buffer out(buffer, size);
    Texts groups = text_list(targetStateGroup);
    Texts properties = text_list(targetPropertyList);
    out.write(deref(Wwise::Wwise_GetStateModificationFromFile(text(itemID), text(workUnitFilePath), std::move(groups),
                                                              std::move(properties))));
  });
}

void py_Wwise_GetStateModification(const char* itemID, const char* targetStateGroup, const char* targetPropertyList,
                                   char* buffer, int size) {
  // This follows the same order as the file-based variant above, without the work unit path.
  py_export::no_result([&] {
    const Buffer out(buffer, size);
    Texts groups = text_list(targetStateGroup);
    Texts properties = text_list(targetPropertyList);
    out.write(deref(Wwise::Wwise_GetStateModification(text(itemID), std::move(groups), std::move(properties))));
  });
}

void py_Wwise_CreateWorkUnit(const char* parentItemID, const char* name, char* buffer, int size) {
  write_result(buffer, size, [&] { return Wwise::Wwise_CreateWorkUnit(text(parentItemID), text(name)); });
}

void py_Wwise_CreateVirtualFolder(const char* parentItemID, const char* name, char* buffer, int size) {
  write_result(buffer, size, [&] { return Wwise::Wwise_CreateVirtualFolder(text(parentItemID), text(name)); });
}

void py_Wwise_CreateActorMixer(const char* parentItemID, const char* name, char* buffer, int size) {
  write_result(buffer, size, [&] { return Wwise::Wwise_CreateActorMixer(text(parentItemID), text(name)); });
}

void py_Wwise_CreateEvent(const char* parentItemID, const char* name, int actionType, const char* targetItemID,
                          char* buffer, int size) {
  // actionType is passed as the raw int Python gives. The created event comes back behind a shared
  // pointer and goes through deref.
  write_result(buffer, size, [&] {
    return Wwise::Wwise_CreateEvent(text(parentItemID), text(name), actionType, text(targetItemID));
  });
}

void py_Wwise_AddActionToEvent(const char* eventItemID, int actionType, const char* targetItemID, char* buffer,
                               int size) {
  write_result(buffer, size,
               [&] { return Wwise::Wwise_AddActionToEvent(text(eventItemID), actionType, text(targetItemID)); });
}

void py_Wwise_CreateObject(const char* parentItemID, const char* name, const char* type, char* buffer, int size) {
  write_result(buffer, size, [&] { return Wwise::Wwise_CreateObject(text(parentItemID), text(name), text(type)); });
}

// ---- Wwise: no output ---------------------------------------------------------------------------

void py_Wwise_ImportAudioFile(const char* itemID, const char* sourcePath, const char* language, const char* subFolder) {
  // Unlike the other exports without a result, a failure here leaves a code in the bridge. Python
  // can then read why the import failed even though nothing is returned.
  py_export::storing_code(
      [&] { Wwise::Wwise_ImportAudioFile(text(itemID), text(sourcePath), text(language), text(subFolder)); });
}

void py_Wwise_AssignToSwitch(const char* assignedItemID, const char* switchOrStateID, bool isDefault) {
  // A null ID or a throwing operation ends silently. Python gets no sign of failure from this
  // export beyond what the operation stored itself.
  py_export::no_result([&] { Wwise::Wwise_AssignToSwitch(text(assignedItemID), text(switchOrStateID), isDefault); });
}

void py_Wwise_DeleteObject(const char* itemID) {
  py_export::no_result([&] { Wwise::Wwise_DeleteObject(text(itemID)); });
}

void py_Wwise_SetReference(const char* itemID, const char* propertyName, const char* refItemID) {
  py_export::no_result([&] { Wwise::Wwise_SetReference(text(itemID), text(propertyName), text(refItemID)); });
}

bool py_Wwise_ExistsObject(const char* itemPath) {
  // false serves both as "does not exist" and as any failure, a null itemPath included.
  return py_export::answer(false, [&] { return Wwise::Wwise_ExistsObject(text(itemPath)); });
}

// ---- GAINSMITH ------------------------------------------------------------------------------------

int py_GAINSMITH_SetVolumeForMediaItem(MediaItem* item, const char* loudnessTable, int volumeType,
                                       double additionalVolume) {
  // The operation's int is returned as it stands. 1 stands for any throw before or inside it, such
  // as a loudness table that does not parse.
  return py_export::answer(1, [&] {
    auto table = loudness_table(loudnessTable);
    return GAINSMITH::GAINSMITH_SetVolumeForMediaItem(item, table, volume_type(volumeType), additionalVolume);
  });
}

int py_GAINSMITH_SetVolumeForMediaId(ReaProject* proj, int itemID, const char* loudnessTable, int volumeType,
                                     double additionalVolume) {
  return py_export::answer(1, [&] {
    auto table = loudness_table(loudnessTable);
    return GAINSMITH::GAINSMITH_SetVolumeForMediaId(proj, itemID, table, volume_type(volumeType), additionalVolume);
  });
}

int py_GAINSMITH_SetVolumeForSelectedMediaId(ReaProject* proj, int selectedItemID, const char* loudnessTable,
                                             int volumeType, double additionalVolume) {
  return py_export::answer(1, [&] {
    auto table = loudness_table(loudnessTable);
    return GAINSMITH::GAINSMITH_SetVolumeForSelectedMediaId(proj, selectedItemID, table, volume_type(volumeType),
                                                            additionalVolume);
  });
}

int py_GAINSMITH_SetVolumeForMediaItemList(const char* itemList, const char* loudnessTable, int volumeType,
                                           const char* additionalVolumeList) {
  return py_export::answer(1, [&] {
    // itemList is read as an array of MediaItem pointers. All three JSON texts are parsed, in
    // parameter order, before the operation runs.
    auto items = json_utility::get_array<MediaItem*>(parse(itemList));
    auto table = loudness_table(loudnessTable);
    // Each element becomes one MiddlewareInfo giving that item's additional volume.
    auto additional = python_utility::json_to_qvListArray<qv_object::MiddlewareInfo>(parse(additionalVolumeList));
    return GAINSMITH::GAINSMITH_SetVolumeForMediaItemList(items, table, volume_type(volumeType), additional);
  });
}

// ---- CHAINSCOPE ------------------------------------------------------------------------------------

int py_CHAINSCOPE_Wwise_GetVolumeForMediaItem(MediaItem* item, const char* language, const char* parentID,
                                              const char* options, char* middlewareInfoOut, int size) {
  // The lambda puts item in front of the six values chainscope_scan supplies: language, parentID,
  // the three option lists and info. It forwards them unchanged.
  return chainscope_scan(language, parentID, options, middlewareInfoOut, size, [&](auto&&... args) {
    return CHAINSCOPE::CHAINSCOPE_Wwise_GetVolumeForMediaItem(item, std::forward<decltype(args)>(args)...);
  });
}

int py_CHAINSCOPE_Wwise_GetVolumeForMediaId(ReaProject* proj, int itemID, const char* language, const char* parentID,
                                            const char* options, char* middlewareInfoOut, int size) {
  // The same as above, with the project and item number in front.
  return chainscope_scan(language, parentID, options, middlewareInfoOut, size, [&](auto&&... args) {
    return CHAINSCOPE::CHAINSCOPE_Wwise_GetVolumeForMediaId(proj, itemID, std::forward<decltype(args)>(args)...);
  });
}

int py_CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId(ReaProject* proj, int selectedItemID, const char* language,
                                                    const char* parentID, const char* options, char* middlewareInfoOut,
                                                    int size) {
  // Here selectedItemID picks the item among the project's selected ones, and is passed on as
  // given.
  return chainscope_scan(language, parentID, options, middlewareInfoOut, size, [&](auto&&... args) {
    return CHAINSCOPE::CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId(proj, selectedItemID,
                                                                    std::forward<decltype(args)>(args)...);
  });
}

int py_CHAINSCOPE_Wwise_GetVolumeForMediaItemList(const char* itemList, const char* language, const char* parentID,
                                                  const char* options, char* middlewareInfoListOut, int size) {
  // Not built on chainscope_scan because the result is a list and the items come from a JSON
  // array. The status is still returned, and the list is written whatever it is.
  return py_export::answer(1, [&] {
    const Buffer out(middlewareInfoListOut, size);
    auto items = json_utility::get_array<MediaItem*>(parse(itemList));
    auto [busExclude, actorExclude, busAdditions] = options_of(options);
    std::vector<qv_object::MiddlewareInfo> infos;
    const int status = CHAINSCOPE::CHAINSCOPE_Wwise_GetVolumeForMediaItemList(
        items, text(language), text(parentID), busExclude, actorExclude, busAdditions, infos);
    out.write(infos);
    return status;
  });
}

// ---- Excel ----------------------------------------------------------------------------------------

ExcelDocument* py_Excel_OpenFile(const char* filePath) {
  // The explicit template argument is needed because nullptr alone would make R std::nullptr_t,
  // and the body's ExcelDocument* could not convert to it. Any throw, a null filePath included,
  // returns nullptr.
  return py_export::answer<ExcelDocument*>(nullptr, [&] { return Excel::Excel_OpenFile(text(filePath)); });
}

void py_Excel_CloseFile(ExcelDocument* document) {
  // The document pointer is passed as it is; only exceptions from the close are caught.
  py_export::no_result([&] { Excel::Excel_CloseFile(document); });
}

ExcelSheet* py_Excel_OpenWorksheet(ExcelDocument* document, const char* sheetName) {
  // As with OpenFile, nullptr is the only failure sign Python gets.
  return py_export::answer<ExcelSheet*>(nullptr, [&] { return Excel::Excel_OpenWorksheet(document, text(sheetName)); });
}

void py_Excel_GetCellValue(ExcelSheet* worksheet, const char* cell, char* buffer, int size) {
  py_export::no_result([&] {
    const Buffer out(buffer, size);
    // write_text copies the cell's text as it is, not as JSON. A value like 12 therefore arrives
    // as the two characters, without quotes.
    out.write_text(Excel::Excel_GetCellValue(worksheet, text(cell)));
  });
}

void py_Excel_GetCellValue_ByNumber(ExcelSheet* worksheet, int rowNumber, int columeNumber, char* buffer, int size) {
  py_export::no_result([&] {
    const Buffer out(buffer, size);
    // rowNumber and columeNumber go through unchanged. Their base and range are the Excel
    // operation's rule.
    out.write_text(Excel::Excel_GetCellValue_ByNumber(worksheet, rowNumber, columeNumber));
  });
}

ExcelSheet* py_Excel_OpenWorksheet_ByNumber(ExcelDocument* document, int sheetNumber) {
  return py_export::answer<ExcelSheet*>(nullptr,
                                        [&] { return Excel::Excel_OpenWorksheet_ByNumber(document, sheetNumber); });
}

void py_Excel_SetCellValue(ExcelSheet* worksheet, const char* cell, const char* value) {
  py_export::no_result([&] { Excel::Excel_SetCellValue(worksheet, text(cell), text(value)); });
}

void py_Excel_SetCellValue_ByNumber(ExcelSheet* worksheet, int rowNumber, int columeNumber, const char* value) {
  py_export::no_result([&] { Excel::Excel_SetCellValue_ByNumber(worksheet, rowNumber, columeNumber, text(value)); });
}

void py_Excel_SaveDocument(ExcelDocument* document, const char* newPath) {
  // A null newPath ends silently before the save is attempted.
  py_export::no_result([&] { Excel::Excel_SaveDocument(document, text(newPath)); });
}

ExcelDocument* py_Excel_CreateDocument(const char* newPath, bool isOverwrite) {
  // isOverwrite goes through as given. Any throw returns nullptr, so a refused overwrite and a
  // null path look the same to Python.
  return py_export::answer<ExcelDocument*>(nullptr,
                                           [&] { return Excel::Excel_CreateDocument(text(newPath), isOverwrite); });
}

ExcelSheet* py_Excel_AddWorksheet(ExcelDocument* document, const char* worksheetName) {
  return py_export::answer<ExcelSheet*>(nullptr,
                                        [&] { return Excel::Excel_AddWorksheet(document, text(worksheetName)); });
}

void py_Excel_RenameWorksheet(ExcelSheet* worksheet, const char* worksheetName) {
  py_export::no_result([&] { Excel::Excel_RenameWorksheet(worksheet, text(worksheetName)); });
}

void py_Excel_DeleteWorksheet(ExcelSheet* worksheet) {
  py_export::no_result([&] { Excel::Excel_DeleteWorksheet(worksheet); });
}

void py_Excel_GetWorksheetList(ExcelDocument* document, const char* searchStr, bool isRegex, const char* exclusionList,
                               char* buffer, int size) {
  py_export::no_result([&] {
    const Buffer out(buffer, size);
    Texts exclusions = text_list(exclusionList);
    // Exclusions are parsed before searchStr is copied. A null result list leaves the buffer
    // untouched, because deref throws before write.
    out.write(deref(Excel::Excel_GetWorksheetList(document, text(searchStr), isRegex, std::move(exclusions))));
  });
}

void py_Excel_SearchCellsInWorksheet(ExcelSheet* worksheet, const char* searchStr, const char* range, bool isRegex,
                                     char* buffer, int size) {
  // range is copied as text and handed over as given; the matches come back behind a shared
  // pointer.
  write_result(buffer, size,
               [&] { return Excel::Excel_SearchCellsInWorksheet(worksheet, text(searchStr), text(range), isRegex); });
}

void py_Excel_SearchCellsInAllWorksheets(ExcelDocument* document, const char* searchStr, const char* range,
                                         bool isRegex, char* buffer, int size) {
  write_result(buffer, size, [&] {
    return Excel::Excel_SearchCellsInAllWorksheets(document, text(searchStr), text(range), isRegex);
  });
}

void py_Excel_SearchRowsInWorksheet(ExcelSheet* worksheet, const char* searchStr, const char* targetCulume,
                                    const char* range, bool isRegex, char* buffer, int size) {
  write_result(buffer, size, [&] {
    // targetCulume and range are copied in parameter order after searchStr.
    return Excel::Excel_SearchRowsInWorksheet(worksheet, text(searchStr), text(targetCulume), text(range), isRegex);
  });
}

void py_Excel_SearchRowsInAllWorksheets(ExcelDocument* document, const char* searchStr, const char* targetCulume,
                                        const char* range, bool isRegex, char* buffer, int size) {
  write_result(buffer, size, [&] {
    return Excel::Excel_SearchRowsInAllWorksheets(document, text(searchStr), text(targetCulume), text(range), isRegex);
  });
}

// ---- render ---------------------------------------------------------------------------------------

void py_RenderToAudioFile(ReaProject* proj, const char* options, char* primaryFileListOut, int primarySize,
                          char* secondaryFileListOut, int secondarySize) {
  // Both buffers are checked before the options are parsed, so a null buffer never starts a
  // render.
  py_export::no_result([&] {
    const Buffer primaryOut(primaryFileListOut, primarySize);
    const Buffer secondaryOut(secondaryFileListOut, secondarySize);
    // A text that does not parse throws here, before proj is touched.
    qv_object::RenderingOptions settings(parse(options));
    render::RenderedFileLists files = render::RenderToAudioFile(proj, settings);
    primaryOut.write(python_utility::array_to_typeJson(std::move(files.primary)));
    // If the primary text was copied and this write throws, the primary buffer keeps its text.
    // Each list is moved because files is not used again.
    secondaryOut.write(python_utility::array_to_typeJson(std::move(files.secondary)));
  });
}

void py_GetRenderSetting(ReaProject* proj, char* buffer, int size) {
  // A null pointer from the operation leaves the buffer as it was.
  write_result(buffer, size, [&] { return render::GetRenderSetting(proj); });
}

void py_GetRenderSettingFromProject(const char* projectPath, char* buffer, int size) {
  write_result(buffer, size, [&] { return render::GetRenderSettingFromProject(text(projectPath)); });
}

void py_SetRenderSetting(ReaProject* proj, const char* options) {
  py_export::no_result([&] {
    // The settings are built in full before SetRenderSetting runs, so a text that fails to parse
    // or convert changes no setting.
    qv_object::RenderingOptions settings(parse(options));
    render::SetRenderSetting(proj, settings);
  });
}

// ---- outside the catalogue ------------------------------------------------------------------------

void py_get_stream(void* handle, char* buffer, int size) {
  // Outside the catalogue, so kCatalogueExports does not list it. handle is passed as given, and
  // the stream is copied as plain text.
  py_export::no_result([&] {
    const Buffer out(buffer, size);
    out.write_text(python_utility::get_stream(handle));
  });
}

}  // extern "C"
