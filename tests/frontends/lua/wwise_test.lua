-- The Wwise bindings against the fake server's default project, with the Sound "Hello"
-- selected in the authoring application.
local check = require("fern_check")

local VOICES = "{C0000000-0000-0000-0000-000000000001}"
local HELLO = "{C0000000-0000-0000-0000-000000000002}"
local HELLO_SOURCE = "{C0000000-0000-0000-0000-000000000003}"
local GOODBYE = "{C0000000-0000-0000-0000-000000000004}"
local STEPS = "{C0000000-0000-0000-0000-000000000006}"
local PLAY_HELLO = "{D0000000-0000-0000-0000-000000000001}"
local SFX_BUS = "{B0000000-0000-0000-0000-000000000002}"
local REVERB = "{B0000000-0000-0000-0000-000000000003}"
local HELLO_PATH = "\\Actor-Mixer Hierarchy\\Default Work Unit\\Voices\\Hello"

check.connect()

local names = check.names

-- JSON text is UTF-8: a text of other bytes is refused at once with 37, nothing is sent, and
-- the connection serves on.
check.cases("QV_Wwise_ExistsObject", {
  {"of a text that is not UTF-8", {"\255\254"}, function(r)
     check.results(r, check.FALSE)
     check.eq(reaper.QV_Wwise_ExistsObject(HELLO), true, "the connection still serves")
   end, 37},
})

-- An object table of a new object: its identifier, name and path.
local function created(name)
  return function(r)
    check.eq(r.n, 1, "result count")
    check.eq(r[1].Name, name, "name")
    check.ok(type(r[1].ID) == "string" and r[1].ID:sub(1, 1) == "{", "an identifier")
    check.ok(reaper.QV_Wwise_ExistsObject(r[1].ID), "the object exists")
  end
end

-- Property values by kind, both ways.
check.cases("QV_Wwise_GetProperty", {
  {"an integer", {HELLO, "Pitch"}, {100, n = 1}, 0},
  {"a boolean", {HELLO, "IsNonCachable"}, {false, n = 1}, 0},
  {"a reference to nothing", {HELLO, "Attenuation"}, check.NIL, 0},
  {"a reference", {HELLO, "UserAuxSend0"}, {REVERB, n = 1}, 0},
  {"an unknown property", {HELLO, "NoSuchProperty"}, check.NIL, 39},
})
local function pitch(expected)
  return function() check.eq(reaper.QV_Wwise_GetProperty(HELLO, "Pitch"), expected, "pitch") end
end
check.cases("QV_Wwise_SetProperty", {
  {"true goes as the integer 1", {HELLO, "Pitch", true}, pitch(1), 0},
  {"-6.0 goes as the integer -6", {HELLO, "Pitch", -6.0}, pitch(-6), 0},
  {"no value goes as false", {HELLO, "Comment"}, function()
     check.eq(reaper.QV_Wwise_GetProperty(HELLO, "Comment"), false, "comment")
   end, 0},
})

