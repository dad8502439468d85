#!/usr/bin/env python3
"""The Python exports as a Python caller meets them: through ctypes, with the library loaded
beside the host simulator's plug-in record, the fake Wwise authoring server running in its own
process and the error bridge's companion installed under a temporary HOME.

One table, ROWS, describes every export: a scene that gives valid arguments, what its success
must show, and a scene in which its operation fails. The generic cases (null pointers, JSON
that does not parse, JSON of the wrong form, small and zero-size buffers, failure results,
no connection) run over the whole table; each export's success is checked with real data.

Environment: FERN_LIBRARY, FERN_SIM_LIBRARY, FERN_WAAPI_SERVER (the server program),
FERN_COMPANION (the companion stand-in), FERN_SOURCE_DIR.
"""

import ctypes
import json
import math
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.environ["FERN_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE_DIR, "examples"))
import fern_ctypes  # noqa: E402
from fern_ctypes import js, item_ref  # noqa: E402

import openpyxl  # noqa: E402

SIGNATURES = {name: (result, fern_ctypes.kinds(signature)) for name, result, signature in fern_ctypes.EXPORTS}

# Objects of the fake server's projects.
DEFAULT = {
    "Voices": "{C0000000-0000-0000-0000-000000000001}",
    "Hello": "{C0000000-0000-0000-0000-000000000002}",
    "Goodbye": "{C0000000-0000-0000-0000-000000000004}",
    "PlayHello": "{D0000000-0000-0000-0000-000000000001}",
    "MasterBus": "{B0000000-0000-0000-0000-000000000001}",
    "Reverb": "{B0000000-0000-0000-0000-000000000003}",
    "Missing": "{00000000-0000-0000-0000-0000000000AA}",
}
GAME = {
    "VoGreeting": "{65000000-0000-0000-0000-000000000001}",
    "Gunshot": "{65000000-0000-0000-0000-000000000002}",
}
STATES = {
    "DefaultWorkUnit": "{A1000000-0000-0000-0000-000000000011}",
    "Voices": "{F1000000-0000-0000-0000-000000000001}",
    "StoneStep": "{F1000000-0000-0000-0000-000000000005}",
    "Stone": "{F2000000-0000-0000-0000-000000000003}",
    "Health": "{F3000000-0000-0000-0000-000000000001}",
    "High": "{F3000000-0000-0000-0000-000000000004}",
}
# With the master bus cut and 1.25 dB added on VO, in English, VO_Greeting measures -9.75 and
# Gunshot -7.75 (the game project's worked figures).
CHAINSCOPE_OPTIONS = js({"ExcludeBusList": ["Master Audio Bus"], "AddBusList": {"Name": "VO", "Volume": 1.25}})
ENGLISH = b"English(US)"

SENTINEL_CODE = 77          # stored before every call: a call that runs no operation leaves it
SENTINEL_OUT = -12345       # in every result pointer before a call
MARK = 0x7E                 # every byte of a buffer before a call
CAPACITY = 1 << 16

GETTERS = {"py_Wwise_GetSelectedObjectList", "py_Wwise_GetAllActorAncestorList", "py_Wwise_GetAllBusAncestorList",
           "py_Wwise_GetUserAuxSend", "py_Wwise_GetSwitchSet", "py_Wwise_GetPropertyList"}
CONSTANTS = {"py_Wwise_ContainerType_Random": 0, "py_Wwise_ContainerType_Sequence": 1,
             "py_Wwise_ContainerType_Switch": 2, "py_Wwise_ContainerType_Blend": 3}


def failure_result(name):
    result = SIGNATURES[name][0]
    if result == "int":
        return -1 if name in GETTERS else 1
    return False if result == "bool" else None


def written(raw):
    """The text a buffer holds: its bytes up to the first NUL."""
    return raw.split(b"\0", 1)[0]


def cell(value, kind="string"):
    return {kind: value}


# ---- the environment: HOME with the companion, stand-in commands, server, library --------------

class World:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="fern_py_")
        self.home = os.path.join(self.root, "home")
        plugins = os.path.join(self.home, "Library", "Application Support", "REAPER", "UserPlugins")
        os.makedirs(plugins)
        companion = os.path.join(plugins, os.path.basename(os.environ["FERN_COMPANION"]))
        shutil.copy(os.environ["FERN_COMPANION"], companion)
        os.environ["HOME"] = self.home
        # The library runs macOS commands ("defaults" for the locale); stand-ins answer here.
        bin_dir = os.path.join(self.root, "bin")
        os.makedirs(bin_dir)
        for name in ("defaults", "osascript", "open"):
            target = os.path.join(bin_dir, name)
            shutil.copy(os.path.join(SOURCE_DIR, "testing", "commands", name), target)
            os.chmod(target, stat.S_IRWXU)
        os.environ["PATH"] = bin_dir + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")

        self.server = subprocess.Popen([os.environ["FERN_WAAPI_SERVER"]], stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, text=True)
        self.port = int(self.server.stdout.readline())
        self.session = fern_ctypes.Session(os.environ["FERN_LIBRARY"], os.environ["FERN_SIM_LIBRARY"])
        self.lib, self.sim = self.session.lib, self.session.sim
        self.companion = ctypes.CDLL(companion)
        self.companion.GetErrorCode.restype = ctypes.c_int
        self.companion.SetErrorCode.argtypes = [ctypes.c_int]
        if not self.session.connect(self.port):
            raise RuntimeError("cannot connect to the fake Wwise server")

    def command(self, line):
        """Runs a server command; the value that follows "ok" in its answer ("" for none)."""
        self.server.stdin.write(line + "\n")
        self.server.stdin.flush()
        answer = self.server.stdout.readline().strip()
        if answer != "ok" and not answer.startswith("ok "):
            raise RuntimeError(line + ": " + answer)
        return answer[3:]

    def close(self):
        self.lib.py_Excel_CloseFile(None)
        self.session.close()
        self.server.stdin.close()
        self.server.wait(timeout=30)
        shutil.rmtree(self.root, ignore_errors=True)


WORLD = None


def setUpModule():
    global WORLD
    WORLD = World()


def tearDownModule():
    WORLD.close()


class Call:
    def __init__(self, result, buffers, outs):
        self.result = result
        self.buffers = buffers  # raw bytes of each buffer, in parameter order
        self.outs = outs        # value of each result pointer, in parameter order

    def text(self, index=0):
        return written(self.buffers[index])

    def json(self, index=0):
        return json.loads(self.text(index).decode())


