#pragma once
// The C exports for a Python caller (ctypes): one py_<op> for each of the 62 script-callable
// catalogue entries (frontends/api_catalogue.h), and py_get_stream.
//
// Arguments: texts are NUL-terminated UTF-8; lists and objects are JSON texts; host and
// workbook handles are raw pointers, passed on unchecked (the operations check them). Results
// come back as the return value, through result pointers the operation writes, and as texts
// copied into the caller's buffers (a char* followed by its int size; at most size - 1 bytes
// and a NUL, nothing when the size is 0 or less, cut without notice).
//
// No export raises or keeps state. On failure an export returns its failure result - -1 for
// the list and object getters, 1 for the status exports, false, null, or nothing - and
// writes nothing more; the operation's error code is in the error bridge. A null text, JSON
// text or result pointer, or a null buffer with a positive size, is such a failure too, found
// before the operation runs.
#include "sdk/host/reaper_types.h"

namespace xlsx {
class Document;
class Worksheet;
}  // namespace xlsx

// The workbook handles as the API texts name them.
using ExcelDocument = xlsx::Document;
using ExcelSheet = xlsx::Worksheet;

extern "C" {

// ---- Wwise: list and object getters (0, -1 on failure) --------------------------------------
int py_Wwise_GetSelectedObjectList(char* buffer, int size, int* numObjects);
int py_Wwise_GetAllActorAncestorList(const char* itemID, const char* excludeList, char* buffer, int size);
int py_Wwise_GetAllBusAncestorList(const char* itemID, const char* excludeList, char* busListOut, int size,
                                   int* masterCountOut);
int py_Wwise_GetUserAuxSend(const char* itemID, char* auxListOut, int size, int* numSendsOut);
int py_Wwise_GetSwitchSet(const char* switchGroupName, char* switchGroupOut, int switchGroupSize, char* switchListOut,
                          int switchListSize, int* switchCountOut);
int py_Wwise_GetPropertyList(const char* itemID, char* buffer, int size);

// ---- Wwise: status exports (0, 1 on failure) --------------------------------------------------
int py_Wwise_GetProperty(const char* itemID, const char* propertyName, char* valueOut, int size);
int py_Wwise_SetProperty(const char* itemID, const char* propertyName, const char* value);
int py_Wwise_SearchSoundItemFromName(const char* parentID, const char* name, bool isPartialMatch, char* buffer,
                                     int size);
int py_Wwise_GetChildrenList(const char* itemID, bool isRecursive, char* buffer, int size);
int py_Wwise_GetTotalVolume(const char* itemID, const char* language, const char* options, double* totalVolumeOut);
int py_Wwise_CreateContainer(const char* parentItemID, int type, const char* name, char* buffer, int size);

// ---- Wwise: container type codes --------------------------------------------------------------
int py_Wwise_ContainerType_Random();
int py_Wwise_ContainerType_Sequence();
int py_Wwise_ContainerType_Switch();
int py_Wwise_ContainerType_Blend();

// ---- Wwise: object and list texts, no result ---------------------------------------------------
void py_Wwise_CreateSoundSFX(const char* parentItemID, const char* sourcePath, const char* itemName,
                             const char* subFolder, char* buffer, int size);
void py_Wwise_CreateSoundVoice(const char* parentItemID, const char* sourcePath, const char* itemName,
                               const char* language, const char* subFolder, char* buffer, int size);
void py_Wwise_GetStateSet(const char* stateGroupName, bool ignoreNone, char* stateGroupOut, int stateGroupSize,
                          char* stateListOut, int stateListSize);
void py_Wwise_GetStateModificationFromFile(const char* itemID, const char* workUnitFilePath,
                                           const char* targetStateGroup, const char* targetPropertyList, char* buffer,
                                           int size);
void py_Wwise_GetStateModification(const char* itemID, const char* targetStateGroup, const char* targetPropertyList,
                                   char* buffer, int size);
void py_Wwise_CreateWorkUnit(const char* parentItemID, const char* name, char* buffer, int size);
void py_Wwise_CreateVirtualFolder(const char* parentItemID, const char* name, char* buffer, int size);
void py_Wwise_CreateActorMixer(const char* parentItemID, const char* name, char* buffer, int size);
void py_Wwise_CreateEvent(const char* parentItemID, const char* name, int actionType, const char* targetItemID,
                          char* buffer, int size);
void py_Wwise_AddActionToEvent(const char* eventItemID, int actionType, const char* targetItemID, char* buffer,
                               int size);
void py_Wwise_CreateObject(const char* parentItemID, const char* name, const char* type, char* buffer, int size);

// ---- Wwise: no output ---------------------------------------------------------------------
// Leaves the failure's code in the bridge itself (1 for a null argument).
void py_Wwise_ImportAudioFile(const char* itemID, const char* sourcePath, const char* language, const char* subFolder);
void py_Wwise_AssignToSwitch(const char* assignedItemID, const char* switchOrStateID, bool isDefault);
void py_Wwise_DeleteObject(const char* itemID);
void py_Wwise_SetReference(const char* itemID, const char* propertyName, const char* refItemID);
bool py_Wwise_ExistsObject(const char* itemPath);

// ---- GAINSMITH (the operation's status; 1 when the export fails) --------------------------------
int py_GAINSMITH_SetVolumeForMediaItem(MediaItem* item, const char* loudnessTable, int volumeType,
                                       double additionalVolume);
int py_GAINSMITH_SetVolumeForMediaId(ReaProject* proj, int itemID, const char* loudnessTable, int volumeType,
                                     double additionalVolume);
int py_GAINSMITH_SetVolumeForSelectedMediaId(ReaProject* proj, int selectedItemID, const char* loudnessTable,
                                             int volumeType, double additionalVolume);
int py_GAINSMITH_SetVolumeForMediaItemList(const char* itemList, const char* loudnessTable, int volumeType,
                                           const char* additionalVolumeList);

// ---- CHAINSCOPE (the operation's status, its result written either way; 1 when the export fails) -
int py_CHAINSCOPE_Wwise_GetVolumeForMediaItem(MediaItem* item, const char* language, const char* parentID,
                                              const char* options, char* middlewareInfoOut, int size);
int py_CHAINSCOPE_Wwise_GetVolumeForMediaId(ReaProject* proj, int itemID, const char* language, const char* parentID,
                                            const char* options, char* middlewareInfoOut, int size);
int py_CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId(ReaProject* proj, int selectedItemID, const char* language,
                                                    const char* parentID, const char* options, char* middlewareInfoOut,
                                                    int size);
int py_CHAINSCOPE_Wwise_GetVolumeForMediaItemList(const char* itemList, const char* language, const char* parentID,
                                                  const char* options, char* middlewareInfoListOut, int size);

// ---- Excel ----------------------------------------------------------------------------------------
ExcelDocument* py_Excel_OpenFile(const char* filePath);
void py_Excel_CloseFile(ExcelDocument* document);
ExcelSheet* py_Excel_OpenWorksheet(ExcelDocument* document, const char* sheetName);
void py_Excel_GetCellValue(ExcelSheet* worksheet, const char* cell, char* buffer, int size);
void py_Excel_GetCellValue_ByNumber(ExcelSheet* worksheet, int rowNumber, int columeNumber, char* buffer, int size);
ExcelSheet* py_Excel_OpenWorksheet_ByNumber(ExcelDocument* document, int sheetNumber);
void py_Excel_SetCellValue(ExcelSheet* worksheet, const char* cell, const char* value);
void py_Excel_SetCellValue_ByNumber(ExcelSheet* worksheet, int rowNumber, int columeNumber, const char* value);
void py_Excel_SaveDocument(ExcelDocument* document, const char* newPath);
ExcelDocument* py_Excel_CreateDocument(const char* newPath, bool isOverwrite);
ExcelSheet* py_Excel_AddWorksheet(ExcelDocument* document, const char* worksheetName);
void py_Excel_RenameWorksheet(ExcelSheet* worksheet, const char* worksheetName);
void py_Excel_DeleteWorksheet(ExcelSheet* worksheet);
void py_Excel_GetWorksheetList(ExcelDocument* document, const char* searchStr, bool isRegex, const char* exclusionList,
                               char* buffer, int size);
void py_Excel_SearchCellsInWorksheet(ExcelSheet* worksheet, const char* searchStr, const char* range, bool isRegex,
                                     char* buffer, int size);
void py_Excel_SearchCellsInAllWorksheets(ExcelDocument* document, const char* searchStr, const char* range,
                                         bool isRegex, char* buffer, int size);
void py_Excel_SearchRowsInWorksheet(ExcelSheet* worksheet, const char* searchStr, const char* targetCulume,
                                    const char* range, bool isRegex, char* buffer, int size);
void py_Excel_SearchRowsInAllWorksheets(ExcelDocument* document, const char* searchStr, const char* targetCulume,
                                        const char* range, bool isRegex, char* buffer, int size);

// ---- render ---------------------------------------------------------------------------------------
void py_RenderToAudioFile(ReaProject* proj, const char* options, char* primaryFileListOut, int primarySize,
                          char* secondaryFileListOut, int secondarySize);
void py_GetRenderSetting(ReaProject* proj, char* buffer, int size);
void py_GetRenderSettingFromProject(const char* projectPath, char* buffer, int size);
void py_SetRenderSetting(ReaProject* proj, const char* options);

// ---- outside the catalogue ------------------------------------------------------------------------
// The next text of the stream whose handle is given (python_utility::StreamPool); "" when
// there is none.
void py_get_stream(void* handle, char* buffer, int size);

}  // extern "C"
