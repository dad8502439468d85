-- The CHAINSCOPE and GAINSMITH bindings: host items with real audio, named after the Sounds of
-- the fake server's game project, measured on the Wwise side and matched on the host side.
local check = require("fern_check")

check.connect()

-- Leaves the reverb sends out, so every Sound reaches the master bus once (the dry path).
local DRY = {ExcludeBusList = {"Slapback", "Room Verb", "Tail Verb"}}
-- Dry totals of the game project's Sounds, in dB.
local GUNSHOT_DB, GRASS_DB, WIND_DB = -3.0, -7.0, -9.5

local project = host_sim.current_project()
local track = host_sim.add_track(project)
local gunshot = check.item(track, 0, "Gunshot")
local grass = check.item(track, 2, "Footstep_Grass")
local wind = check.item(track, 4, "Wind")
local stray = check.item(track, 6, "Nope")
host_sim.set_item_selected(wind, true)

local function info(item, volume)
  return {{Item = item, Volume = volume}, n = 1}
end

check.rows("CHAINSCOPE", {
  {"QV_CHAINSCOPE_Wwise_GetVolumeForMediaItem", fails = check.NIL,
   wrong = {"Gunshot", 5, 5, 5}, wrong_result = check.EMPTY_TABLE, wrong_code = 11,
   good = {gunshot, "", "", DRY}, ok = info(gunshot, GUNSHOT_DB)},
  {"QV_CHAINSCOPE_Wwise_GetVolumeForMediaId", fails = check.NIL,
   wrong = {"project", "1", 1, 2, 3}, wrong_result = check.EMPTY_TABLE, wrong_code = 41,
   good = {nil, 1, "", "", DRY, n = 5}, ok = info(grass, GRASS_DB)},
  {"QV_CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId", fails = check.NIL,
   wrong = {7, 0.5, {}, {}, "options"}, wrong_result = check.EMPTY_TABLE, wrong_code = 41,
   good = {project, 0, "", "", DRY}, ok = info(wind, WIND_DB)},
  {"QV_CHAINSCOPE_Wwise_GetVolumeForMediaItemList", fails = check.NIL,
   wrong = {gunshot, "", "", DRY}, wrong_result = check.EMPTY_TABLE, wrong_code = 0,
   good = {{gunshot, stray, "x", wind}, "", "", DRY}, good_code = 26,
   ok = {{{Item = gunshot, Volume = GUNSHOT_DB}, {Item = wind, Volume = WIND_DB}}, n = 1}},
})

check.cases("QV_CHAINSCOPE_Wwise_GetVolumeForMediaItem", {
  {"of an item no Sound is named after", {stray, "", "", DRY}, check.EMPTY_TABLE, 29},
  {"below a parent without that Sound", {gunshot, "", "\\Actor-Mixer Hierarchy\\Default Work Unit", DRY},
   check.EMPTY_TABLE, 29},
  {"with added bus volume", {gunshot, "", "", {ExcludeBusList = {"Slapback"}, AddBusList = {Name = "SFX", Volume = -2}}},
   info(gunshot, GUNSHOT_DB - 2), 0},
})

-- GAINSMITH: no results; each item's new volume shows what it did. With volume type 4 the
-- volume becomes the table's loudness less the additional volume.
local TABLE = {{Name = "Gunshot", Loudness = -20}, {Name = "Footstep", Loudness = -24}, {Name = "default", Loudness = -30}}

local function volume_db(item)
  return math.log(host_sim.get_item_value(item, "D_VOL")) / 0.115129254
end
local function volume_is(item, db)
  return function(r)
    check.results(r, check.NOTHING)
    check.near(volume_db(item), db, "volume in dB", 1e-6)
  end
end

check.rows("GAINSMITH", {
  {"QV_GAINSMITH_SetVolumeForMediaItem", fails = check.NOTHING,
   wrong = {"Gunshot", TABLE, 4, 0}, wrong_code = 11,
   good = {gunshot, TABLE, 4, -3}, ok = volume_is(gunshot, -17)},
  {"QV_GAINSMITH_SetVolumeForMediaId", fails = check.NOTHING,
   wrong = {nil, 99, TABLE, 4, 0, n = 5}, wrong_code = 11,
   good = {nil, 1, TABLE, 4, 0.5, n = 5}, ok = volume_is(grass, -24.5)},
  {"QV_GAINSMITH_SetVolumeForSelectedMediaId", fails = check.NOTHING,
   wrong = {project, 0, "table", 4, 0}, wrong_code = 27,
   good = {project, 0, TABLE, 4, 0}, ok = volume_is(wind, -30)},
  {"QV_GAINSMITH_SetVolumeForMediaItemList", fails = check.NOTHING,
   wrong = {"items", TABLE, 4, {}}, wrong_code = 0,
   -- CHAINSCOPE's list is GAINSMITH's additional-volume list, unchanged.
   good = function()
     local measured = reaper.QV_CHAINSCOPE_Wwise_GetVolumeForMediaItemList({gunshot, wind}, "", "", DRY)
     return {{gunshot, "x", wind}, TABLE, 4, measured}
   end, good_code = 26,
   ok = function(r)
     check.results(r, check.NOTHING)
     check.near(volume_db(gunshot), -20 - GUNSHOT_DB, "gunshot in dB", 1e-6)
     check.near(volume_db(wind), -30 - WIND_DB, "wind in dB", 1e-6)
   end},
})

-- The volume type reaches the operation unchanged: a measured peak (the tones peak at
-- amplitude 0.5, about -6.02 dB) moves the volume by target - peak.
host_sim.set_item_value(grass, "D_VOL", 1.0)
check.cases("QV_GAINSMITH_SetVolumeForMediaItem", {
  {"matching the maximum peak", {grass, TABLE, 3, 0}, function()
     check.near(volume_db(grass), -24 + 6.02, "volume in dB", 0.01)
   end, 0},
  {"with an empty loudness table", {grass, {}, 4, 0}, check.NOTHING, 27},
})

-- An infinite loudness would give an infinite gain: the call fails and the item keeps its gain.
local grass_gain = host_sim.get_item_value(grass, "D_VOL")
check.cases("QV_GAINSMITH_SetVolumeForMediaItem", {
  {"with an infinite loudness", {grass, {{Name = "", Loudness = math.huge}}, 4, 0}, function(r)
     check.results(r, check.NOTHING)
     check.eq(host_sim.get_item_value(grass, "D_VOL"), grass_gain, "gain")
   end, 1},
})

check.finish()
