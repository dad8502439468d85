-- Helpers of the Lua tests: the module, value comparison, and the three calls every binding
-- is checked with, driven by one row per binding.
local check = {}

require("reaper_KORVANE_FERN")

check.port = tonumber(arg[1])
check.work = arg[2]

-- Failure results (and other fixed results), as packed result lists.
check.NIL = {n = 1}
check.NIL2 = {n = 2}
check.NIL3 = {n = 3}
check.NOTHING = {n = 0}
check.FALSE = {false, n = 1}
check.EMPTY_TEXT = {"", n = 1}
check.EMPTY_TABLE = {{}, n = 1}
check.TWO_EMPTY_TABLES = {{}, {}, n = 2}

-- A code no operation stores: set before a call, it shows whether anything stored or
-- cleared a code since.
check.UNTOUCHED = -1

local failures = 0
local context = "?"

-- Canonical text of a value: tables with sorted keys, numbers with their subtype, so that
-- integer 3 and float 3.0 differ.
local function describe(v)
  local t = type(v)
  if t == "table" then
    local keys = {}
    for k in pairs(v) do keys[#keys + 1] = k end
    table.sort(keys, function(a, b)
      if type(a) ~= type(b) then return type(a) < type(b) end
      return a < b
    end)
    local parts = {}
    for _, k in ipairs(keys) do parts[#parts + 1] = describe(k) .. "=" .. describe(v[k]) end
    return "{" .. table.concat(parts, ",") .. "}"
  elseif t == "number" then
    return (math.type(v) == "integer" and "int:" or "float:") .. string.format("%.14g", v)
  elseif t == "string" then
    return string.format("%q", v)
  elseif t == "userdata" then
    return "ud:" .. tostring(v)
  end
  return tostring(v)
end
check.describe = describe

function check.fail(message)
  failures = failures + 1
  io.stderr:write(context .. ": " .. message .. "\n")
end

function check.eq(actual, expected, what)
  local a, e = describe(actual), describe(expected)
  if a ~= e then check.fail((what or "value") .. ": got " .. a .. ", expected " .. e) end
end

function check.near(actual, expected, what, tolerance)
  if type(actual) ~= "number" or math.abs(actual - expected) > (tolerance or 1e-9) then
    check.fail((what or "value") .. ": got " .. describe(actual) .. ", expected about " .. expected)
  end
end

function check.ok(condition, what)
  if not condition then check.fail(what) end
end

function check.code() return host_sim.error_code() end

-- The Name fields of a list of tables (nil gives none).
function check.names(list)
  local out = {}
  for i, entry in ipairs(list or {}) do out[i] = entry.Name end
  return out
end

function check.set_context(text) context = text end

-- The packed results of a call, with the error code set to UNTOUCHED first.
function check.call(name, args)
  args = args or {}
  host_sim.set_error_code(check.UNTOUCHED)
  return table.pack(reaper[name](table.unpack(args, 1, args.n or #args)))
end

-- Checks a packed result list against an expected one: count and every value.
function check.results(r, expected)
  check.eq(r.n, expected.n, "result count")
  for i = 1, math.max(r.n, expected.n) do check.eq(r[i], expected[i], "result " .. i) end
end

local function expect(r, expectation)
  if type(expectation) == "function" then
    expectation(r)
  elseif expectation ~= nil then
    check.results(r, expectation)
  end
end

local function args_of(row, key)
  local args = row[key]
  if type(args) == "function" then return args() end
  return args
end

-- One row per binding:
--   [1]         published name
--   min         minimum argument count (0 or absent: none)
--   fails       the failure result (a packed list)
--   good        arguments of a successful call (or a function giving them), checked by
--   ok          a packed list or function(r); the code must be 0 afterwards (or good_code)
--   wrong       arguments of the wrong kinds (or missing), checked by wrong_result (default:
--               fails) and wrong_code
-- Each row runs, in order: too few arguments (the first min - 1 of good, which must give 44
-- and the failure result), the wrong kinds, then the success. The good arguments are made
-- once, before the first call. Codes are checked right after each call.
function check.rows(title, rows)
  for _, row in ipairs(rows) do
    local name = row[1]
    local good = row.good ~= nil and args_of(row, "good") or nil
    if (row.min or 0) > 0 then
      context = title .. " " .. name .. " with too few arguments"
      local r = check.call(name, table.pack(table.unpack(good, 1, row.min - 1)))
      check.eq(check.code(), 44, "error code")
      check.results(r, row.fails)
    end
    if row.wrong ~= nil then
      context = title .. " " .. name .. " with arguments of the wrong kinds"
      local r = check.call(name, args_of(row, "wrong"))
      if row.wrong_code ~= nil then check.eq(check.code(), row.wrong_code, "error code") end
      expect(r, row.wrong_result or row.fails)
    end
    if good ~= nil then
      context = title .. " " .. name
      local r = check.call(name, good)
      check.eq(check.code(), row.good_code or 0, "error code")
      expect(r, row.ok)
    end
  end
end

-- Calls of one binding with different arguments: {label, args, expected result, code}.
function check.cases(name, cases)
  for _, c in ipairs(cases) do
    context = name .. " " .. c[1]
    local r = check.call(name, c[2])
    if c[4] ~= nil then check.eq(check.code(), c[4], "error code") end
    expect(r, c[3])
  end
end

function check.connect()
  context = "connect"
  check.ok(reaper.QV_Wwise_Connect("127.0.0.1", check.port), "the fake Wwise server answers")
end

-- Writes a sine tone to a WAV file in the scratch folder and returns its path.
function check.tone(name, seconds, amplitude, frequency)
  local path = check.work .. "/" .. name .. ".wav"
  assert(host_sim.write_tone(path, 48000, 1, seconds or 1.0, frequency or 440, amplitude or 0.5) == 0, path)
  return path
end

-- Adds an item with one take named `name` playing a real tone to the track.
function check.item(track, position, name, amplitude)
  local path = check.tone(name .. "_" .. position, 1.0, amplitude)
  local item = host_sim.add_item(track, position, 1.0)
  host_sim.add_take(item, name, host_sim.open_source(path))
  return item
end

function check.finish()
  -- A script leaves no connection behind it.
  if check.port ~= nil then reaper.QV_Wwise_Disconnect() end
  if failures > 0 then error(failures .. " check(s) failed", 0) end
  print("all checks passed")
end

return check
