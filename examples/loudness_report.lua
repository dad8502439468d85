-- Loudness report: for every Sound of the Wwise project, the volume Wwise applies to it and
-- the volume its host item needs to meet a loudness table, written to an .xlsx workbook, then
-- a render of the mix.
--
--   In REAPER: select the items (named after their Wwise Sounds), run this script with Wwise
--   open (WAAPI on port 8080).
--   Without REAPER: `bash scripts/run.sh` runs it in the host simulator against the fake Wwise
--   server; the simulator builds one item of real audio per Sound.
--
-- Arguments (given by run.sh): the WAAPI port and the folder to write into.
local port = tonumber(arg and arg[1]) or 8080
local outDir = (arg and arg[2]) or os.getenv("HOME") or "."

require("reaper_KORVANE_FERN")

-- Bus sends to reverbs are left out: the volumes are those of the dry path to the master bus.
local OPTIONS = {ExcludeBusList = {"Slapback", "Room Verb", "Tail Verb"}}
-- Target loudness per name part, in dB; "default" for every other item.
local LOUDNESS = {
  {Name = "VO_", Loudness = -24},
  {Name = "Footstep", Loudness = -30},
  {Name = "default", Loudness = -23},
}
local AVERAGE_RMS = 2  -- the measurement GAINSMITH matches

local function fail(what)
  error(what .. " failed (error code " .. tostring(host_sim and host_sim.error_code() or "?") .. ")", 0)
end

local function decibels(gain) return 20 * math.log(gain, 10) end

-- ---- Wwise: connect and walk the hierarchy --------------------------------------------------

if not reaper.QV_Wwise_Connect("127.0.0.1", port) then fail("Connecting to Wwise on port " .. port) end
local projectName = reaper.QV_Wwise_GetProjectName()

local hierarchy = reaper.QV_Wwise_GetChildrenList("\\Actor-Mixer Hierarchy", true) or fail("Reading the hierarchy")
local sounds = reaper.QV_Wwise_SearchSoundItemFromName("", "", false) or fail("Finding the Sounds")
table.sort(sounds, function(a, b) return a.Path < b.Path end)

-- ---- the host items, one per Sound ------------------------------------------------------------

local items = {}
if host_sim then
  -- The simulator's project: one track, one item of real audio per Sound, named after it.
  os.execute("mkdir -p '" .. outDir .. "/audio'")
  local track = host_sim.add_track(host_sim.current_project())
  for i, sound in ipairs(sounds) do
    local path = outDir .. "/audio/" .. sound.Name .. ".wav"
    host_sim.write_tone(path, 48000, 1, 1.0, 220 * i, 0.1 * i)
    local item = host_sim.add_item(track, 2 * (i - 1), 1.0)
    host_sim.add_take(item, sound.Name, host_sim.open_source(path))
    host_sim.set_item_selected(item, true)
    items[#items + 1] = item
  end
else
  for i = 0, reaper.CountSelectedMediaItems(0) - 1 do items[#items + 1] = reaper.GetSelectedMediaItem(0, i) end
end

-- ---- volumes: Wwise totals, CHAINSCOPE per item, GAINSMITH ------------------------------------

local totals = {}
for _, sound in ipairs(sounds) do
  totals[sound.Name] = reaper.QV_Wwise_GetTotalVolume(sound.ID, "", OPTIONS)
end

-- CHAINSCOPE finds each item's Sound by name and answers the item with its Wwise volume; the
-- same list is GAINSMITH's additional volume, so the item makes up only what Wwise does not.
local measured = reaper.QV_CHAINSCOPE_Wwise_GetVolumeForMediaItemList(items, "", "", OPTIONS) or {}
local wwiseVolume = {}
for _, info in ipairs(measured) do wwiseVolume[info.Item] = info.Volume end

reaper.QV_GAINSMITH_SetVolumeForMediaItemList(items, LOUDNESS, AVERAGE_RMS, measured)

local function item_volume_db(item)
  if host_sim then return decibels(host_sim.get_item_value(item, "D_VOL")) end
  return decibels(reaper.GetMediaItemInfo_Value(item, "D_VOL"))
end

-- ---- the workbook -----------------------------------------------------------------------------

local reportPath = outDir .. "/loudness_report.xlsx"
local document = reaper.QV_Excel_CreateDocument(reportPath) or fail("Creating the workbook")
local sheet = reaper.QV_Excel_AddWorksheet(document, "Loudness") or fail("Adding the worksheet")
local header = {"Sound", "Path", "Wwise total (dB)", "CHAINSCOPE (dB)", "Item volume (dB)"}
for column, title in ipairs(header) do reaper.QV_Excel_SetCellValue_ByNumber(sheet, 1, column, title) end

local rows = {}
for i, sound in ipairs(sounds) do
  local item = items[i]
  local row = {
    sound.Name,
    sound.Path,
    totals[sound.Name] and string.format("%.2f", totals[sound.Name]) or "-",
    item and wwiseVolume[item] and string.format("%.2f", wwiseVolume[item]) or "-",
    item and string.format("%.2f", item_volume_db(item)) or "-",
  }
  rows[#rows + 1] = row
  for column, text in ipairs(row) do reaper.QV_Excel_SetCellValue_ByNumber(sheet, i + 1, column, text) end
end
reaper.QV_Excel_SaveDocument(document, "")
reaper.QV_Excel_CloseFile(document)

-- Read back what was saved: the report is a real workbook.
local reopened = reaper.QV_Excel_OpenFile(reportPath) or fail("Reopening the workbook")
local found = reaper.QV_Excel_SearchRowsInWorksheet(reaper.QV_Excel_OpenWorksheet(reopened, "Loudness"), "Footstep",
                                                    "A", "", false) or fail("Searching the workbook")
local footstepRows = 0
for _ in pairs(found.Cells) do footstepRows = footstepRows + 1 end
reaper.QV_Excel_CloseFile(reopened)

-- ---- render ----------------------------------------------------------------------------------

reaper.QV_Wwise_Disconnect()

-- Over the project's own range: a new project renders all of it.
local primary = reaper.QV_RenderToAudioFile(nil, {OutputDir = outDir .. "/render", FileName = "mix",
                                                  SamplingRate = 48000, Channels = 2})

-- The length of an audio file in seconds, as the host reads it.
local function seconds_of(file)
  if host_sim then return host_sim.source_length(host_sim.open_source(file)) end
  local source = reaper.PCM_Source_CreateFromFile(file)
  local seconds = reaper.GetMediaSourceLength(source)
  reaper.PCM_Source_Destroy(source)
  return seconds
end

-- ---- summary ---------------------------------------------------------------------------------

local objects = #hierarchy
print(("Wwise project %s: %d objects in the Actor-Mixer Hierarchy, %d Sounds"):format(projectName, objects, #sounds))
print()
print(("%-16s %16s %16s %16s"):format("Sound", "Wwise total dB", "CHAINSCOPE dB", "item volume dB"))
for _, row in ipairs(rows) do print(("%-16s %16s %16s %16s"):format(row[1], row[3], row[4], row[5])) end
print("(item volume: what GAINSMITH set so that the measured RMS meets the table's target less the Wwise volume)")
print()
print(("Report: %s (%d rows, %d of them footsteps)"):format(reportPath, #rows, footstepRows))
for _, file in ipairs(primary) do print(("Rendered: %s (%.2f s)"):format(file, seconds_of(file))) end
