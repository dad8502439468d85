/*
 * Defines the integer failure codes and CommonExeption, which carries one code with an optional
 * message; frames catch it and store its code through the bridge.
 */
#pragma once
// The one exception type that carries a failure between operations, and the table of codes.
#include <exception>
#include <string>

namespace qv_error {

// Plain int codes; 0 means "no error".
enum qv_errorCode : int {
  // The values are explicit and not contiguous. set_errorCode passes them through as plain ints,
  // so renumbering a code changes what the companion and last_errorCode report.
  NoError = 0,
  // This is the code a frame stores when catch_all catches an exception that is not a
  // CommonExeption.
  Unexpected = 1,
  InvalidTrack = 10,
  InvalidMediaItem = 11,
  NoActiveTake = 12,
  NoMediaSource = 13,
  HostSetterFailed = 14,
  NegativeStartPosition = 15,
  DeleteMediaItemFailed = 16,
  MoveMediaItemFailed = 17,
  NoPeakSamples = 18,
  InvalidSelectionFlag = 19,
  FileOpenFailed = 22,
  OutOfRange = 23,
  SwsFunctionMissing = 25,
  ListElementFailed = 26,
  NoLoudnessEntry = 27,
  NoMatchingWwiseSound = 29,
  PathNotFound = 30,
  NotAFolder = 31,
  WwiseConnectFailed = 35,
  WwiseNotConnected = 36,
  WaapiCallFailed = 37,
  WaapiEmptyResult = 38,
  PropertyMissing = 39,
  EmptyObjectId = 40,
  MultipleMasterBus = 41,
  SomePathsSkipped = 42,
  FileNotFound = 43,
  TooFewArguments = 44,
  WwiseCreateFailed = 45,
  WwiseImportFailed = 46,
  ImportTargetNotSound = 47,
  WwiseObjectNotFound = 48,
  WorkUnitUnexpected = 49,
  FileInUse = 50,
  WorkbookNotOpen = 51,
  WorksheetOpenFailed = 52,
  NoSuchWorksheet = 53,
  WorksheetExists = 54,
  InvalidCellAddress = 55,
  CellReadFailed = 56,
  CellWriteFailed = 57,
  NotSwitchOrState = 58,
  NotSwitchContainer = 59,
  NotAnEvent = 65,
};

class CommonExeption : public std::exception {
 public:
  int code = 0;
  std::string message;

  CommonExeption() = default;
  // explicit stops a bare int from converting to an exception; fail(code) relies on the empty
  // default message.
  explicit CommonExeption(int c, std::string m = std::string()) : code(c), message(std::move(m)) {}
};

}  // namespace qv_error
