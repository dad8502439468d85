-- The state, switch-assignment and work-unit bindings against the fake server's switch and
-- state project, with work-unit files written where the server says they are (below HOME).
local check = require("fern_check")

local HELLO = "{F1000000-0000-0000-0000-000000000002}"
local STONE_STEP = "{F1000000-0000-0000-0000-000000000005}"
local STONE = "{F2000000-0000-0000-0000-000000000003}"
local WEATHER = "{F3000000-0000-0000-0000-00000000000A}"
local RAIN = "{F3000000-0000-0000-0000-00000000000C}"
local HEALTH = "{F3000000-0000-0000-0000-000000000001}"
local HIGH = "{F3000000-0000-0000-0000-000000000004}"

-- The Actor-Mixer default work unit, shaped as Wwise writes it: Hello changes its volume in
-- the state Rain of Weather and its pitch in the state High of Health.
local function custom_state(stateName, stateId, n, property, propertyType, value)
  return ([[
<CustomState>
<StateRef Name="%s" ID="%s"/>
<CustomState Name="" ID="{C5000000-0000-0000-0000-00000000000%d}" ShortID="50%d">
<PropertyList>
<Property Name="%s" Type="%s" Value="%s"/>
</PropertyList>
</CustomState>
</CustomState>
]]):format(stateName, stateId, n, n, property, propertyType, value)
end

local WORK_UNIT = [[
<?xml version="1.0" encoding="utf-8"?>
<WwiseDocument Type="WorkUnit" ID="{A1000000-0000-0000-0000-000000000011}" SchemaVersion="110">
<AudioObjects>
<WorkUnit Name="Default Work Unit" ID="{A1000000-0000-0000-0000-000000000011}" PersistMode="Standalone">
<ChildrenList>
<ActorMixer Name="Voices" ID="{F1000000-0000-0000-0000-000000000001}" ShortID="1">
<ChildrenList>
<Sound Name="Hello" ID="]] .. HELLO .. [[" ShortID="2">
<StateInfo>
<StateGroupList>
<StateGroupInfo><StateGroupRef Name="Weather" ID="]] .. WEATHER .. [["/></StateGroupInfo>
<StateGroupInfo><StateGroupRef Name="Health" ID="]] .. HEALTH .. [["/></StateGroupInfo>
</StateGroupList>
<CustomStateList>
]] .. custom_state("Rain", RAIN, 1, "Volume", "Real64", "-6") .. custom_state("High", HIGH, 2, "Pitch", "int32", "200") .. [[
</CustomStateList>
</StateInfo>
</Sound>
</ChildrenList>
</ActorMixer>
</ChildrenList>
</WorkUnit>
</AudioObjects>
</WwiseDocument>
]]

local function write(path, text)
  os.execute("mkdir -p '" .. path:match("(.*)/") .. "'")
  local file = assert(io.open(path, "w"))
  file:write(text)
  file:close()
  return path
end

-- Where the server reports the work unit ("Y:\fern\Actor-Mixer Hierarchy\...", Y: = HOME).
write(os.getenv("HOME") .. "/fern/Actor-Mixer Hierarchy/Default Work Unit.wwu", WORK_UNIT)
local copy = write(check.work .. "/copy/Default Work Unit.wwu", WORK_UNIT)

check.connect()

local names = check.names

-- The groups and their states' changed properties, as plain text.
local function modifications(expected)
  return function(r)
    check.eq(r.n, 1, "result count")
    local seen = {}
    for _, group in ipairs(r[1] or {}) do
      for _, state in ipairs(group.State) do
        seen[#seen + 1] = group.Name .. "/" .. state.Name .. ":" .. tostring(state.Volume) .. "," .. tostring(state.Pitch)
      end
    end
    check.eq(seen, expected, "modifications")
  end
end

check.rows("states", {
  {"QV_Wwise_GetStateSet", min = 1, fails = check.NIL2,
   wrong = {5}, wrong_code = 48,
   good = {"Health"}, ok = function(r)
     check.eq(r.n, 2, "result count")
     check.eq(r[1].Name, "Health", "group")
     check.eq(names(r[2]), {"Low", "High"}, "states without None")
   end},
  {"QV_Wwise_GetStateModificationFromFile", min = 2, fails = check.NIL,
   wrong = {HELLO, 5, "Weather", 7}, wrong_code = 1,
   good = {HELLO, copy, {"Weather"}, {}}, ok = modifications({"Weather/Rain:-6.0,nil"})},
  {"QV_Wwise_GetStateModification", min = 1, fails = check.NIL,
   wrong = {{}}, wrong_code = 38,
   good = {HELLO, {}, {"Pitch"}}, ok = modifications({"Weather/Rain:nil,nil", "Health/High:nil,200"})},
  {"QV_Wwise_AssignToSwitch", min = 2, fails = check.NOTHING,
   wrong = {STONE_STEP, 3, true}, wrong_code = 48,
   good = {STONE_STEP, STONE, true}, ok = check.NOTHING},
})

check.cases("QV_Wwise_GetStateSet", {
  {"keeping None", {"Health", false}, function(r) check.eq(names(r[2]), {"None", "Low", "High"}, "states") end, 0},
  {"with 0 as the flag", {"Health", 0}, function(r) check.eq(names(r[2]), {"Low", "High"}, "states") end, 0},
  {"of a group without states", {"Quiet"}, function(r) check.eq(r[2], {}, "states") end, 0},
})

check.cases("QV_Wwise_GetStateModification", {
  {"every group and property", {HELLO}, modifications({"Weather/Rain:-6.0,nil", "Health/High:nil,200"}), 0},
  {"with a string where a list belongs", {HELLO, "Weather"}, modifications({"Weather/Rain:-6.0,nil",
                                                                          "Health/High:nil,200"}), 0},
})

-- Nothing is selected in this project: an empty list and a count of 0, not a failure.
check.cases("QV_Wwise_GetSelectedObjectList", {
  {"with nothing selected", {}, {{}, 0, n = 2}, 0},
})

check.finish()
