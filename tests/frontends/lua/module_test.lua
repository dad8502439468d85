-- The module as a script meets it: what `require` gives, the tables it fills, and the failure
-- results of the Wwise bindings while no Wwise authoring application is connected.

-- Before the module is required, `reaper` holds what the host made of the registered catalogue.
local before = {}
for name, value in pairs(reaper) do before[name] = value end
local placeholderAnswer = table.pack(reaper.QV_Excel_OpenFile("x"))

local returned = require("reaper_KORVANE_FERN")
local check = require("fern_check")

check.set_context("module")
check.ok(returned == reaper, "require gives the reaper table")
check.eq(type(QV_FERN), "table", "QV_FERN")
check.results(placeholderAnswer, check.NIL)

-- The 62 bindings replace host entries of the same names; the five the host calls itself stay.
local published = 0
for name, binding in pairs(QV_FERN) do
  published = published + 1
  check.ok(before[name] ~= nil, name .. " is a name the host registered")
  check.ok(reaper[name] == binding, name .. " is the same function in reaper")
  check.ok(before[name] ~= binding, name .. " replaces the host's entry")
end
check.eq(published, 62, "bindings")
local kept = {}
for name, value in pairs(before) do
  if reaper[name] == value then kept[#kept + 1] = name end
end
table.sort(kept)
check.eq(kept, {"QV_Wwise_Connect", "QV_Wwise_Disconnect", "QV_Wwise_GetProjectName", "QV_Wwise_MoveObject",
                "QV_Wwise_SetName"}, "host functions left as they were")

-- Opening the module again makes a new QV_FERN and stores the bindings again.
local first = QV_FERN
package.loaded["reaper_KORVANE_FERN"] = nil
check.ok(require("reaper_KORVANE_FERN") == reaper, "require again gives the reaper table")
check.ok(QV_FERN ~= first, "a new QV_FERN")
check.ok(QV_FERN.QV_Wwise_GetProperty == first.QV_Wwise_GetProperty, "the same bindings")

-- Not connected: each Wwise binding gives its failure result and the code 36, or 44 with
-- too few arguments (the operation is not even called).
check.rows("not connected", {
  {"QV_Wwise_GetSelectedObjectList", fails = check.NIL2, wrong = {}, wrong_code = 36},
  {"QV_Wwise_GetAllActorAncestorList", fails = check.NIL, wrong = {"x", {}}, wrong_code = 36},
  {"QV_Wwise_GetAllBusAncestorList", fails = check.NIL2, wrong = {"x", {}}, wrong_code = 36},
  {"QV_Wwise_GetUserAuxSend", fails = check.NIL2, wrong = {"x"}, wrong_code = 36},
  {"QV_Wwise_GetSwitchSet", fails = check.NIL3, wrong = {"x"}, wrong_code = 36},
  {"QV_Wwise_GetPropertyList", fails = check.NIL, wrong = {"x"}, wrong_code = 36},
  {"QV_Wwise_CreateContainer", min = 2, fails = check.NIL, good = {"x", 0}, wrong = {"x", 0}, wrong_code = 36,
   ok = check.NIL, good_code = 36},
  {"QV_Wwise_GetProperty", fails = check.NIL, wrong = {"x", "Volume"}, wrong_code = 36},
  {"QV_Wwise_SetProperty", fails = check.NOTHING, wrong = {"x", "Volume", 1}, wrong_code = 36},
  {"QV_Wwise_SearchSoundItemFromName", fails = check.NIL, wrong = {"", "x", true}, wrong_code = 36},
  {"QV_Wwise_GetChildrenList", fails = check.NIL, wrong = {"x", true}, wrong_code = 36},
  {"QV_Wwise_GetTotalVolume", fails = check.NIL, wrong = {"x", "", {}}, wrong_code = 36},
  {"QV_Wwise_CreateSoundSFX", min = 1, fails = check.NIL, good = {"x", "a.wav", "A", ""}, ok = check.NIL,
   good_code = 36},
  {"QV_Wwise_CreateSoundVoice", min = 1, fails = check.NIL, good = {"x", "a.wav", "A", "", ""}, ok = check.NIL,
   good_code = 36},
  {"QV_Wwise_ImportAudioFile", min = 2, fails = check.NOTHING, good = {"x", "a.wav", "", ""}, ok = check.NOTHING,
   good_code = 36},
  {"QV_Wwise_GetStateSet", min = 1, fails = check.NIL2, good = {"x", true}, ok = check.NIL2, good_code = 36},
  -- The file is looked at first.
  {"QV_Wwise_GetStateModificationFromFile", min = 2, fails = check.NIL, good = {"x", "a.wwu", {}, {}},
   ok = check.NIL, good_code = 43},
  {"QV_Wwise_GetStateModification", min = 1, fails = check.NIL, good = {"x", {}, {}}, ok = check.NIL,
   good_code = 36},
  {"QV_Wwise_AssignToSwitch", min = 2, fails = check.NOTHING, good = {"x", "y", false}, ok = check.NOTHING,
   good_code = 36},
  {"QV_Wwise_CreateWorkUnit", fails = check.NIL, wrong = {}, wrong_code = 36},
  {"QV_Wwise_CreateVirtualFolder", fails = check.NIL, wrong = {}, wrong_code = 36},
  {"QV_Wwise_CreateActorMixer", fails = check.NIL, wrong = {}, wrong_code = 36},
  {"QV_Wwise_CreateEvent", fails = check.NIL, wrong = {}, wrong_code = 36},
  {"QV_Wwise_AddActionToEvent", min = 1, fails = check.NIL, good = {"x", 1, ""}, ok = check.NIL, good_code = 36},
  {"QV_Wwise_CreateObject", min = 3, fails = check.NIL, good = {"x", "y", "Sound"}, ok = check.NIL,
   good_code = 36},
  {"QV_Wwise_DeleteObject", min = 1, fails = check.NOTHING, good = {"x"}, ok = check.NOTHING, good_code = 36},
  {"QV_Wwise_SetReference", min = 3, fails = check.NOTHING, good = {"x", "OutputBus", ""}, ok = check.NOTHING,
   good_code = 36},
  {"QV_Wwise_ExistsObject", min = 1, fails = check.FALSE, good = {"x"}, ok = check.FALSE, good_code = 36},
})

-- Explicit nils count as arguments: a binding with minimum 3 given three nils calls its
-- operation (which then fails on its own account).
check.cases("QV_Wwise_CreateObject", {
  {"with three nils", {nil, nil, nil, n = 3}, check.NIL, 36},
  {"with two values", {"a", "b"}, check.NIL, 44},
})

check.finish()
