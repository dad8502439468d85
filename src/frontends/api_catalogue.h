/*
 * Every fact about a published function sits in one row of the QV_API_CATALOGUE X-macro, and each
 * consumer expands that list with its own pair of row macros. Here the pair builds the constexpr
 * rows array, so the names, texts and host flag can be read without any registration running. In
 * api_catalogue.cpp, def_init expands the same list with macros that build api_define records. It
 * reserves row_count slots first. Because every consumer walks the one list, catalogue order is
 * the same everywhere, and a row added to the list reaches every consumer at once. The
 * static_assert below checks that the number of rows is still the one this header states.
 */
#pragma once
// The API catalogue: the 67 functions the library publishes, in catalogue order, each with
// its definition texts. This one table feeds the host registration (def_init), the Lua
// module's registration order and the tests.
//
// QV_API_CATALOGUE(HOST, SCRIPT) expands every row with one of two macros:
//   HOST(op, return type, parameter types, parameter names, help text)
//     the five Wwise functions the host calls directly: their C function is the operation
//     qv_api::Wwise::Wwise_<op> and their vararg form __vararg_<op>;
//   SCRIPT(op, return type, parameter types, parameter names, help text)
//     the 62 functions published for their definitions; scripts reach them through the Lua
//     binding QV_FERN::l_<op> and the Python export py_<op>.
// The published name is "QV_" followed by op.

