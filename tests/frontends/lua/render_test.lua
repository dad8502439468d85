-- The render bindings: settings written and read back, real renders of an item with audio, and
-- the settings of a project file.
local check = require("fern_check")

local project = host_sim.current_project()
local track = host_sim.add_track(project)
check.item(track, 0, "Tone")
local out = check.work .. "/out"
local WAV16 = host_sim.render_format("wav", 16)

local SETTINGS = {OutputDir = out, FileName = "mix", Format = WAV16, Format2 = "", RenderingTarget = 0,
                  RenderingRangeType = 1, StartPos = 0.0, EndPos = 0.0, SamplingRate = 48000.0, Channels = 1,
                  TailMs = 0.0, IsTail = false, RenderingSetting = 0}

local function exists(path)
  local file = io.open(path, "rb")
  if file then file:close() end
  return file ~= nil
end

local function settings_are(expected)
  return function(r)
    check.eq(r.n, 1, "result count")
    for key, value in pairs(expected) do check.eq((r[1] or {})[key], value, key) end
  end
end

local function rendered(primary)
  return function(r)
    check.eq(r.n, 2, "result count")
    check.eq(r[1], {primary}, "primary files")
    check.eq(r[2], {}, "secondary files")
    check.ok(exists(primary), "the file was written")
  end
end

local projectFile = check.work .. "/song.rpp"
local file = assert(io.open(projectFile, "w"))
file:write("<REAPER_PROJECT 0.1 \"7.0\"\n  RENDER_FILE \"/renders/out dir\"\n  RENDER_PATTERN stems\n",
           "  RENDER_FORMAT ", host_sim.render_format("flac", 24), "\n  RENDER_SRATE 96000\n  RENDER_CHANNELS 2\n>\n")
file:close()

check.rows("render", {
  {"QV_SetRenderSetting", min = 2, fails = check.NOTHING,
   wrong = {"project", "options"}, wrong_code = 0,
   good = {project, SETTINGS}, ok = check.NOTHING},
  {"QV_GetRenderSetting", fails = check.NIL,
   -- Anything but a live project reads the current project.
   wrong = {"project"}, wrong_result = settings_are(SETTINGS), wrong_code = 0,
   good = {project}, ok = settings_are(SETTINGS)},
  {"QV_RenderToAudioFile", fails = check.TWO_EMPTY_TABLES,
   wrong = {5, "options"}, wrong_result = rendered(out .. "/mix.wav"), wrong_code = 0,
   good = {project, {FileName = "take", SamplingRate = 44100}}, ok = rendered(out .. "/take.wav")},
  {"QV_GetRenderSettingFromProject", min = 1, fails = check.NIL,
   wrong = {{projectFile}}, wrong_code = 43,
   good = {projectFile}, ok = settings_are({OutputDir = "/renders/out dir", FileName = "stems",
                                            Format = host_sim.render_format("flac", 24), SamplingRate = 96000.0,
                                            Channels = 2})},
})

-- Another open tab that is not the current one: its settings are the ones written and read, and
-- a render holds the options there while the host renders the current tab as it is.
local other = host_sim.add_project()
check.cases("QV_SetRenderSetting", {{"on another tab", {other, {FileName = "other"}}, check.NOTHING, 0}})
check.cases("QV_GetRenderSetting", {
  {"of another tab", {other}, settings_are({FileName = "other"}), 0},
  {"of the current tab, which stays", {project}, settings_are(SETTINGS), 0},
})
check.cases("QV_RenderToAudioFile", {{"of another tab", {other, {FileName = "take"}}, rendered(out .. "/mix.wav"), 0}})

-- Out-of-range targets and range types, and a target of another kind, as the options read them.
local function written(expected)
  return function()
    settings_are(expected)(table.pack(reaper.QV_GetRenderSetting(project)))
  end
end
check.cases("QV_SetRenderSetting", {
  {"target 2, range type 0", {project, {RenderingTarget = 2, RenderingRangeType = 0}},
   written({RenderingTarget = 2, RenderingRangeType = 0}), 0},
  {"target 7, range type 9", {project, {RenderingTarget = 7, RenderingRangeType = 9}},
   written({RenderingTarget = 0, RenderingRangeType = 1}), 0},
  {"a target given as text", {project, {RenderingTarget = "3"}}, written({RenderingTarget = 0}), 0},
})

-- A render that writes nothing: two empty tables.
check.cases("QV_RenderToAudioFile", {
  {"into a folder that cannot be made", {project, {OutputDir = "/dev/null/out"}}, check.TWO_EMPTY_TABLES},
})

check.cases("QV_GetRenderSettingFromProject", {
  {"of a file that does not exist", {check.work .. "/none.rpp"}, check.NIL, 43},
})

check.finish()