class ExportTest(unittest.TestCase):
    """Each scene starts fresh: the server's default project, an empty host, no workbook."""

    def setUp(self):
        self.world = WORLD
        self.lib, self.sim = WORLD.lib, WORLD.sim
        self.fresh()

    def tearDown(self):
        self.lib.py_Excel_CloseFile(None)

    def fresh(self):
        self.lib.py_Excel_CloseFile(None)
        self.world.command("reset")
        self.sim.fern_sim_reset()
        self.scratch = tempfile.mkdtemp(dir=self.world.root)
        self.items = []
        self.track = None
        self.last_document = None

    # ---- calling ------------------------------------------------------------------------

    def invoke(self, name, inputs, sizes=None, nulls=()):
        """Calls the export with `inputs` for its plain parameters; buffers (filled with MARK),
        their sizes (CAPACITY unless `sizes` gives one per buffer) and result pointers (holding
        SENTINEL_OUT) are made here. The parameters at the indices in `nulls` go as null. The
        stored error code is SENTINEL_CODE when the export starts."""
        kinds = SIGNATURES[name][1]
        values = iter(inputs)
        args, buffers, outs = [], [], []
        for kind in kinds:
            if kind == "buffer":
                buffer = ctypes.create_string_buffer(bytes([MARK]) * CAPACITY, CAPACITY)
                buffers.append(buffer)
                args.append(buffer)
            elif kind == "size":
                args.append(sizes[len(buffers) - 1] if sizes else CAPACITY)
            elif kind in ("int_out", "double_out"):
                out = ctypes.c_int(SENTINEL_OUT) if kind == "int_out" else ctypes.c_double(SENTINEL_OUT)
                outs.append(out)
                args.append(ctypes.byref(out))
            else:
                args.append(next(values))
        self.assertEqual(list(values), [], name + " was given more inputs than it takes")
        for index in nulls:
            args[index] = None
        self.world.companion.SetErrorCode(SENTINEL_CODE)
        result = getattr(self.lib, name)(*args)
        return Call(result, [b.raw for b in buffers], [o.value for o in outs])

    def code(self):
        return self.world.companion.GetErrorCode()

    def assertNothingWritten(self, call):
        for raw in call.buffers:
            self.assertEqual(raw, bytes([MARK]) * CAPACITY, "a buffer was written")
        for value in call.outs:
            self.assertEqual(value, SENTINEL_OUT, "a result pointer was written")

    def assertWritten(self, raw, text):
        """The buffer holds text, its NUL, and nothing after."""
        self.assertEqual(raw[:len(text) + 1], text + b"\0")
        self.assertEqual(raw[len(text) + 1:], bytes([MARK]) * (CAPACITY - len(text) - 1))

    def call_text(self, name, *inputs):
        """The first buffer's text of a call."""
        return self.invoke(name, list(inputs)).text()

    def call_json(self, name, *inputs):
        return json.loads(self.call_text(name, *inputs).decode())

    # ---- scenes -------------------------------------------------------------------------

    def in_project(self, name, inputs):
        self.world.command("project " + name)
        return inputs

    def tone(self, name, seconds=1.0, amplitude=0.5):
        path = os.path.join(self.scratch, name)
        self.assertEqual(self.sim.fern_sim_write_tone(path.encode(), 48000, 1, seconds, 440.0, amplitude, b"PCM_16"), 0)
        return path

    def item(self, take_name, selected=False):
        """A new item after the others on one track, its active take named take_name and playing
        a real tone (0.5 amplitude, 1 s)."""
        if self.track is None:
            self.track = self.sim.fern_sim_add_track(None)
        item = self.sim.fern_sim_add_item(self.track, 2.0 * len(self.items), 1.0)
        source = self.sim.fern_sim_open_source(self.tone(take_name).encode())
        self.sim.fern_sim_add_take(item, take_name.encode(), source)
        if selected:
            self.sim.fern_sim_set_item_selected(item, 1)
        self.items.append(item)
        return item

    def volume_db(self, item):
        return 20 * math.log10(self.sim.fern_sim_get_item_value(item, b"D_VOL"))

    def workbook_path(self):
        """A workbook written by openpyxl: Lines (a header row and two lines) and Notes."""
        path = os.path.join(self.scratch, "lines.xlsx")
        book = openpyxl.Workbook()
        lines = book.active
        lines.title = "Lines"
        for row in (("Name", "Text"), ("Hello", "Hello there"), ("Goodbye", "See you")):
            lines.append(row)
        book.create_sheet("Notes")["A1"] = "Hello again"
        book.save(path)
        return path

    def document(self):
        document = self.lib.py_Excel_OpenFile(self.workbook_path().encode())
        self.assertTrue(document)
        self.last_document = document
        return document

    def sheet(self, document=None, name=b"Lines"):
        sheet = self.lib.py_Excel_OpenWorksheet(document or self.document(), name)
        self.assertTrue(sheet)
        return sheet

    def render_scene(self):
        """The current project renders its one item to out/mix.wav, 48 kHz mono, 16 bits."""
        self.item("kick.wav")
        for key, text in ((b"RENDER_FILE", os.path.join(self.scratch, "out").encode()), (b"RENDER_PATTERN", b"mix"),
                          (b"RENDER_FORMAT", self.sim.fern_sim_render_format(b"wav", 16)), (b"RENDER_FORMAT2", b"")):
            self.sim.fern_sim_set_project_info_string(None, key, text)
        for key, value in ((b"RENDER_SRATE", 48000), (b"RENDER_BOUNDSFLAG", 1), (b"RENDER_CHANNELS", 1),
                           (b"RENDER_SETTINGS", 0)):
            self.sim.fern_sim_set_project_info(None, key, value)

    def work_unit(self, path):
        """A work unit holding Voices of the state project, which changes Health's state High."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(f"""<?xml version="1.0" encoding="utf-8"?>