-- The options of the total volume: exclusions and additions reach the operation.
-- Hello reaches the master bus twice (output bus and auxiliary send) unless Reverb is left out.
local noReverb = {ExcludeBusList = {"Reverb"}}
local base = reaper.QV_Wwise_GetTotalVolume(HELLO, "English(US)", noReverb)
local selfHolding = {}
selfHolding.AddBusList = selfHolding
-- Tables met again convert again, up to a bound that sharing level after level soon passes.
local reverbOnly = {"Reverb"}
local sfxDown = {Name = "SFX Bus", Volume = -3}
local sfxDownEverywhere = {}
for i = 1, 1000 do sfxDownEverywhere[i] = sfxDown end
local sharedChain = {Name = "SFX Bus", Volume = -3}
for _ = 1, 40 do sharedChain = {sharedChain, sharedChain} end
check.cases("QV_Wwise_GetTotalVolume", {
  {"without options", {HELLO, "English(US)"}, check.NIL, 41},
  {"with a bus left out", {HELLO, "English(US)", noReverb}, function(r) check.ok(type(r[1]) == "number", "a total") end, 0},
  {"with a bus added", {HELLO, "English(US)", {ExcludeBusList = {"Reverb"}, AddBusList = {Name = "SFX Bus", Volume = -3}}},
   function(r) check.near(r[1], base - 3, "total") end, 0},
  {"with several busses added", {HELLO, "English(US)", {ExcludeBusList = {"Reverb"},
     AddBusList = {{Name = "SFX Bus", Volume = -3}, {Name = "Master Audio Bus", Volume = 1.5}}}},
   function(r) check.near(r[1], base - 1.5, "total") end, 0},
  {"with mixed keys in the options", {HELLO, "", {ExcludeBusList = {"A"}, "x"}}, check.NIL, check.UNTOUCHED},
  {"with options that hold themselves", {HELLO, "", selfHolding}, check.NIL, check.UNTOUCHED},
  {"with one exclusion list for busses and actors", {HELLO, "English(US)", {ExcludeBusList = reverbOnly,
     ExcludeActorList = reverbOnly}}, function(r) check.near(r[1], base, "total") end, 0},
  {"with one added bus in 1000 entries", {HELLO, "English(US)", {ExcludeBusList = {"Reverb"},
     AddBusList = sfxDownEverywhere}}, function(r) check.near(r[1], base - 3, "total") end, 0},
  {"with added busses sharing tables 40 levels deep", {HELLO, "English(US)", {ExcludeBusList = {"Reverb"},
     AddBusList = sharedChain}}, check.NIL, check.UNTOUCHED},
})

local beep = check.tone("Beep", 0.5)
local boop = check.tone("Boop", 0.5)
local newSound  -- made by QV_Wwise_CreateSoundSFX, used by the import and delete rows
local newEvent

