#!/usr/bin/python3
"""A loudness report from Python, through the library's C exports (ctypes).

Connects to the Wwise authoring application, walks the Actor-Mixer Hierarchy and reads the
total volume of every Sound; puts items named after some Sounds into the host project, asks
CHAINSCOPE for the Wwise-side volume of each item and lets GAINSMITH set the item volumes from
a loudness table less that volume; writes everything into an .xlsx report; renders the items;
prints a readable summary.

Outside the host it runs against the host simulator and the fake Wwise server of a build:

    /usr/bin/python3 examples/report.py --build build

which starts the fake server itself. To use a server that is already running, give its port:

    /usr/bin/python3 examples/report.py --library LIB.so --sim libfern_host_sim.so --port 8080

Every option can come from the environment instead: FERN_BUILD_DIR, FERN_LIBRARY,
FERN_SIM_LIBRARY, FERN_WAAPI_PORT, FERN_REPORT_DIR. The exit status is 0 when every step
worked.
"""

import argparse
import ctypes
import json
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fern_ctypes  # noqa: E402
from fern_ctypes import item_ref, js, typed_value  # noqa: E402

# Items of the host project: one per Wwise Sound (at most MAX_ITEMS), named after it, each
# with a tone of its own level.
MAX_ITEMS = 3
AMPLITUDES = [0.5, 0.25, 0.8]
# Loudness targets by name: the first entry whose name occurs in the item's name, else "".
LOUDNESS_TABLE = [("Footstep", -18.0), ("", -23.0)]
# The sample project's reverb sends lead to the master bus as well, which Wwise counts twice:
# the totals follow the dry path only, as the Lua example does.
VOLUME_OPTIONS = js({"ExcludeBusList": ["Slapback", "Room Verb", "Tail Verb"]})
AVERAGE_RMS = 2  # GAINSMITH's measurement: the average RMS of the item
SELECTED_ITEMS = 3  # the render target: each selected item to a file of its own
BUFFER = 1 << 16


class Failed(Exception):
    pass


def options():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    env = os.environ.get
    parser.add_argument("--build", default=env("FERN_BUILD_DIR"), help="a build folder to take everything from")
    parser.add_argument("--variant", default="7", choices=["7", "6"], help="library variant within --build")
    parser.add_argument("--library", default=env("FERN_LIBRARY"))
    parser.add_argument("--sim", default=env("FERN_SIM_LIBRARY"))
    parser.add_argument("--port", type=int, default=env("FERN_WAAPI_PORT"))
    parser.add_argument("--out", default=env("FERN_REPORT_DIR"), help="folder for the report and the renders")
    args = parser.parse_args()
    if args.build:
        args.library = args.library or os.path.join(args.build, f"libreaper_KORVANE_FERN_for_{args.variant}.x.so")
        args.sim = args.sim or os.path.join(args.build, "testing", "host", "libfern_host_sim.so")
    if not (args.library and args.sim and (args.port or args.build)):
        parser.error("give --build, or --library, --sim and --port")
    args.out = args.out or tempfile.mkdtemp(prefix="fern_report_")
    return args