<WwiseDocument Type="WorkUnit" ID="{STATES['DefaultWorkUnit']}" SchemaVersion="110">
<AudioObjects>
<WorkUnit Name="Default Work Unit" ID="{STATES['DefaultWorkUnit']}" PersistMode="Standalone">
<ChildrenList>
<ActorMixer Name="Voices" ID="{STATES['Voices']}" ShortID="1">
<StateInfo>
<StateGroupList>
<StateGroupInfo><StateGroupRef Name="Health" ID="{STATES['Health']}"/></StateGroupInfo>
</StateGroupList>
<CustomStateList>
<CustomState><StateRef Name="High" ID="{STATES['High']}"/>
<CustomState Name="" ID="{{C5000000-0000-0000-0000-000000000002}}" ShortID="502">
<PropertyList><Property Name="Volume" Type="Real64" Value="-3"/></PropertyList>
</CustomState></CustomState>
</CustomStateList>
</StateInfo>
</ActorMixer>
</ChildrenList>
</WorkUnit>
</AudioObjects>
</WwiseDocument>
""")
        return path.encode()

    def exists(self, object_id):
        return self.lib.py_Wwise_ExistsObject(object_id.encode() if isinstance(object_id, str) else object_id)


# ---- the table -----------------------------------------------------------------------------------

class Row:
    """One export. scene(t) sets the scene and gives the inputs of a successful call (its plain
    parameters, in order); check(t, call, inputs) looks at that call's results with real data.
    failing(t) gives inputs with which the operation fails and the code it leaves (None: any);
    on_failure says what a failed operation still writes into each buffer (None: nothing), and
    outs_on_failure what a failure leaves in the result pointers (None: not looked at)."""

    def __init__(self, name, scene, check, failing=None, on_failure=None, outs_on_failure=None,
                 unconnected_code=36):
        self.name = name
        self.scene = scene
        self.check = check
        self.failing = failing
        self.on_failure = on_failure
        self.outs_on_failure = outs_on_failure
        self.unconnected_code = unconnected_code

    @property
    def kinds(self):
        return SIGNATURES[self.name][1]

    @property
    def calls_wwise(self):
        return self.name.startswith(("py_Wwise_", "py_CHAINSCOPE_"))


def names_of(objects):
    return [o["Name"]["string"] for o in objects]


def check_created(name):
    def check(t, call, inputs):
        created = call.json()
        t.assertEqual(created["Name"], cell(name))
        # Read back from the server.
        t.assertEqual(t.call_json("py_Wwise_GetPropertyList", created["ID"]["string"].encode())["Name"], cell(name))
    return check


def loudness_table():
    return js([{"Name": cell("Hello"), "Loudness": cell(-20.0, "double")}])


def expect_gain(t, item, additional, target=-20.0):
    # The tone's RMS is 20·log10(0.5/√2) = -9.03 dB; the item is set to reach the target less
    # the additional volume.
    t.assertAlmostEqual(t.volume_db(item), target - additional + 9.03, delta=0.02)


def chainscope_items(t, *names, selected=False):
    t.world.command("project game")
    return [t.item(name, selected=selected) for name in names]


def check_chainscope(volume, index):
    def check(t, call, inputs):
        t.assertEqual(call.json(), {"Item": {"MediaItem*": t.items[index]}, "Volume": cell(volume, "double")})
    return check


def check_worksheet_list(t, call, inputs):
    sheets = call.json()
    t.assertEqual(names_of(sheets), ["Lines"])  # Notes excluded
    handle = sheets[0]["Worksheet"]["ExcelWorksheet*"]
    t.assertEqual(t.call_text("py_Excel_GetCellValue", handle, b"B3"), b"See you")


def save_scene(t):
    document = t.document()
    t.lib.py_Excel_SetCellValue(t.sheet(document), b"B2", "Grüß dich".encode())
    return [document, os.path.join(t.scratch, "saved.xlsx").encode()]


def check_saved(t, call, inputs):
    book = openpyxl.load_workbook(inputs[1].decode())
    t.assertEqual(book["Lines"]["B2"].value, "Grüß dich")
    t.assertEqual(book["Notes"]["A1"].value, "Hello again")


def render_options(t):
    return js({"OutputDir": cell(os.path.join(t.scratch, "render")), "FileName": cell("take"),
               "Format2": cell(t.sim.fern_sim_render_format(b"ogg", 0).decode())})


def check_render(t, call, inputs):
    out = os.path.join(t.scratch, "render")
    t.assertEqual(call.json(0), [cell(os.path.join(out, "take.wav"))])
    t.assertEqual(call.json(1), [cell(os.path.join(out, "take.ogg"))])
    t.assertTrue(t.sim.fern_sim_open_source(os.path.join(out, "take.wav").encode()))  # real audio


def project_file(t):
    path = os.path.join(t.scratch, "song.rpp")
    with open(path, "w") as f:
        f.write('<REAPER_PROJECT\n  RENDER_FILE "/renders"\n  RENDER_PATTERN "song"\n  RENDER_SRATE 44100\n>\n')
    return path.encode()


def check_renamed(t, call, inputs):
    t.assertTrue(t.lib.py_Excel_OpenWorksheet(t.last_document, b"Dialogue"))
    t.assertIsNone(t.lib.py_Excel_OpenWorksheet(t.last_document, b"Lines"))


def sheets_with_hits(t, call, inputs):
    t.assertEqual([(s["Name"]["string"], sorted(s["Cells"])) for s in call.json()], [("Lines", ["2"]), ("Notes", ["1"])])


HELLO, VOICES, MISSING = DEFAULT["Hello"].encode(), DEFAULT["Voices"].encode(), DEFAULT["Missing"].encode()

ROWS = [
    # ---- Wwise --------------------------------------------------------------------------------
    Row("py_Wwise_SetProperty",
        lambda t: [HELLO, b"Volume", js({"double": -1.5})],
        lambda t, c, i: t.assertEqual(t.call_json("py_Wwise_GetProperty", HELLO, b"Volume"), {"double": -1.5}),
        failing=lambda t: ([HELLO, b"NoSuchProperty", js({"int": 1})], 37)),
    Row("py_Wwise_GetProperty",
        lambda t: [HELLO, b"Volume"],
        lambda t, c, i: t.assertEqual(c.json(), {"double": -3.5}),
        failing=lambda t: ([HELLO, b"NoSuchProperty"], 39)),
    Row("py_Wwise_SearchSoundItemFromName",
        lambda t: [VOICES, b"Hello", True],
        lambda t, c, i: t.assertEqual(sorted(names_of(c.json())), ["Hello", "Hello_Long"])),
    Row("py_Wwise_GetChildrenList",
        lambda t: [VOICES, False],
        lambda t, c, i: t.assertEqual(names_of(c.json()), ["Hello", "Goodbye", "Hello_Long"]),
        failing=lambda t: ([b"", False], 40)),
    Row("py_Wwise_GetTotalVolume",
        lambda t: t.in_project("game", [GAME["VoGreeting"].encode(), ENGLISH,
                                        js({"AddBusList": {"Name": "VO", "Volume": 1.25}})]),
        lambda t, c, i: t.assertEqual(c.outs, [-9.75]),
        failing=lambda t: ([b"", b"", b"{}"], 40)),
    Row("py_Wwise_GetSelectedObjectList",
        lambda t: (t.world.command(f"select {DEFAULT['Hello']} {DEFAULT['Goodbye']}"), [])[1],
        lambda t, c, i: (t.assertEqual(names_of(c.json()), ["Hello", "Goodbye"]), t.assertEqual(c.outs, [2]))),
    Row("py_Wwise_GetAllActorAncestorList",
        lambda t: [HELLO, js([])],
        lambda t, c, i: t.assertEqual(names_of(c.json()), ["Voices", "FernDemo"])),
    Row("py_Wwise_GetAllBusAncestorList",
        lambda t: t.in_project("game", [GAME["Gunshot"].encode(), js(["Slapback"])]),
        lambda t, c, i: (t.assertEqual(names_of(c.json()), ["Weapons", "SFX", "Master Audio Bus"]),
                         t.assertEqual(c.outs, [1]))),
    Row("py_Wwise_GetUserAuxSend",
        lambda t: [HELLO],
        lambda t, c, i: (t.assertEqual(names_of(c.json()), ["Reverb"]), t.assertEqual(c.outs, [1])),
        failing=lambda t: ([MISSING], 38), outs_on_failure=[SENTINEL_OUT]),
    Row("py_Wwise_GetSwitchSet",
        lambda t: [b"Surface"],
        lambda t, c, i: (t.assertEqual(c.json(0)["Name"], cell("Surface")),
                         t.assertEqual(names_of(c.json(1)), ["Grass", "Stone"]), t.assertEqual(c.outs, [2])),
        failing=lambda t: ([b"NoSuchGroup"], 38), outs_on_failure=[SENTINEL_OUT]),
    Row("py_Wwise_GetPropertyList",
        lambda t: [HELLO],
        lambda t, c, i: (t.assertEqual(c.json()["Volume"], cell(-3.5, "double")),
                         t.assertEqual(c.json()["OutputBusName"], cell("SFX Bus"))),
        failing=lambda t: ([MISSING], 38)),
    Row("py_Wwise_CreateContainer",
        lambda t: [b"", 0, b"Box"],
        check_created("Box"),
        failing=lambda t: ([b"", 4, b"Box"], 23)),
    Row("py_Wwise_CreateSoundSFX",
        lambda t: [VOICES, t.tone("beep.wav").encode(), b"Beep", b""],
        check_created("Beep"),
        failing=lambda t: ([VOICES, b"/no/such/file.wav", b"Ghost", b""], 43)),
    Row("py_Wwise_CreateSoundVoice",
        lambda t: [VOICES, t.tone("line.wav").encode(), b"Line", ENGLISH, b""],
        check_created("Line"),
        failing=lambda t: ([VOICES, b"/no/such/file.wav", b"Ghost", ENGLISH, b""], 43)),
    Row("py_Wwise_ImportAudioFile",
        lambda t: [HELLO, t.tone("greeting.wav").encode(), ENGLISH, b""],
        lambda t, c, i: t.assertEqual(names_of(t.call_json("py_Wwise_GetChildrenList", HELLO, False)),
                                      ["Hello", "greeting"]),
        failing=lambda t: ([VOICES, t.tone("greeting.wav").encode(), ENGLISH, b""], 47)),
    Row("py_Wwise_GetStateSet",
        lambda t: t.in_project("switch_state", [b"Health", True]),
        lambda t, c, i: (t.assertEqual(c.json(0)["ID"], cell(STATES["Health"])),
                         t.assertEqual(names_of(c.json(1)), ["Low", "High"])),
        failing=lambda t: ([b"NoSuchGroup", True], 48)),
    Row("py_Wwise_GetStateModificationFromFile",
        lambda t: t.in_project("switch_state", [STATES["Voices"].encode(),
                                                t.work_unit(os.path.join(t.scratch, "unit.wwu")), js([]),
                                                js(["Volume"])]),
        lambda t, c, i: t.assertEqual(
            [(g["Name"]["string"], [(s["Name"]["string"], s["Volume"]) for s in g["State"]]) for g in c.json()],
            [("Health", [("High", cell(-3.0, "double"))])]),
        failing=lambda t: ([STATES["Voices"].encode(), b"/no/such/unit.wwu", js([]), js([])], 43)),
    Row("py_Wwise_GetStateModification",
        lambda t: (t.work_unit(os.path.join(t.world.home, "fern", "Actor-Mixer Hierarchy", "Default Work Unit.wwu")),
                   t.in_project("switch_state", [STATES["Voices"].encode(), js(["Health"]), js([])]))[1],
        lambda t, c, i: t.assertEqual([g["Name"]["string"] for g in c.json()], ["Health"])),
    Row("py_Wwise_AssignToSwitch",
        lambda t: t.in_project("switch_state", [STATES["StoneStep"].encode(), STATES["Stone"].encode(), False]),
        lambda t, c, i: None,
        failing=lambda t: t.in_project("switch_state", ([STATES["StoneStep"].encode(), MISSING, False], 48))),
    Row("py_Wwise_CreateWorkUnit",
        lambda t: [b"", b"Gameplay"],
        check_created("Gameplay"),
        failing=lambda t: ([MISSING, b"Gameplay"], 48)),
    Row("py_Wwise_CreateVirtualFolder",
        lambda t: [b"", b"Props"],
        check_created("Props"),
        failing=lambda t: ([MISSING, b"Props"], 48)),
    Row("py_Wwise_CreateActorMixer",
        lambda t: [b"", b"Weapons"],
        check_created("Weapons"),
        failing=lambda t: ([MISSING, b"Weapons"], 48)),
    Row("py_Wwise_CreateEvent",
        lambda t: [b"", b"Play_Greeting", 1, HELLO],
        check_created("Play_Greeting"),
        failing=lambda t: ([MISSING, b"Play_Greeting", 1, b""], 48)),
    Row("py_Wwise_AddActionToEvent",
        lambda t: [DEFAULT["PlayHello"].encode(), 1, HELLO],
        lambda t, c, i: t.assertTrue(t.exists(c.json()["ID"]["string"])),
        failing=lambda t: ([HELLO, 1, b""], 65)),
    Row("py_Wwise_CreateObject",
        lambda t: [b"\\Actor-Mixer Hierarchy\\Default Work Unit", b"Ambience", b"ActorMixer"],
        check_created("Ambience"),
        failing=lambda t: ([MISSING, b"Ambience", b"ActorMixer"], 48)),
    Row("py_Wwise_DeleteObject",
        lambda t: [DEFAULT["Goodbye"].encode()],
        lambda t, c, i: t.assertFalse(t.exists(i[0])),
        failing=lambda t: ([MISSING], 48)),
    Row("py_Wwise_SetReference",
        lambda t: [HELLO, b"OutputBus", DEFAULT["MasterBus"].encode()],
        lambda t, c, i: t.assertEqual(t.call_json("py_Wwise_GetProperty", HELLO, b"OutputBus"),
                                      {"string": DEFAULT["MasterBus"]}),
        failing=lambda t: ([HELLO, b"", DEFAULT["MasterBus"].encode()], 39)),
    Row("py_Wwise_ExistsObject",
        lambda t: [b"\\Actor-Mixer Hierarchy\\Default Work Unit\\Voices\\Hello"],
        lambda t, c, i: None),

    # ---- GAINSMITH: real audio measured, the item's volume set -------------------------------
    Row("py_GAINSMITH_SetVolumeForMediaItem",
        lambda t: [t.item("Hello.wav"), loudness_table(), 2, 1.5],
        lambda t, c, i: expect_gain(t, i[0], 1.5),
        failing=lambda t: ([t.item("Unlisted.wav"), loudness_table(), 2, 0.0], 27)),
    Row("py_GAINSMITH_SetVolumeForMediaId",
        lambda t: (t.item("Other.wav"), t.item("Hello.wav"), [None, 1, loudness_table(), 2, 0.0])[2],
        lambda t, c, i: expect_gain(t, t.items[1], 0.0),
        failing=lambda t: ([None, 5, loudness_table(), 2, 0.0], 11)),
    Row("py_GAINSMITH_SetVolumeForSelectedMediaId",
        lambda t: (t.item("Other.wav"), t.item("Hello.wav", selected=True), [None, 0, loudness_table(), 2, -2.0])[2],
        lambda t, c, i: expect_gain(t, t.items[1], -2.0),
        failing=lambda t: ([None, 0, loudness_table(), 2, 0.0], 11)),
    Row("py_GAINSMITH_SetVolumeForMediaItemList",
        lambda t: (t.item("Hello_a.wav"), t.item("Hello_b.wav"),
                   [js([item_ref(t.items[0]), item_ref(t.items[1])]), loudness_table(), 2,
                    js([{"Item": {"MediaItem*": t.items[1]}, "Volume": cell(3.0, "double")}])])[2],
        lambda t, c, i: (expect_gain(t, t.items[0], 0.0), expect_gain(t, t.items[1], 3.0)),
        failing=lambda t: ([js([item_ref(t.item("Unlisted.wav"))]), loudness_table(), 2, js([])], 26)),

    # ---- CHAINSCOPE: the Wwise volume of the Sound named after the item ------------------------
    Row("py_CHAINSCOPE_Wwise_GetVolumeForMediaItem",
        lambda t: [chainscope_items(t, "VO_Greeting.wav")[0], ENGLISH, b"", CHAINSCOPE_OPTIONS],
        check_chainscope(-9.75, 0),
        failing=lambda t: ([chainscope_items(t, "Unknown.wav")[0], ENGLISH, b"", CHAINSCOPE_OPTIONS], 29),
        on_failure=[b"null"]),
    Row("py_CHAINSCOPE_Wwise_GetVolumeForMediaId",
        lambda t: (chainscope_items(t, "VO_Greeting.wav", "Gunshot.wav"), [None, 1, ENGLISH, b"",
                                                                            CHAINSCOPE_OPTIONS])[1],
        check_chainscope(-7.75, 1),
        failing=lambda t: ([None, 9, ENGLISH, b"", CHAINSCOPE_OPTIONS], 11),
        on_failure=[b"null"]),
    Row("py_CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId",
        lambda t: (chainscope_items(t, "VO_Greeting.wav", selected=True), [None, 0, ENGLISH, b"",
                                                                           CHAINSCOPE_OPTIONS])[1],
        check_chainscope(-9.75, 0),
        failing=lambda t: ([None, 0, ENGLISH, b"", CHAINSCOPE_OPTIONS], 11),
        on_failure=[b"null"]),
    Row("py_CHAINSCOPE_Wwise_GetVolumeForMediaItemList",
        lambda t: [js([item_ref(i) for i in chainscope_items(t, "VO_Greeting.wav", "Gunshot.wav")]), ENGLISH, b"",
                   CHAINSCOPE_OPTIONS],
        lambda t, c, i: t.assertEqual([info["Volume"] for info in c.json()],
                                      [cell(-9.75, "double"), cell(-7.75, "double")]),
        failing=lambda t: ([js([item_ref(i) for i in chainscope_items(t, "Unknown.wav")]), ENGLISH, b"",
                            CHAINSCOPE_OPTIONS], 26),
        on_failure=[b"[]"], unconnected_code=26),

    # ---- Excel: a workbook written by openpyxl, read and changed, checked with openpyxl --------
    Row("py_Excel_OpenFile",
        lambda t: [t.workbook_path().encode()],
        lambda t, c, i: t.assertEqual(t.call_text("py_Excel_GetCellValue", t.sheet(c.result), b"A2"), b"Hello"),
        failing=lambda t: ([os.path.join(t.scratch, "none.xlsx").encode()], 43)),
    Row("py_Excel_CloseFile",
        lambda t: [t.document()],
        lambda t, c, i: (t.assertIsNone(t.lib.py_Excel_OpenWorksheet(i[0], b"Lines")), t.assertEqual(t.code(), 51))),
    Row("py_Excel_OpenWorksheet",
        lambda t: [t.document(), b"Notes"],
        lambda t, c, i: t.assertEqual(t.call_text("py_Excel_GetCellValue", c.result, b"A1"), b"Hello again"),
        failing=lambda t: ([t.document(), b"Nowhere"], 53)),
    Row("py_Excel_GetCellValue",
        lambda t: [t.sheet(), b"B2"],
        lambda t, c, i: t.assertEqual(c.text(), b"Hello there"),
        failing=lambda t: ([t.sheet(), b"2B"], 55), on_failure=[b""]),
    Row("py_Excel_GetCellValue_ByNumber",
        lambda t: [t.sheet(), 3, 2],
        lambda t, c, i: t.assertEqual(c.text(), b"See you"),
        failing=lambda t: ([t.sheet(), 0, 2], 55), on_failure=[b""]),
    Row("py_Excel_OpenWorksheet_ByNumber",
        lambda t: [t.document(), 2],
        lambda t, c, i: t.assertEqual(t.call_text("py_Excel_GetCellValue", c.result, b"A1"), b"Hello again"),
        failing=lambda t: ([t.document(), 3], 53)),
    Row("py_Excel_SetCellValue",
        lambda t: [t.sheet(), b"C1", "Überschrift".encode()],
        lambda t, c, i: t.assertEqual(t.call_text("py_Excel_GetCellValue", i[0], b"C1").decode(), "Überschrift"),
        failing=lambda t: ([t.sheet(), b"C", b"x"], 55)),
    Row("py_Excel_SetCellValue_ByNumber",
        lambda t: [t.sheet(), 4, 1, b"Later"],
        lambda t, c, i: t.assertEqual(t.call_text("py_Excel_GetCellValue", i[0], b"A4"), b"Later"),
        failing=lambda t: ([t.sheet(), 4, 0, b"x"], 55)),
    Row("py_Excel_SaveDocument",
        save_scene,
        check_saved,
        failing=lambda t: ([None, os.path.join(t.scratch, "x.xlsx").encode()], 51)),
    Row("py_Excel_CreateDocument",
        lambda t: [os.path.join(t.scratch, "new.xlsx").encode(), True],
        lambda t, c, i: (t.lib.py_Excel_SaveDocument(c.result, b""),
                         t.assertEqual(len(openpyxl.load_workbook(i[0].decode()).sheetnames), 1))),
    Row("py_Excel_AddWorksheet",
        lambda t: [t.document(), b"Extra"],
        lambda t, c, i: t.assertEqual(names_of(t.call_json("py_Excel_GetWorksheetList", i[0], b"", False, js([]))),
                                      ["Lines", "Notes", "Extra"]),
        failing=lambda t: ([t.document(), b"Notes"], 54)),
    Row("py_Excel_RenameWorksheet",
        lambda t: [t.sheet(), b"Dialogue"],
        check_renamed,
        failing=lambda t: ([t.sheet(), b"Notes"], 54)),
    Row("py_Excel_DeleteWorksheet",
        lambda t: [t.sheet()],
        lambda t, c, i: t.assertIsNone(t.lib.py_Excel_OpenWorksheet(t.last_document, b"Lines")),
        failing=lambda t: ([None], 51)),
    Row("py_Excel_GetWorksheetList",
        lambda t: [t.document(), b"", False, js(["Notes"])],
        check_worksheet_list,
        failing=lambda t: ([None, b"", False, js([])], 51)),
    Row("py_Excel_SearchCellsInWorksheet",
        lambda t: [t.sheet(), b"Hello", b"", False],
        lambda t, c, i: (t.assertEqual(c.json()["Cells"], {"2": {"A": cell("Hello"), "B": cell("Hello there")}}),
                         t.assertEqual(c.json()["Worksheet"], {"ExcelWorksheet*": i[0]})),
        failing=lambda t: ([t.sheet(), b"Hello", b"x:y", False], 55)),
    Row("py_Excel_SearchCellsInAllWorksheets",
        lambda t: [t.document(), b"^Hello.*", b"", True],
        sheets_with_hits,
        failing=lambda t: ([None, b"Hello", b"", False], 51)),
    Row("py_Excel_SearchRowsInWorksheet",
        lambda t: [t.sheet(), b"Goodbye", b"A", b"", False],
        lambda t, c, i: t.assertEqual(c.json()["Cells"], {"3": {"A": cell("Goodbye"), "B": cell("See you")}}),
        failing=lambda t: ([t.sheet(), b"Goodbye", b"A", b"x:y", False], 55)),
    Row("py_Excel_SearchRowsInAllWorksheets",
        lambda t: [t.document(), b"Hello", b"A", b"", False],
        sheets_with_hits,
        failing=lambda t: ([None, b"Hello", b"A", b"", False], 51)),

    # ---- render: real audio files written, settings of a project and a project file ------------
    Row("py_RenderToAudioFile",
        lambda t: (t.render_scene(), [None, render_options(t)])[1],
        check_render),
    Row("py_GetRenderSetting",
        lambda t: (t.render_scene(), [None])[1],
        lambda t, c, i: (t.assertEqual(c.json()["FileName"], cell("mix")),
                         t.assertEqual(c.json()["SamplingRate"], cell(48000.0, "double")))),
    Row("py_GetRenderSettingFromProject",
        lambda t: [project_file(t)],
        lambda t, c, i: (t.assertEqual(c.json()["FileName"], cell("song")),
                         t.assertEqual(c.json()["OutputDir"], cell("/renders"))),
        failing=lambda t: ([os.path.join(t.scratch, "none.rpp").encode()], 43)),
    Row("py_SetRenderSetting",
        lambda t: [None, js({"FileName": cell("stems"), "Channels": cell(2, "int")})],
        lambda t, c, i: (t.assertEqual(t.sim.fern_sim_get_project_info_string(None, b"RENDER_PATTERN"), b"stems"),
                         t.assertEqual(t.sim.fern_sim_get_project_info(None, b"RENDER_CHANNELS"), 2.0))),
]

# JSON texts that do not parse, for every JSON parameter.
NOT_JSON = [b"", b'{"ExcludeBusList": [', b"[] []", b"// comment\n[]", b"{'a': 1}"]
# JSON of the wrong form: read as empty lists or unset fields, so the operation runs.
WRONG_FORMS = {
    "strings": [b'{"0": "a"}', b'"Voices"', b"null"],
    "options": [b"[]", b"null", b'"x"'],
    "items": [b"{}", b'[5, {"Item": 1}, []]'],
    "loudness": [b'{"Name": {"string": "Hello"}}', b"[1]"],
    "volumes": [b"{}", b"[1, 2]"],
    "render": [b"[]", b"5"],
    "typed": [b"[1]", b"not json"],
}
# Item lists whose "MediaItem*" member holds no number: no list at all.
NOT_ITEMS = [b'[{"MediaItem*": "1"}]', b'[{"MediaItem*": null}]', b'[{"MediaItem*": true}]']


def success_result_ok(t, row, call):
    result = SIGNATURES[row.name][0]
    if result == "int":
        t.assertEqual(call.result, 0)
    elif result == "bool":
        t.assertIs(call.result, True)
    elif result in ("document", "sheet"):
        t.assertTrue(call.result)
    else:
        t.assertIsNone(call.result)


class EveryExport(ExportTest):
    """The generic cases, driven by ROWS for every export."""

    def each(self, predicate, body):
        """body(row) for every row that predicate accepts, each in a fresh scene and a subtest."""
        for row in ROWS:
            if predicate(row):
                with self.subTest(row.name):
                    self.fresh()
                    body(row)

    def assertBuffersAfterFailure(self, row, call):
        for raw, text in zip(call.buffers, row.on_failure or [None] * len(call.buffers)):
            if text is None:
                self.assertEqual(raw, bytes([MARK]) * CAPACITY, "a buffer was written")
            else:
                self.assertWritten(raw, text)

    def test_names_match_the_catalogue_table_and_the_library(self):
        with open(os.path.join(SOURCE_DIR, "src", "frontends", "api_catalogue.h")) as f:
            script_ops = re.findall(r"^\s*SCRIPT\((\w+),", f.read(), re.MULTILINE)
        self.assertEqual(len(script_ops), 62)
        expected = {"py_" + op for op in script_ops} | {"py_get_stream"}
        self.assertEqual(set(SIGNATURES), expected)
        self.assertEqual(len(fern_ctypes.EXPORTS), len(expected))
        self.assertEqual({row.name for row in ROWS} | set(CONSTANTS) | {"py_get_stream"}, expected)
        symbols = subprocess.run(["nm", "-D", "--defined-only", os.environ["FERN_LIBRARY"]], check=True,
                                 capture_output=True, text=True).stdout
        exported = {line.split()[-1] for line in symbols.splitlines() if re.search(r" T py_", line)}
        self.assertEqual(exported, expected)

    def test_each_export_succeeds_with_real_data(self):
        def body(row):
            inputs = row.scene(self)
            call = self.invoke(row.name, inputs)
            success_result_ok(self, row, call)
            self.assertEqual(self.code(), 0)
            row.check(self, call, inputs)
        self.each(lambda row: True, body)

    def test_a_failed_operation_gives_the_failure_result_and_leaves_its_code(self):
        def body(row):
            inputs, code = row.failing(self)
            call = self.invoke(row.name, inputs)
            self.assertEqual(call.result, failure_result(row.name))
            if code is not None:
                self.assertEqual(self.code(), code)
            self.assertBuffersAfterFailure(row, call)
            if row.outs_on_failure is not None:
                self.assertEqual(call.outs, row.outs_on_failure)
        self.each(lambda row: row.failing is not None, body)

    def test_without_a_connection_every_wwise_export_fails_with_code_36(self):
        def body(row):
            inputs = row.scene(self)
            self.assertTrue(self.world.session.disconnect())
            try:
                call = self.invoke(row.name, inputs)
                code = self.code()  # before connecting again clears it
            finally:
                self.assertTrue(self.world.session.connect(self.world.port))
            self.assertEqual(call.result, failure_result(row.name))
            self.assertEqual(code, row.unconnected_code)
            self.assertBuffersAfterFailure(row, call)
        self.each(lambda row: row.calls_wwise, body)

    def test_null_pointers_end_in_the_failure_result_before_the_operation_runs(self):
        nullable = ("text", "buffer", "int_out", "double_out") + fern_ctypes.JSON_KINDS

        def body(row):
            inputs = row.scene(self)
            for index, kind in enumerate(row.kinds):
                if kind not in nullable:
                    continue
                with self.subTest(parameter=index):
                    call = self.invoke(row.name, inputs, nulls=(index,))
                    self.assertEqual(call.result, failure_result(row.name))
                    self.assertNothingWritten(call)
                    # Nothing ran, so the stored code is the previous call's; the import stores
                    # its failures itself, and a null argument is its own failure (1).
                    self.assertEqual(self.code(), 1 if row.name == "py_Wwise_ImportAudioFile" else SENTINEL_CODE)
        self.each(lambda row: True, body)

    def test_json_that_does_not_parse_ends_the_export_before_the_operation_runs(self):
        def body(row):
            inputs = row.scene(self)
            for index, kind in enumerate(row.kinds):
                if kind not in fern_ctypes.JSON_KINDS or kind == "typed":
                    continue
                for text in NOT_JSON + (NOT_ITEMS if kind == "items" else []):
                    with self.subTest(parameter=index, text=text):
                        call = self.invoke(row.name, self.replaced(row, inputs, index, text))
                        self.assertEqual(call.result, failure_result(row.name))
                        self.assertNothingWritten(call)
                        self.assertEqual(self.code(), SENTINEL_CODE)
        self.each(lambda row: any(k in fern_ctypes.JSON_KINDS and k != "typed" for k in row.kinds), body)

    def test_json_of_the_wrong_form_reads_as_empty_and_the_operation_runs(self):
        def body(row):
            inputs = row.scene(self)
            for index, kind in enumerate(row.kinds):
                for text in WRONG_FORMS.get(kind, []):
                    with self.subTest(parameter=index, text=text):
                        self.invoke(row.name, self.replaced(row, inputs, index, text))
                        self.assertNotEqual(self.code(), SENTINEL_CODE)
        self.each(lambda row: any(k in fern_ctypes.JSON_KINDS for k in row.kinds), body)

    def test_small_and_zero_size_buffers_get_the_text_cut_and_the_export_still_succeeds(self):
        def body(row):
            inputs = row.scene(self)
            full = self.invoke(row.name, inputs)
            for which in range(len(full.buffers)):
                text = full.text(which)
                for size in (0, 1, 8):
                    with self.subTest(buffer=which, size=size):
                        sizes = [CAPACITY] * len(full.buffers)
                        sizes[which] = size
                        call = self.invoke(row.name, inputs, sizes=sizes)
                        self.assertEqual(call.result, full.result)
                        if size == 0:
                            self.assertEqual(call.buffers[which], bytes([MARK]) * CAPACITY)
                        else:
                            self.assertWritten(call.buffers[which], text[:size - 1])
        self.each(lambda row: "buffer" in row.kinds, body)

    @staticmethod
    def replaced(row, inputs, index, value):
        """inputs with the plain parameter at signature index `index` replaced."""
        plain = [i for i, kind in enumerate(row.kinds) if kind not in ("buffer", "size", "int_out", "double_out")]
        changed = list(inputs)
        changed[plain.index(index)] = value
        return changed

    def test_container_type_constants_need_no_connection(self):
        for name, value in CONSTANTS.items():
            self.assertEqual(getattr(self.lib, name)(), value)
        self.assertTrue(self.world.session.disconnect())
        try:
            self.assertEqual([getattr(self.lib, name)() for name in CONSTANTS], [0, 1, 2, 3])
        finally:
            self.assertTrue(self.world.session.connect(self.world.port))

    def test_the_stream_export_writes_the_empty_text_for_any_handle(self):
        for handle in (None, 1, 0x7FFF0000):
            call = self.invoke("py_get_stream", [handle])
            self.assertWritten(call.buffers[0], b"")
            self.assertEqual(self.invoke("py_get_stream", [handle], sizes=[0]).buffers[0], bytes([MARK]) * CAPACITY)
        self.assertIsNone(self.lib.py_get_stream(None, None, 16))  # a null buffer: nothing, no crash


class TypedValues(ExportTest):
    """The typed value text, as py_Wwise_GetProperty writes it and py_Wwise_SetProperty reads it."""

    def set_and_read(self, prop, value_text):
        self.assertEqual(self.invoke("py_Wwise_SetProperty", [HELLO, prop, value_text]).result, 0)
        return self.call_json("py_Wwise_GetProperty", HELLO, prop)

    def test_a_reference_to_nothing_reads_as_no_value(self):
        call = self.invoke("py_Wwise_GetProperty", [HELLO, b"Attenuation"])
        self.assertEqual(call.result, 0)
        self.assertEqual(call.text(), b'{"":0}')

    def test_what_set_property_sends_for_each_value_text(self):
        cases = [
            (b"Volume", js({"double": 0.5}), {"double": 0.5}),
            (b"Volume", js({"string": "x", "int": -4}), {"int": -4}),  # "int" is the first key
            (b"Pitch", js({"int": 2.9}), {"int": 2}),
            (b"IsStreamingEnabled", b"not json", {"bool": False}),           # no value goes as false
            (b"IsStreamingEnabled", js({"MediaItem*": 5}), {"bool": False}),  # the writer's own form
            (b"Comment", js({"MediaItem*": "a text"}), {"string": "a text"}),
            (b"Comment", js({"bool": True, "ReaProject*": "upper case first"}), {"string": "upper case first"}),
        ]
        for prop, value_text, expected in cases:
            with self.subTest(value=value_text):
                self.assertEqual(self.set_and_read(prop, value_text), expected)


class Edges(ExportTest):
    def test_total_volume_with_two_master_chains_fails_with_the_full_sum(self):
        self.world.command("project game")
        call = self.invoke("py_Wwise_GetTotalVolume", [GAME["Gunshot"].encode(), b"", b"{}"])
        self.assertEqual((call.result, self.code()), (1, 41))
        self.assertAlmostEqual(call.outs[0], -7.5)

    def test_chainscope_list_feeds_gainsmith_list_unchanged(self):
        vo, gunshot = chainscope_items(self, "VO_Greeting.wav", "Gunshot.wav")
        items = js([item_ref(vo), item_ref(gunshot)])
        scan = self.invoke("py_CHAINSCOPE_Wwise_GetVolumeForMediaItemList", [items, ENGLISH, b"", CHAINSCOPE_OPTIONS])
        self.assertEqual(scan.result, 0)
        table = js([{"Name": cell(""), "Loudness": cell(-20.0, "double")}])  # an empty name matches every item
        self.assertEqual(self.lib.py_GAINSMITH_SetVolumeForMediaItemList(items, table, 2, scan.text()), 0)
        expect_gain(self, vo, -9.75)
        expect_gain(self, gunshot, -7.75)

    def test_gainsmith_runs_with_an_empty_table_when_the_table_is_an_object(self):
        item = self.item("Hello.wav")
        self.assertEqual(self.lib.py_GAINSMITH_SetVolumeForMediaItem(item, b'{"Name": {"string": "Hello"}}', 2, 0.0),
                         1)
        self.assertEqual(self.code(), 27)
        self.assertEqual(self.sim.fern_sim_get_item_value(item, b"D_VOL"), 1.0)

    def test_closing_null_closes_every_workbook(self):
        first, second = self.document(), self.document()
        self.lib.py_Excel_CloseFile(None)
        for document in (first, second):
            self.assertIsNone(self.lib.py_Excel_OpenWorksheet(document, b"Lines"))
            self.assertEqual(self.code(), 51)

    def test_creating_over_an_existing_file_without_overwrite_takes_a_numbered_name(self):
        path = os.path.join(self.scratch, "report.xlsx")
        shutil.copy(self.workbook_path(), path)
        document = self.lib.py_Excel_CreateDocument(path.encode(), False)
        self.assertTrue(document)
        self.lib.py_Excel_SaveDocument(document, b"")
        self.assertTrue(os.path.exists(os.path.join(self.scratch, "report_1.xlsx")))
        self.assertEqual(openpyxl.load_workbook(path).sheetnames, ["Lines", "Notes"])

    def test_a_text_that_is_not_utf8_cannot_be_written_as_json(self):
        path = os.path.join(self.scratch, "broken.rpp")
        with open(path, "wb") as f:
            f.write(b'RENDER_PATTERN "take \xff"\n')
        call = self.invoke("py_GetRenderSettingFromProject", [path.encode()])
        self.assertIsNone(call.result)
        self.assertNothingWritten(call)
        self.assertEqual(self.code(), 0)  # the operation itself succeeded

    def test_set_render_setting_passes_the_target_unchecked(self):
        # Target 0 clears the bits 1 and 2 of the settings; 7 is no target and changes none
        # (where the Lua form would have made it 0).
        for target, settings in ((7, 5.0), (0, 4.0)):
            self.lib.py_SetRenderSetting(None, js({"RenderingSetting": cell(5, "int"), "RenderingTarget": cell(target, "int")}))
            self.assertEqual(self.sim.fern_sim_get_project_info(None, b"RENDER_SETTINGS"), settings)

    def test_render_exports_work_on_the_tab_given(self):
        # Another open tab that is not the current one: its settings are the ones written and
        # read, and a render holds the options there while the host renders the current tab.
        self.render_scene()
        other = self.sim.fern_sim_add_project(None)
        self.lib.py_SetRenderSetting(other, js({"FileName": cell("other")}))
        self.assertEqual(self.sim.fern_sim_get_project_info_string(other, b"RENDER_PATTERN"), b"other")
        self.assertEqual(self.sim.fern_sim_get_project_info_string(None, b"RENDER_PATTERN"), b"mix")
        self.assertEqual(self.invoke("py_GetRenderSetting", [other]).json()["FileName"], cell("other"))
        call = self.invoke("py_RenderToAudioFile", [other, js({"FileName": cell("take")})])
        self.assertEqual(call.json(0), [cell(os.path.join(self.scratch, "out", "mix.wav"))])
        self.assertEqual(self.sim.fern_sim_get_project_info_string(other, b"RENDER_PATTERN"), b"other")

    def test_rendering_with_no_options_uses_the_projects_settings(self):
        self.render_scene()
        call = self.invoke("py_RenderToAudioFile", [None, b"{}"])
        self.assertEqual(call.json(0), [cell(os.path.join(self.scratch, "out", "mix.wav"))])
        self.assertEqual(call.json(1), [])

    def test_a_text_that_is_not_utf8_is_refused_with_37_before_anything_is_sent(self):
        call = self.invoke("py_Wwise_SetProperty", [b"\xff\xfe\xfd", b"Volume", js({"double": 0.5})])
        self.assertEqual((call.result, self.code()), (1, 37))
        self.assertEqual(self.world.command("requests"), "0")
        self.assertIs(self.lib.py_Wwise_ExistsObject(HELLO), True)  # the connection serves on

    def test_exists_is_false_for_a_missing_object_with_the_code_cleared(self):
        call = self.invoke("py_Wwise_ExistsObject", [MISSING])
        self.assertIs(call.result, False)
        self.assertEqual(self.code(), 0)


if __name__ == "__main__":
    unittest.main()