check.rows("wwise", {
  {"QV_Wwise_GetSelectedObjectList", fails = check.NIL2,
   good = {}, ok = function(r)
     check.eq(r.n, 2, "result count")
     check.eq(names(r[1]), {"Hello"}, "selection")
     check.eq(r[1][1].Path, HELLO_PATH, "path")
     check.eq(r[1][1].ParentName, "Voices", "parent")
     check.eq(r[2], 1, "count")
   end},
  {"QV_Wwise_GetAllActorAncestorList", fails = check.NIL,
   wrong = {5, "Voices"}, wrong_result = check.EMPTY_TABLE, wrong_code = 0,
   good = {HELLO, {}}, ok = function(r) check.eq(names(r[1]), {"Voices", "FernDemo"}, "ancestors") end},
  {"QV_Wwise_GetAllBusAncestorList", fails = check.NIL2,
   wrong = {true}, wrong_result = {{}, 0, n = 2}, wrong_code = 0,
   good = {HELLO, {"Reverb"}}, ok = function(r)
     check.eq(names(r[1]), {"SFX Bus", "Master Audio Bus"}, "busses")
     check.eq(r[2], 1, "master busses met")
   end},
  {"QV_Wwise_GetUserAuxSend", fails = check.NIL2,
   wrong = {{}}, wrong_code = 38,
   good = {HELLO}, ok = function(r)
     check.eq(names(r[1]), {"Reverb"}, "sends")
     check.eq(r[1][1].ID, REVERB, "send")
     check.eq(r[2], 1, "count")
   end},
  {"QV_Wwise_GetSwitchSet", fails = check.NIL3,
   wrong = {42}, wrong_code = 38,
   good = {"Surface"}, ok = function(r)
     check.eq(r.n, 3, "result count")
     check.eq(r[1].Name, "Surface", "group")
     check.eq(names(r[2]), {"Grass", "Stone"}, "switches")
     check.eq(r[3], 2, "count")
   end},
  {"QV_Wwise_GetPropertyList", fails = check.NIL,
   wrong = {false}, wrong_code = 38,
   good = {HELLO}, ok = function(r)
     check.eq(r[1].ID, HELLO, "ID")
     check.eq(r[1].Volume, -3.5, "Volume")
     check.eq(r[1].IsStreamingEnabled, true, "streaming")
   end},
  {"QV_Wwise_CreateContainer", min = 2, fails = check.NIL,
   wrong = {VOICES, 7, "Box"}, wrong_code = 23,
   good = {VOICES, 2, "Box"}, ok = created("Box")},
  {"QV_Wwise_GetProperty", fails = check.NIL,
   wrong = {HELLO, 12}, wrong_code = 39,
   good = {HELLO, "Volume"}, ok = {-3.5, n = 1}},
  {"QV_Wwise_SetProperty", fails = check.NOTHING,
   wrong = {HELLO, {}, -1.0}, wrong_code = 37,
   good = {HELLO, "Volume", -6.5}, ok = function(r)
     check.results(r, check.NOTHING)
     check.eq(reaper.QV_Wwise_GetProperty(HELLO, "Volume"), -6.5, "the new volume")
   end},
  {"QV_Wwise_SearchSoundItemFromName", fails = check.NIL,
   good = {VOICES, "Hello", true}, ok = function(r) check.eq(names(r[1]), {"Hello", "Hello_Long"}, "sounds") end},
  {"QV_Wwise_GetChildrenList", fails = check.NIL,
   wrong = {1, true}, wrong_code = 40,
   good = {VOICES, false}, ok = function(r) check.eq(names(r[1]), {"Hello", "Goodbye", "Hello_Long", "Box"}, "children") end},
  {"QV_Wwise_GetTotalVolume", fails = check.NIL,
   wrong = {HELLO, 5, 5}, wrong_code = 41,
   good = {HELLO, "English(US)", {ExcludeBusList = {"Reverb"}}}, ok = function(r)
     check.eq(r.n, 1, "result count")
     check.ok(math.type(r[1]) == "float", "a float")
   end},
  {"QV_Wwise_CreateSoundSFX", min = 1, fails = check.NIL,
   wrong = {{}, 1, 2, 3}, wrong_code = 45,
   good = {STEPS, beep, "Beep", ""}, ok = function(r)
     created("Beep")(r)
     newSound = r[1] and r[1].ID
   end},
  {"QV_Wwise_CreateSoundVoice", min = 1, fails = check.NIL,
   wrong = {true, beep, "Line", "English(US)"}, wrong_code = 45,
   good = {VOICES, beep, "Line", "English(US)", "lines"}, ok = created("Line")},
  {"QV_Wwise_ImportAudioFile", min = 2, fails = check.NOTHING,
   wrong = {1, 2, 3, 4}, wrong_code = 38,
   good = function() return {newSound, boop, "", "more"} end, ok = function(r)
     check.results(r, check.NOTHING)
     check.eq(names(reaper.QV_Wwise_GetChildrenList(newSound, false)), {"Beep", "Boop"}, "sources")
   end},
  {"QV_Wwise_CreateWorkUnit", fails = check.NIL,
   wrong = {1, 2}, wrong_result = created("New Work Unit"),
   good = {"\\Actor-Mixer Hierarchy", "Props"}, ok = created("Props")},
  {"QV_Wwise_CreateVirtualFolder", fails = check.NIL,
   wrong = {{}, {}}, wrong_result = created("New Virtual Folder"),
   good = {"\\Actor-Mixer Hierarchy\\Props", "Misc"}, ok = created("Misc")},
  {"QV_Wwise_CreateActorMixer", fails = check.NIL,
   wrong = {true, false}, wrong_result = created("New Actor-Mixer"),
   good = {"\\Actor-Mixer Hierarchy\\Props\\Misc", "Doors"}, ok = created("Doors")},
  {"QV_Wwise_CreateEvent", fails = check.NIL,
   wrong = {5, 5, "1", 5}, wrong_result = created("Play"),
   good = {"", "Play_Goodbye", nil, GOODBYE, n = 4}, ok = function(r)
     created("Play_Goodbye")(r)
     newEvent = r[1] and r[1].ID
     check.eq(#reaper.QV_Wwise_GetChildrenList(newEvent, false), 1, "one action of the default type")
   end},
  {"QV_Wwise_AddActionToEvent", min = 1, fails = check.NIL,
   wrong = {1, 1, HELLO}, wrong_code = 48,
   good = function() return {newEvent} end, ok = function(r)
     check.eq(r.n, 1, "result count")
     check.eq(#reaper.QV_Wwise_GetChildrenList(newEvent, false), 2, "actions")
   end},
  {"QV_Wwise_CreateObject", min = 3, fails = check.NIL,
   wrong = {nil, nil, nil, n = 3}, wrong_code = 48,
   good = {STEPS, "Crate", "ActorMixer"}, ok = created("Crate")},
  {"QV_Wwise_SetReference", min = 3, fails = check.NOTHING,
   wrong = {HELLO, 3, SFX_BUS}, wrong_code = 39,
   good = {HELLO, "OutputBus", REVERB}, ok = function(r)
     check.results(r, check.NOTHING)
     check.eq(reaper.QV_Wwise_GetProperty(HELLO, "OutputBus"), REVERB, "the new output bus")
   end},
  {"QV_Wwise_DeleteObject", min = 1, fails = check.NOTHING,
   wrong = {7}, wrong_code = 48,
   good = function() return {newSound} end, ok = function(r)
     check.results(r, check.NOTHING)
     check.eq(reaper.QV_Wwise_ExistsObject(newSound), false, "gone")
   end},
  {"QV_Wwise_ExistsObject", min = 1, fails = check.FALSE,
   wrong = {{HELLO}}, wrong_result = check.FALSE,
   good = {HELLO_PATH}, ok = {true, n = 1}},
})

-- The container codes, whatever they are given.
for code, name in pairs({[0] = "Random", "Sequence", "Switch", "Blend"}) do
  check.cases("QV_Wwise_ContainerType_" .. name, {
    {"without arguments", {}, {code, n = 1}, check.UNTOUCHED},
    {"with arguments", {"x", 9, {}}, {code, n = 1}, check.UNTOUCHED},
  })
end

-- The container type as the binding reads it: a whole float converts, a fraction or a numeric
-- string gives 0 (a random container).
local function container_type(expected)
  return function(r) check.eq(reaper.QV_Wwise_GetProperty(r[1].ID, "type"), expected, "type") end
end
check.cases("QV_Wwise_CreateContainer", {
  {"type 2.0", {VOICES, 2.0, "Switchy"}, container_type("SwitchContainer"), 0},
  {"type 2.5", {VOICES, 2.5, "Fraction"}, container_type("RandomSequenceContainer"), 0},
  {"type '2'", {VOICES, "2", "Text"}, container_type("RandomSequenceContainer"), 0},
  {"type 2^32 + 3", {VOICES, 2 ^ 32 + 3, "Blendy"}, container_type("BlendContainer"), 0},
})

check.cases("QV_Wwise_SearchSoundItemFromName", {
  {"exact names anywhere", {"", "Hello", false}, function(r) check.eq(#r[1], 2, "sounds") end, 0},
  {"a flag that is no boolean", {"", "Hello", 1}, function(r) check.eq(#r[1], 2, "exact match") end, 0},
})

check.cases("QV_Wwise_GetChildrenList", {
  {"recursive", {VOICES, true}, function(r) check.ok(#r[1] > 3, "descendants") end, 0},
  {"of an object without children", {HELLO_SOURCE, false}, check.EMPTY_TABLE, 0},
})

check.cases("QV_Wwise_AddActionToEvent", {
  {"of an event that exists, action type 2", {PLAY_HELLO, 2, HELLO}, function(r) check.eq(r.n, 1, "count") end, 0},
  {"with action type 0", {PLAY_HELLO, 0, HELLO}, check.NIL, 23},
})

check.finish()