#define QV_API_CATALOGUE(HOST, SCRIPT) \
  HOST(Wwise_Connect, "bool", "const char*,int,int*", "address,port,timeoutMsInOptional", "Connect to wwise project") \
  HOST(Wwise_Disconnect, "void", "", "", "Disconnect to wwise project") \
  HOST(Wwise_GetProjectName, "void", "char*,int", "projNameOut,projNameOut_sz", "Get wwise project name") \
  SCRIPT(Wwise_SetProperty, "void", "const char*,const char*,any*", "itemID,propertyName,value", "Set Wwise object property") \
  HOST(Wwise_SetName, "void", "const char*,const char*", "itemID,name", "Set Wwise object name") \
  HOST(Wwise_MoveObject, "void", "const char*,const char*", "itemID,destinationID", "Move Wwise object with itemID under an object with destinationID") \
  SCRIPT(Wwise_GetProperty, "AnyType*", "const char*,const char*", "itemID,propertyName", "Get Wwise object property") \
  SCRIPT(Wwise_SearchSoundItemFromName, "WwiseObjectArray*", "const char*,const char*,bool", "parentID,name,isPartialMatch", "Search Wwise sound items from name") \
  SCRIPT(Wwise_GetChildrenList, "WwiseObjectArray*", "const char*,bool", "itemID,isRecursive", "Get Wwise objects which are children of specified object") \
  SCRIPT(Wwise_GetTotalVolume, "void", "const char*,const char*,object*,double*", "itemID,language,options,totalVolumeOut", "Get total volume of Wwise object") \
  SCRIPT(Wwise_GetSelectedObjectList, "WwiseObjectArray objectList, Int numObjects*", "", "", "Get selected Wwise objects") \
  SCRIPT(Wwise_GetAllActorAncestorList, "WwiseObjectArray*", "const char*,stringArry*", "itemID,excludeList", "Get all ancestors of a specified Wwise object") \
  SCRIPT(Wwise_GetAllBusAncestorList, "void", "const char*,stringArry*,WwiseObjectArray*,int*", "itemID,excludeList,busListOut,masterCountOut", "Get all buses and their ancestors set on a specified Wwise object") \
  SCRIPT(Wwise_GetUserAuxSend, "void", "const char*,WwiseObjectArray*,int*", "itemID,auxListOut,numSendsOut", "Gets the send set on the specified Wwise object") \
  SCRIPT(Wwise_GetSwitchSet, "void", "const char*,WwiseObject*,WwiseObjectArray*,int*", "switchGroupName,switchGroupOut,switchListOut,switchCountOut", "Get information about a switch group and its included switches") \
  SCRIPT(Wwise_GetPropertyList, "WwiseObject*", "const char*", "itemID", "Get a list of properties set on a specified Wwise object") \
  SCRIPT(Wwise_CreateContainer, "WwiseObject*", "const char*,int,const char*", "parentItemID,type,name", "Creates a container directly under the specified Wwise object") \
  SCRIPT(Wwise_ContainerType_Random, "int", "", "", "return 0") \
  SCRIPT(Wwise_ContainerType_Sequence, "int", "", "", "return 1") \
  SCRIPT(Wwise_ContainerType_Switch, "int", "", "", "return 2") \
  SCRIPT(Wwise_ContainerType_Blend, "int", "", "", "return 3") \
  SCRIPT(Wwise_CreateSoundSFX, "WwiseObject*", "const char*,const char*,const char*,const char*", "parentItemID,sourcePath,itemName,subFolder", "Create a Sound SFX object") \
  SCRIPT(Wwise_CreateSoundVoice, "WwiseObject*", "const char*,const char*,const char*,const char*,const char*", "parentItemID,sourcePath,itemName,launguage,subFolder", "Create a Sound Voice object") \
  SCRIPT(Wwise_ImportAudioFile, "void", "const char*,const char*,const char*,const char*", "itemID,sourcePath,launguage,subFolder", "Import audio file to Sound object") \
  SCRIPT(Wwise_GetStateSet, "void", "const char*,bool,WwiseObject*,WwiseObjectArray*", "stateGroupName,ignoreNone,stateGroupOut,stateListOut", "Get information about a state group and its included states") \
  SCRIPT(Wwise_GetStateModificationFromFile, "WwiseStateModificationArray*", "const char*,const char*,StringArray*,StringArray*", "itemID,whorkUnitFilePath,targetStateGroup,targetPropertyList", "Get state modification of property from workunit file") \
  SCRIPT(Wwise_GetStateModification, "WwiseStateModificationArray*", "const char*,StringArray*,StringArray*", "itemID,targetStateGroup,targetPropertyList", "Get state modification of property") \
  SCRIPT(Wwise_AssignToSwitch, "void", "const char*,const char*,bool", "assignedItemID,switchOrStateID,isDefault", "Assign object to switch of parent switch containr") \
  SCRIPT(Wwise_CreateWorkUnit, "WwiseObject*", "const char*,const char*", "parentItemID,name", "Create a WorkUnit") \
  SCRIPT(Wwise_CreateVirtualFolder, "WwiseObject*", "const char*,const char*", "parentItemID,name", "Create a Virtual Folder") \
  SCRIPT(Wwise_CreateActorMixer, "WwiseObject*", "const char*,const char*", "parentItemID,name", "Create an Actor-Mixer") \
  SCRIPT(Wwise_CreateEvent, "WwiseObject*", "const char*,const char*,int,const char*", "parentItemID,name,actionType,targetItemID", "Create an Event") \
  SCRIPT(Wwise_AddActionToEvent, "WwiseObject*", "const char*,int,const char*", "eventItemID,actionType,targetItemID", "Create a Wwise action in a Wwise event") \
  SCRIPT(Wwise_CreateObject, "WwiseObject*", "const char*,const char*,const char*", "parentItemID,name,type", "Create an any type of Wwise objet") \
  SCRIPT(Wwise_DeleteObject, "void", "const char*", "itemID", "Delete a Wwise object") \
  SCRIPT(Wwise_SetReference, "void", "const char*,const char*,const char*", "itemID,propertyName,refItemID", "Set property of reference value") \
  SCRIPT(Wwise_ExistsObject, "bool", "const char*", "itemPath", "Check if Wwise object exists") \
  SCRIPT(GAINSMITH_SetVolumeForMediaItem, "void", "MediaItem*,LoudnessTable*,int,double", "item,loudnessTable,volumeType,additionalVolume", "Set volume of mediaItem according to loudnessTable") \
  SCRIPT(GAINSMITH_SetVolumeForMediaId, "void", "ReaProject*,int,LoudnessTable*,int,double", "proj,itemID,loudnessTable,volumeType,additionalVolume", "Set volume of mediaItem specified by itemID according to loudnessTable") \
  SCRIPT(GAINSMITH_SetVolumeForSelectedMediaId, "void", "ReaProject*,int,LoudnessTable*,int,double", "proj,selectedItemID,loudnessTable,volumeType,additionalVolume", "Set volume of selected mediaItem specified by selectedItemID according to loudnessTable") \
  SCRIPT(GAINSMITH_SetVolumeForMediaItemList, "void", "MediaItemArray*,LoudnessTable*,int,object*", "itemList,loudnessTable,volumeType,additionalVolumeList", "Set volume of mediaItems in list according to loudnessTable") \
  SCRIPT(CHAINSCOPE_Wwise_GetVolumeForMediaItem, "void", "MediaItem*,const char*,const char*,object*,MiddlewareInfo*", "item,language,parentID,options,middlewareInfoOut", "Get Wwise object's total volume related to mediaItem") \
  SCRIPT(CHAINSCOPE_Wwise_GetVolumeForMediaId, "void", "ReaProject*,int,const char*,const char*,object*,MiddlewareInfo*", "proj,itemID,language,parentID,options,middlewareInfoOut", "Get Wwise object's total volume related to mediaItem specified by itemID ") \
  SCRIPT(CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId, "void", "ReaProject*,int,const char*,const char*,object*,MiddlewareInfo*", "proj,selectedItemID,language,parentID,options,middlewareInfoOut", "Get Wwise object's total volume related to mediaItem specified by selectedItemID") \
  SCRIPT(CHAINSCOPE_Wwise_GetVolumeForMediaItemList, "void", "MediaItemArray*,const char*,const char*,object*,MiddlewareInfoArray*", "itemList,language,parentID,options,middlewareInfoListOut", "Get Wwise objects's total volume related to mediaItems in list") \
  SCRIPT(Excel_OpenFile, "ExcelDocument*", "const char*", "filePath", "Open Excel file") \
  SCRIPT(Excel_CloseFile, "void", "ExcelDocument*", "document", "Close Excel file (Be sure to close the file opened with Excel_OpenFile)") \
  SCRIPT(Excel_OpenWorksheet, "ExcelSheet*", "ExcelDocument*,const char*", "document,sheetName", "Open worksheet by name") \
  SCRIPT(Excel_GetCellValue, "const char*", "ExcelSheet*,const char*", "worksheet,cell", "Get value from cell(cell address)") \
  SCRIPT(Excel_GetCellValue_ByNumber, "const char*", "ExcelSheet*,int,int", "worksheet,rowNumber,columeNumber", "Get value from cell(row and colume)") \
  SCRIPT(Excel_OpenWorksheet_ByNumber, "ExcelSheet*", "ExcelDocument*,int", "document,sheetNumber", "Open worksheet by sheet number") \
  SCRIPT(Excel_SetCellValue, "void", "ExcelSheet*,const char*,const char*", "worksheet,cell,value", "Set value to cell(cell address)") \
  SCRIPT(Excel_SetCellValue_ByNumber, "void", "ExcelSheet*,int,int,const char*", "worksheet,rowNumber,columeNumber,value", "Set value to cell(row and colume)") \
  SCRIPT(Excel_SaveDocument, "void", "ExcelDocument*,const char*", "document,newPath", "Save Excel file(Changes will not take effect unless you save)") \
  SCRIPT(Excel_CreateDocument, "ExcelDocument*", "const char*,bool", "newPath,isOverwrite", "Create Excel document") \
  SCRIPT(Excel_AddWorksheet, "ExcelSheet*", "ExcelDocument*,const char*", "document,worksheetName", "Add new worksheet") \
  SCRIPT(Excel_RenameWorksheet, "void", "ExcelSheet*,const char*", "worksheet,worksheetName", "Change worksheet's name") \
  SCRIPT(Excel_DeleteWorksheet, "void", "ExcelSheet*", "worksheet", "Delete worksheet") \
  SCRIPT(Excel_GetWorksheetList, "ExcelSheetInfoArray*", "ExcelDocument*,const char*,bool,StringArray*", "document,searchStr,isRegex,exclusionList", "Get a list of worksheets that match your criteria") \
  SCRIPT(Excel_SearchCellsInWorksheet, "ExcelSheetInfo*", "ExcelSheet*,const char*,const char*,bool", "worksheet,searchStr,range,isRegex", "Search cells that match conditions in worksheet") \
  SCRIPT(Excel_SearchCellsInAllWorksheets, "ExcelSheetInfo*", "ExcelDocument*,const char*,const char*,bool", "document,searchStr,range,isRegex", "Search cells that match conditions in all worksheets") \
  SCRIPT(Excel_SearchRowsInWorksheet, "ExcelSheetInfo*", "ExcelSheet*,const char*,const char*,const char*,bool", "worksheet,searchStr,targetCulume,range,isRegex", "Search rows that match conditions in worksheet") \
  SCRIPT(Excel_SearchRowsInAllWorksheets, "ExcelSheetInfo*", "ExcelDocument*,const char*,const char*,const char*,bool", "document,searchStr,targetCulume,range,isRegex", "Search rows that match conditions in all worksheets") \
  SCRIPT(RenderToAudioFile, "void", "ReaProject*,RenderingOptions*,StringArray*,StringArray*", "proj,options,primaryFileListOut,secondaryFileListOut", "Render to audio file") \
  SCRIPT(GetRenderSetting, "RenderingOptions*", "ReaProject*", "proj", "Get rendering settings") \
  SCRIPT(GetRenderSettingFromProject, "RenderingOptions*", "const char*", "projectPath", "Get rendering settings from project file") \
  SCRIPT(SetRenderSetting, "void", "ReaProject*,RenderingOptions*", "proj,options", "Set rendering settings") \