def start_fake_server(build):
    server = subprocess.Popen([os.path.join(build, "testing", "waapi", "fake_waapi_server")],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    return server, int(server.stdout.readline())


class Report:
    def __init__(self, session, out):
        self.session, self.lib, self.sim = session, session.lib, session.sim
        self.out = out
        self.buffer = ctypes.create_string_buffer(BUFFER)

    def text(self):
        return self.buffer.value.decode()

    def json(self):
        return json.loads(self.text())

    # ---- Wwise ------------------------------------------------------------------------------

    def walk_hierarchy(self):
        if self.lib.py_Wwise_GetChildrenList(b"\\Actor-Mixer Hierarchy", True, self.buffer, BUFFER) != 0:
            raise Failed("cannot read the Actor-Mixer Hierarchy")
        tree = [typed_value(o["Path"]) for o in self.json()]
        if self.lib.py_Wwise_SearchSoundItemFromName(b"", b"", False, self.buffer, BUFFER) != 0:
            raise Failed("cannot list the Sounds")
        sounds = []
        for sound in self.json():
            total = ctypes.c_double()
            ok = self.lib.py_Wwise_GetTotalVolume(typed_value(sound["ID"]).encode(), b"", VOLUME_OPTIONS,
                                                  ctypes.byref(total)) == 0
            sounds.append((typed_value(sound["Name"]), typed_value(sound["Path"]), total.value if ok else None))
        return tree, sounds

    # ---- the host project ----------------------------------------------------------------------

    def make_items(self, sounds):
        track = self.sim.fern_sim_add_track(None)
        items = []
        measured = [name for name, _, total in sounds if total is not None][:MAX_ITEMS]
        for index, sound in enumerate(measured):
            name, amplitude = sound + ".wav", AMPLITUDES[index % len(AMPLITUDES)]
            path = os.path.join(self.out, "sources", name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if self.sim.fern_sim_write_tone(path.encode(), 48000, 1, 1.0, 440.0, amplitude, b"PCM_16") != 0:
                raise Failed("cannot write " + path)
            item = self.sim.fern_sim_add_item(track, 2.0 * index, 1.0)
            self.sim.fern_sim_add_take(item, name.encode(), self.sim.fern_sim_open_source(path.encode()))
            self.sim.fern_sim_set_item_selected(item, 1)
            items.append((name, item))
        return items

    def wwise_volumes(self, items):
        """CHAINSCOPE: the Wwise volume of each item's Sound, as GAINSMITH takes it."""
        item_list = js([item_ref(item) for _, item in items])
        if self.lib.py_CHAINSCOPE_Wwise_GetVolumeForMediaItemList(item_list, b"", b"", VOLUME_OPTIONS, self.buffer, BUFFER) != 0:
            raise Failed("CHAINSCOPE could not measure every item")
        return item_list, self.text()

    def match_loudness(self, item_list, additional):
        table = js([{"Name": {"string": name}, "Loudness": {"double": loudness}} for name, loudness in LOUDNESS_TABLE])
        if self.lib.py_GAINSMITH_SetVolumeForMediaItemList(item_list, table, AVERAGE_RMS, additional.encode()) != 0:
            raise Failed("GAINSMITH could not set every item")

    def item_volume_db(self, item):
        return 20 * math.log10(self.sim.fern_sim_get_item_value(item, b"D_VOL"))

    # ---- the workbook ----------------------------------------------------------------------------

    def write_workbook(self, sounds, items, wwise_by_item):
        path = os.path.join(self.out, "loudness_report.xlsx")
        lib = self.lib
        document = lib.py_Excel_CreateDocument(path.encode(), True)
        if not document:
            raise Failed("cannot create " + path)
        try:
            sheet = lib.py_Excel_OpenWorksheet_ByNumber(document, 1)
            lib.py_Excel_RenameWorksheet(sheet, b"Sounds")
            self.fill(sheet, [("Sound", "Path", "Total volume (dB)")] +
                      [(name, path_, "" if total is None else f"{total:.2f}") for name, path_, total in sounds])
            sheet = lib.py_Excel_AddWorksheet(document, b"Items")
            if not sheet:
                raise Failed("cannot add the Items sheet")
            self.fill(sheet, [("Item", "Wwise volume (dB)", "Item volume (dB)")] +
                      [(name, f"{wwise_by_item[item]:.2f}", f"{self.item_volume_db(item):.2f}") for name, item in items])
            lib.py_Excel_SaveDocument(document, b"")
            # Read one row back through the search, as a check that the workbook holds it.
            lib.py_Excel_SearchRowsInWorksheet(sheet, items[0][0].encode(), b"A", b"", False, self.buffer, BUFFER)
            found = self.json()
            if not found.get("Cells"):
                raise Failed("the report does not hold " + items[0][0])
        finally:
            lib.py_Excel_CloseFile(document)
        return path

    def fill(self, sheet, rows):
        for r, row in enumerate(rows, start=1):
            for c, value in enumerate(row, start=1):
                self.lib.py_Excel_SetCellValue_ByNumber(sheet, r, c, str(value).encode())

    # ---- rendering ---------------------------------------------------------------------------

    def render_items(self, items):
        self.sim.fern_sim_set_project_info_string(None, b"RENDER_FORMAT", self.sim.fern_sim_render_format(b"wav", 24))
        render_options = js({"OutputDir": {"string": os.path.join(self.out, "renders")},
                             "FileName": {"string": "item"},
                             "RenderingTarget": {"int": SELECTED_ITEMS},
                             "SamplingRate": {"double": 48000.0}})
        secondary = ctypes.create_string_buffer(BUFFER)
        self.lib.py_RenderToAudioFile(None, render_options, self.buffer, BUFFER, secondary, BUFFER)
        files = [typed_value(f) for f in self.json()]
        if len(files) != len(items) or not all(os.path.isfile(f) for f in files):
            raise Failed("the render did not write one file per item")
        return [(f, self.seconds_of(f)) for f in files]

    def seconds_of(self, path):
        """The length of an audio file in seconds, as the host reads it."""
        return self.sim.fern_sim_source_length(self.sim.fern_sim_open_source(path.encode()))


def main():
    args = options()
    server = None
    if not args.port:
        server, args.port = start_fake_server(args.build)
    session = fern_ctypes.Session(args.library, args.sim)
    try:
        if not session.connect(args.port):
            raise Failed(f"cannot connect to Wwise at port {args.port}")
        report = Report(session, args.out)
        tree, sounds = report.walk_hierarchy()
        items = report.make_items(sounds)
        if not items:
            raise Failed("the project has no Sound whose total volume could be read")
        item_list, wwise_volumes = report.wwise_volumes(items)
        wwise_by_item = {info["Item"]["MediaItem*"]: typed_value(info["Volume"]) for info in json.loads(wwise_volumes)}
        report.match_loudness(item_list, wwise_volumes)
        workbook = report.write_workbook(sounds, items, wwise_by_item)
        renders = report.render_items(items)

        print("Actor-Mixer Hierarchy:")
        for path in tree:
            parts = path.strip("\\").split("\\")
            print("  " * (len(parts) - 1) + parts[-1])
        print("\nSounds and their total volume in Wwise:")
        for name, path, total in sounds:
            print(f"  {name:<14} {'n/a' if total is None else f'{total:.2f} dB':>10}   {path}")
        print("\nItems, their Sound's Wwise volume and the item volume GAINSMITH set:")
        for name, item in items:
            print(f"  {name:<18} Wwise {wwise_by_item[item]:7.2f} dB   item {report.item_volume_db(item):7.2f} dB")
        print(f"\nReport written to {workbook}")
        for path, seconds in renders:
            print(f"Rendered: {path} ({seconds:.2f} s)")
        return 0
    except Failed as failure:
        print("report failed: " + str(failure), file=sys.stderr)
        return 1
    finally:
        session.close()
        if server:
            server.stdin.close()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
