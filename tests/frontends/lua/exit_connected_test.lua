-- A script that ends while the library is still connected to Wwise, as a host that quits with
-- the connection open: the process must end cleanly (the sanitizer build reports any use of
-- freed memory while the connection is closed at exit).
require("reaper_KORVANE_FERN")
local port = tonumber(arg[1])
assert(reaper.QV_Wwise_Connect("127.0.0.1", port, 2000), "connect")
local children = reaper.QV_Wwise_GetChildrenList("\\Actor-Mixer Hierarchy", true)
assert(type(children) == "table" and #children > 0, "the hierarchy is read")
-- no QV_Wwise_Disconnect on purpose