namespace api_catalogue {

// One catalogue row as plain data, built at compile time. Every member points at a string literal,
// which has static storage duration, so a Row can be copied or kept for the life of the program
// without owning anything.
struct Row {
  const char* name;  // published name, "QV_" + op
  // The return type text exactly as the row spells it, for example "ExcelSheet*" for
  // Excel_OpenWorksheet or "void" for Wwise_Disconnect. It is a description text, not a type the
  // compiler checks.
  const char* return_type;
  // Comma-separated parameter types, in the same order as param_names. It is the empty string when
  // the function takes nothing, as with Wwise_Disconnect. The commas sit inside the string
  // literal, so they never split the macro arguments: "const char*,int,int*" stays a single
  // argument of HOST or SCRIPT.
  const char* param_types;
  // Names for the types above, matched by position. For Wwise_Connect,
  // "address,port,timeoutMsInOptional" pairs with "const char*,int,int*", so address is const
  // char*, port is int and timeoutMsInOptional is int*.
  const char* param_names;
  // Free-form help text shown with the definition. Some rows use it to state a constant result,
  // such as "return 0" for Wwise_ContainerType_Random.
  const char* help;
  bool host_callable;  // one of the five the host calls directly
};

// Turns a host row into a braced Row initialiser. #op stringizes the operation, and adjacent
// literal concatenation joins it to "QV_", so Wwise_Connect becomes "QV_Wwise_Connect". The
// trailing comma after each brace lets the expanded rows run together as one initialiser list, and
// C++ accepts the final trailing comma.
#define FERN_CATALOGUE_HOST_ROW(op, ret, types, names, help) {"QV_" #op, ret, types, names, help, true},
// Identical to the host row builder except that host_callable is false. Whether a function counts
// as host-callable therefore depends only on which macro its row uses in the catalogue.
#define FERN_CATALOGUE_SCRIPT_ROW(op, ret, types, names, help) {"QV_" #op, ret, types, names, help, false},
// Because the array is inline constexpr, every translation unit that includes this header shares
// one definition. Its contents can also be used in constant expressions. rows[i] is the i-th row
// of QV_API_CATALOGUE, which is the same position def_init gives that function in api_define_list.
inline constexpr Row rows[] = {QV_API_CATALOGUE(FERN_CATALOGUE_HOST_ROW, FERN_CATALOGUE_SCRIPT_ROW)};
#undef FERN_CATALOGUE_HOST_ROW
#undef FERN_CATALOGUE_SCRIPT_ROW

// Element count taken from the array itself, so it follows the catalogue as rows are added or
// removed. The sizeof division works only because rows is a true array here and not a pointer.
// def_init uses this value to reserve api_define_list before filling it.
inline constexpr int row_count = static_cast<int>(sizeof(rows) / sizeof(rows[0]));
// Adding or removing a catalogue row without also changing this number stops the build. This keeps
// the stated count, and the capacity def_init reserves, in step with the rows actually present.
static_assert(row_count == 67, "the catalogue publishes 67 functions");

}  // namespace api_catalogue

// Empties api_define_list (without deleting what it held) and fills it with one new record
// per catalogue row, in catalogue order. Called by LoadApi.
void def_init();
