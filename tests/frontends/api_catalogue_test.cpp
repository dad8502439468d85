/*
 * Tests the table of published API functions and how it is registered with the host.
 * api_catalogue::rows must match kCatalogue row by row. def_init turns each row into an api_define
 * record holding six keys: three register keys and the same three prefixed with "-".
 * ReaperPluginEntry registers every record under its three register keys in the fern_sim host
 * simulation. Every definition is compared byte for byte as four NUL-terminated texts padded with
 * zeros to 1024 bytes. Tests that call def_init themselves delete its records and clear the global
 * api_define_list, so no records are left for the next test.
 */
#include "frontends/api_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testing/commands/command_stand_ins.h"
#include "testing/companion/companion_home.h"
#include "frontends/reaper_KORVANE_FERN.h"
#include "testing/host/host_sim.h"

namespace {

// The five texts of a catalogue row; whether the row may be called from the host is checked
// separately against kHostCallable.
struct Expected {
  const char* name;
  const char* return_type;
  const char* param_types;
  const char* param_names;
  const char* help;
};

// The published catalogue as the host must list it, in catalogue order.
const Expected kCatalogue[] = {
    {"QV_Wwise_Connect", "bool", "const char*,int,int*", "address,port,timeoutMsInOptional", "Connect to wwise project"},
    {"QV_Wwise_Disconnect", "void", "", "", "Disconnect to wwise project"},
    {"QV_Wwise_GetProjectName", "void", "char*,int", "projNameOut,projNameOut_sz", "Get wwise project name"},
    {"QV_Wwise_SetProperty", "void", "const char*,const char*,any*", "itemID,propertyName,value", "Set Wwise object property"},
    {"QV_Wwise_SetName", "void", "const char*,const char*", "itemID,name", "Set Wwise object name"},
    {"QV_Wwise_MoveObject", "void", "const char*,const char*", "itemID,destinationID", "Move Wwise object with itemID under an object with destinationID"},
    {"QV_Wwise_GetProperty", "AnyType*", "const char*,const char*", "itemID,propertyName", "Get Wwise object property"},
    {"QV_Wwise_SearchSoundItemFromName", "WwiseObjectArray*", "const char*,const char*,bool", "parentID,name,isPartialMatch", "Search Wwise sound items from name"},
    {"QV_Wwise_GetChildrenList", "WwiseObjectArray*", "const char*,bool", "itemID,isRecursive", "Get Wwise objects which are children of specified object"},
    {"QV_Wwise_GetTotalVolume", "void", "const char*,const char*,object*,double*", "itemID,language,options,totalVolumeOut", "Get total volume of Wwise object"},
    {"QV_Wwise_GetSelectedObjectList", "WwiseObjectArray objectList, Int numObjects*", "", "", "Get selected Wwise objects"},
    {"QV_Wwise_GetAllActorAncestorList", "WwiseObjectArray*", "const char*,stringArry*", "itemID,excludeList", "Get all ancestors of a specified Wwise object"},
    {"QV_Wwise_GetAllBusAncestorList", "void", "const char*,stringArry*,WwiseObjectArray*,int*", "itemID,excludeList,busListOut,masterCountOut", "Get all buses and their ancestors set on a specified Wwise object"},
    {"QV_Wwise_GetUserAuxSend", "void", "const char*,WwiseObjectArray*,int*", "itemID,auxListOut,numSendsOut", "Gets the send set on the specified Wwise object"},
    {"QV_Wwise_GetSwitchSet", "void", "const char*,WwiseObject*,WwiseObjectArray*,int*", "switchGroupName,switchGroupOut,switchListOut,switchCountOut", "Get information about a switch group and its included switches"},
    {"QV_Wwise_GetPropertyList", "WwiseObject*", "const char*", "itemID", "Get a list of properties set on a specified Wwise object"},
    {"QV_Wwise_CreateContainer", "WwiseObject*", "const char*,int,const char*", "parentItemID,type,name", "Creates a container directly under the specified Wwise object"},
    {"QV_Wwise_ContainerType_Random", "int", "", "", "return 0"},
    {"QV_Wwise_ContainerType_Sequence", "int", "", "", "return 1"},
    {"QV_Wwise_ContainerType_Switch", "int", "", "", "return 2"},
    {"QV_Wwise_ContainerType_Blend", "int", "", "", "return 3"},
    {"QV_Wwise_CreateSoundSFX", "WwiseObject*", "const char*,const char*,const char*,const char*", "parentItemID,sourcePath,itemName,subFolder", "Create a Sound SFX object"},
    {"QV_Wwise_CreateSoundVoice", "WwiseObject*", "const char*,const char*,const char*,const char*,const char*", "parentItemID,sourcePath,itemName,launguage,subFolder", "Create a Sound Voice object"},
    {"QV_Wwise_ImportAudioFile", "void", "const char*,const char*,const char*,const char*", "itemID,sourcePath,launguage,subFolder", "Import audio file to Sound object"},
    {"QV_Wwise_GetStateSet", "void", "const char*,bool,WwiseObject*,WwiseObjectArray*", "stateGroupName,ignoreNone,stateGroupOut,stateListOut", "Get information about a state group and its included states"},
    {"QV_Wwise_GetStateModificationFromFile", "WwiseStateModificationArray*", "const char*,const char*,StringArray*,StringArray*", "itemID,whorkUnitFilePath,targetStateGroup,targetPropertyList", "Get state modification of property from workunit file"},
    {"QV_Wwise_GetStateModification", "WwiseStateModificationArray*", "const char*,StringArray*,StringArray*", "itemID,targetStateGroup,targetPropertyList", "Get state modification of property"},
    {"QV_Wwise_AssignToSwitch", "void", "const char*,const char*,bool", "assignedItemID,switchOrStateID,isDefault", "Assign object to switch of parent switch containr"},
    {"QV_Wwise_CreateWorkUnit", "WwiseObject*", "const char*,const char*", "parentItemID,name", "Create a WorkUnit"},
    {"QV_Wwise_CreateVirtualFolder", "WwiseObject*", "const char*,const char*", "parentItemID,name", "Create a Virtual Folder"},
    {"QV_Wwise_CreateActorMixer", "WwiseObject*", "const char*,const char*", "parentItemID,name", "Create an Actor-Mixer"},
    {"QV_Wwise_CreateEvent", "WwiseObject*", "const char*,const char*,int,const char*", "parentItemID,name,actionType,targetItemID", "Create an Event"},
    {"QV_Wwise_AddActionToEvent", "WwiseObject*", "const char*,int,const char*", "eventItemID,actionType,targetItemID", "Create a Wwise action in a Wwise event"},
    {"QV_Wwise_CreateObject", "WwiseObject*", "const char*,const char*,const char*", "parentItemID,name,type", "Create an any type of Wwise objet"},
    {"QV_Wwise_DeleteObject", "void", "const char*", "itemID", "Delete a Wwise object"},
    {"QV_Wwise_SetReference", "void", "const char*,const char*,const char*", "itemID,propertyName,refItemID", "Set property of reference value"},
    {"QV_Wwise_ExistsObject", "bool", "const char*", "itemPath", "Check if Wwise object exists"},
    {"QV_GAINSMITH_SetVolumeForMediaItem", "void", "MediaItem*,LoudnessTable*,int,double", "item,loudnessTable,volumeType,additionalVolume", "Set volume of mediaItem according to loudnessTable"},
    {"QV_GAINSMITH_SetVolumeForMediaId", "void", "ReaProject*,int,LoudnessTable*,int,double", "proj,itemID,loudnessTable,volumeType,additionalVolume", "Set volume of mediaItem specified by itemID according to loudnessTable"},
    {"QV_GAINSMITH_SetVolumeForSelectedMediaId", "void", "ReaProject*,int,LoudnessTable*,int,double", "proj,selectedItemID,loudnessTable,volumeType,additionalVolume", "Set volume of selected mediaItem specified by selectedItemID according to loudnessTable"},
    {"QV_GAINSMITH_SetVolumeForMediaItemList", "void", "MediaItemArray*,LoudnessTable*,int,object*", "itemList,loudnessTable,volumeType,additionalVolumeList", "Set volume of mediaItems in list according to loudnessTable"},
    {"QV_CHAINSCOPE_Wwise_GetVolumeForMediaItem", "void", "MediaItem*,const char*,const char*,object*,MiddlewareInfo*", "item,language,parentID,options,middlewareInfoOut", "Get Wwise object's total volume related to mediaItem"},
    {"QV_CHAINSCOPE_Wwise_GetVolumeForMediaId", "void", "ReaProject*,int,const char*,const char*,object*,MiddlewareInfo*", "proj,itemID,language,parentID,options,middlewareInfoOut", "Get Wwise object's total volume related to mediaItem specified by itemID "},
    {"QV_CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId", "void", "ReaProject*,int,const char*,const char*,object*,MiddlewareInfo*", "proj,selectedItemID,language,parentID,options,middlewareInfoOut", "Get Wwise object's total volume related to mediaItem specified by selectedItemID"},
    {"QV_CHAINSCOPE_Wwise_GetVolumeForMediaItemList", "void", "MediaItemArray*,const char*,const char*,object*,MiddlewareInfoArray*", "itemList,language,parentID,options,middlewareInfoListOut", "Get Wwise objects's total volume related to mediaItems in list"},
    {"QV_Excel_OpenFile", "ExcelDocument*", "const char*", "filePath", "Open Excel file"},
    {"QV_Excel_CloseFile", "void", "ExcelDocument*", "document", "Close Excel file (Be sure to close the file opened with Excel_OpenFile)"},
    {"QV_Excel_OpenWorksheet", "ExcelSheet*", "ExcelDocument*,const char*", "document,sheetName", "Open worksheet by name"},
    {"QV_Excel_GetCellValue", "const char*", "ExcelSheet*,const char*", "worksheet,cell", "Get value from cell(cell address)"},
    {"QV_Excel_GetCellValue_ByNumber", "const char*", "ExcelSheet*,int,int", "worksheet,rowNumber,columeNumber", "Get value from cell(row and colume)"},
    {"QV_Excel_OpenWorksheet_ByNumber", "ExcelSheet*", "ExcelDocument*,int", "document,sheetNumber", "Open worksheet by sheet number"},
    {"QV_Excel_SetCellValue", "void", "ExcelSheet*,const char*,const char*", "worksheet,cell,value", "Set value to cell(cell address)"},
    {"QV_Excel_SetCellValue_ByNumber", "void", "ExcelSheet*,int,int,const char*", "worksheet,rowNumber,columeNumber,value", "Set value to cell(row and colume)"},
    {"QV_Excel_SaveDocument", "void", "ExcelDocument*,const char*", "document,newPath", "Save Excel file(Changes will not take effect unless you save)"},
    {"QV_Excel_CreateDocument", "ExcelDocument*", "const char*,bool", "newPath,isOverwrite", "Create Excel document"},
    {"QV_Excel_AddWorksheet", "ExcelSheet*", "ExcelDocument*,const char*", "document,worksheetName", "Add new worksheet"},
    {"QV_Excel_RenameWorksheet", "void", "ExcelSheet*,const char*", "worksheet,worksheetName", "Change worksheet's name"},
    {"QV_Excel_DeleteWorksheet", "void", "ExcelSheet*", "worksheet", "Delete worksheet"},
    {"QV_Excel_GetWorksheetList", "ExcelSheetInfoArray*", "ExcelDocument*,const char*,bool,StringArray*", "document,searchStr,isRegex,exclusionList", "Get a list of worksheets that match your criteria"},
    {"QV_Excel_SearchCellsInWorksheet", "ExcelSheetInfo*", "ExcelSheet*,const char*,const char*,bool", "worksheet,searchStr,range,isRegex", "Search cells that match conditions in worksheet"},
    {"QV_Excel_SearchCellsInAllWorksheets", "ExcelSheetInfo*", "ExcelDocument*,const char*,const char*,bool", "document,searchStr,range,isRegex", "Search cells that match conditions in all worksheets"},
    {"QV_Excel_SearchRowsInWorksheet", "ExcelSheetInfo*", "ExcelSheet*,const char*,const char*,const char*,bool", "worksheet,searchStr,targetCulume,range,isRegex", "Search rows that match conditions in worksheet"},
    {"QV_Excel_SearchRowsInAllWorksheets", "ExcelSheetInfo*", "ExcelDocument*,const char*,const char*,const char*,bool", "document,searchStr,targetCulume,range,isRegex", "Search rows that match conditions in all worksheets"},
    {"QV_RenderToAudioFile", "void", "ReaProject*,RenderingOptions*,StringArray*,StringArray*", "proj,options,primaryFileListOut,secondaryFileListOut", "Render to audio file"},
    {"QV_GetRenderSetting", "RenderingOptions*", "ReaProject*", "proj", "Get rendering settings"},
    {"QV_GetRenderSettingFromProject", "RenderingOptions*", "const char*", "projectPath", "Get rendering settings from project file"},
    {"QV_SetRenderSetting", "void", "ReaProject*,RenderingOptions*", "proj,options", "Set rendering settings"},
};
// Counted from the array, so it can be checked both against api_catalogue::row_count and against
// the literal 67.
constexpr int kRows = static_cast<int>(sizeof(kCatalogue) / sizeof(kCatalogue[0]));

// The only rows whose host_callable flag must be set; every other row registers the shared
// placeholder instead of its own functions.
const std::set<std::string> kHostCallable = {"QV_Wwise_Connect", "QV_Wwise_Disconnect", "QV_Wwise_GetProjectName",
                                             "QV_Wwise_SetName", "QV_Wwise_MoveObject"};

// The definition text the host must find: the four texts, each followed by a NUL, then zeros
// to the end of the 1024-byte buffer.
std::string definition_of(const Expected& e) {
  // Example: a row with return text "int", empty parameter types and names, and help "return 0"
  // gives "int\0\0\0return 0\0", 15 bytes, followed by 1009 zeros.
  std::string d;
  for (const char* text : {e.return_type, e.param_types, e.param_names, e.help}) {
    d += text;
    d += '\0';
  }
  // Padding to the full buffer makes the comparison cover the trailing zeros too, not only the
  // four texts.
  d.resize(1024, '\0');
  return d;
}

// Bytes the definition really takes: up to and including the NUL after the help text.
size_t used_bytes(const std::string& definition) {
  size_t at = 0;
  // Each pass moves past the next NUL. In the 15-byte example, the position moves to 4, then 5,
  // then 6, then 15, which is the count returned.
  for (int field = 0; field < 4; ++field) at = definition.find('\0', at) + 1;
  return at;
}

class Catalogue : public ::testing::Test {
 protected:
  // Each test starts from a reset simulation, an empty companion home, and command answers for the
  // "en_US" locale.
  void SetUp() override {
    fern_sim_reset();
    fern_test::empty_home();
    commands_.answer_defaults("en_US");
  }
  void TearDown() override {
    // The entry point is called with null arguments and the simulation is reset, so registrations
    // from one test never reach the next.
    ReaperPluginEntry(nullptr, nullptr);
    fern_sim_reset();
  }
  fern_test::CommandStandIns commands_;
};

TEST(CatalogueTable, ListsTheSixtySevenPublishedFunctionsInOrderWithTheirTexts) {
  // Both the table's own count and the expected list must be exactly 67 rows before they are
  // compared row by row.
  ASSERT_EQ(api_catalogue::row_count, kRows);
  ASSERT_EQ(kRows, 67);
  for (int i = 0; i < kRows; ++i) {
    const api_catalogue::Row& row = api_catalogue::rows[i];
    const Expected& e = kCatalogue[i];
    SCOPED_TRACE(e.name);
    EXPECT_STREQ(row.name, e.name);
    EXPECT_STREQ(row.return_type, e.return_type);
    EXPECT_STREQ(row.param_types, e.param_types);
    EXPECT_STREQ(row.param_names, e.param_names);
    EXPECT_STREQ(row.help, e.help);
    // The flag must be set exactly for the names in kHostCallable and clear for all the others.
    EXPECT_EQ(row.host_callable, kHostCallable.count(e.name) == 1);
  }
}

TEST(CatalogueTable, NamesAreDistinctSoEveryKeyIsToo) {
  std::set<std::string> names;
  for (const api_catalogue::Row& row : api_catalogue::rows) names.insert(row.name);
  // If the names were not distinct, the set would be smaller than kRows.
  EXPECT_EQ(names.size(), static_cast<size_t>(kRows));

  def_init();
  std::set<std::string> keys;
  for (const api_define* d : api_define_list) {
    // The six keys of a record are added as one initializer list; all 402 keys of the 67 records
    // must be distinct.
    keys.insert({d->key_api, d->key_apidef, d->key_apivararg, d->key_remove_api, d->key_remove_apidef,
                 d->key_remove_apivararg});
  }
  EXPECT_EQ(keys.size(), 6u * kRows);
  for (api_define* d : api_define_list) delete d;
  api_define_list.clear();
}

TEST(CatalogueTable, DefInitBuildsOneRecordPerRowWhateverTheListHeld) {
  api_define* stale = new api_define(nullptr, nullptr, [] { return std::string("void"); }, "", "", "stale", "API_QV_S",
                                     "APIdef_QV_S", "APIvararg_QV_S", "-API_QV_S", "-APIdef_QV_S", "-APIvararg_QV_S");
  // The list holds the same stale pointer three times; def_init must replace the list and not
  // append to it, so its size ends at exactly kRows.
  api_define_list.assign(3, stale);
  def_init();
  ASSERT_EQ(api_define_list.size(), static_cast<size_t>(kRows));
  EXPECT_EQ(api_define_list.front()->key_api, "API_QV_Wwise_Connect");
  EXPECT_EQ(api_define_list.back()->key_api, "API_QV_SetRenderSetting");
  for (int i = 0; i < kRows; ++i) {
    const api_define* d = api_define_list[static_cast<size_t>(i)];
    const std::string name = kCatalogue[i].name;
    SCOPED_TRACE(name);
    EXPECT_EQ(d->return_type(), kCatalogue[i].return_type);
    EXPECT_EQ(d->key_api, "API_" + name);
    EXPECT_EQ(d->key_apidef, "APIdef_" + name);
    EXPECT_EQ(d->key_apivararg, "APIvararg_" + name);
    EXPECT_EQ(d->key_remove_api, "-API_" + name);
    EXPECT_EQ(d->key_remove_apidef, "-APIdef_" + name);
    EXPECT_EQ(d->key_remove_apivararg, "-APIvararg_" + name);
  }
  for (api_define* d : api_define_list) delete d;
  api_define_list.clear();
  // The stale record is no longer in the list after def_init, so it is deleted on its own after
  // the new records.
  delete stale;
}

TEST_F(Catalogue, EveryEntryIsRegisteredUnderItsThreeKeysWithItsExactDefinition) {
  // The entry point must return 1 and make exactly three registrations per row, 201 in all.
  ASSERT_EQ(ReaperPluginEntry(nullptr, static_cast<reaper_plugin_info_t*>(fern_sim_plugin_info())), 1);
  ASSERT_EQ(fern_sim_register_count(), 3 * kRows);
  // The shared placeholder that every entry outside kHostCallable registers for both its function
  // key and its vararg key.
  void* const placeholder = reinterpret_cast<void*>(&__verarg_empty);
  for (int i = 0; i < kRows; ++i) {
    const Expected& e = kCatalogue[i];
    const std::string name = e.name;
    SCOPED_TRACE(name);
    // Registrations arrive in catalogue order, three per row: the function key, then the
    // definition key, then the vararg key.
    ASSERT_EQ(fern_sim_register_key(3 * i), "API_" + name);
    ASSERT_EQ(fern_sim_register_key(3 * i + 1), "APIdef_" + name);
    ASSERT_EQ(fern_sim_register_key(3 * i + 2), "APIvararg_" + name);
    const char* definition = static_cast<const char*>(fern_sim_register_value(3 * i + 1));
    ASSERT_NE(definition, nullptr);
    // Exactly 1024 bytes are read, so any byte after the help text's NUL that is not zero makes
    // the comparison fail.
    EXPECT_EQ(std::string(definition, 1024), definition_of(e));
    void* c_function = fern_sim_register_value(3 * i);
    void* vararg = fern_sim_register_value(3 * i + 2);
    ASSERT_NE(c_function, nullptr);
    ASSERT_NE(vararg, nullptr);
    if (kHostCallable.count(name) == 0) {
      EXPECT_EQ(c_function, placeholder);
      EXPECT_EQ(vararg, placeholder);
    }
    // The host's registry holds what was registered last under each key.
    EXPECT_EQ(fern_sim_registered(("APIdef_" + name).c_str()), definition);
  }
  // The registry holds exactly as many keys as registrations were made, so no key was registered
  // twice.
  EXPECT_EQ(fern_sim_registry_size(), 3 * kRows);
}

TEST(CatalogueTable, DefinitionsFitTheBufferWithTheLongestTaking214Bytes) {
  def_init();
  size_t longest = 0;
  std::string longest_key;
  for (api_define* d : api_define_list) {
    // set_str builds defstring, the buffer whose used length is measured next.
    d->set_str();
    const size_t used = used_bytes(std::string(d->defstring.data(), d->defstring.size()));
    if (used > longest) {
      longest = used;
      longest_key = d->key_api;
    }
  }
  // The longest row takes 5 bytes for its return text with its NUL, 64 for its parameter types, 64
  // for its parameter names and 81 for its help, 214 in all, well inside the 1024-byte buffer.
  EXPECT_EQ(longest, 214u);
  EXPECT_EQ(longest_key, "API_QV_CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId");
  for (api_define* d : api_define_list) delete d;
  api_define_list.clear();
}

}  // namespace
