"""ctypes declarations of the library's Python exports, and a small loader for running them
outside the host against the host simulator.

Every export is declared from one table, EXPORTS: its name, its result kind and the kinds of
its parameters in order. The kinds say what a caller passes:

  text       a text (bytes, UTF-8)
  typed      a typed value text, such as {"double": 0.5}
  strings    a JSON array of texts
  options    a JSON object {"ExcludeBusList": [...], "ExcludeActorList": [...], "AddBusList": ...}
  items      a JSON array of {"MediaItem*": <item pointer as a number>}
  loudness   a JSON array of {"Name": {"string": ...}, "Loudness": {"double": ...}}
  volumes    a JSON array of {"Item": {"MediaItem*": ...}, "Volume": {"double": ...}}
  render     a JSON object of render option cells, such as {"FileName": {"string": "mix"}}
  buffer     a writable buffer (ctypes.create_string_buffer), always followed by its size
  size       the size of the buffer before it
  int_out    a ctypes.c_int the export writes (pass ctypes.byref)
  double_out a ctypes.c_double the export writes (pass ctypes.byref)
  int, bool, double   plain values
  item, project, document, sheet, handle   raw pointers (ints or None)
"""

import ctypes
import json
import os

EXPORTS = [
    # Wwise
    ("py_Wwise_SetProperty", "int", "text text typed"),
    ("py_Wwise_GetProperty", "int", "text text buffer size"),
    ("py_Wwise_SearchSoundItemFromName", "int", "text text bool buffer size"),
    ("py_Wwise_GetChildrenList", "int", "text bool buffer size"),
    ("py_Wwise_GetTotalVolume", "int", "text text options double_out"),
    ("py_Wwise_GetSelectedObjectList", "int", "buffer size int_out"),
    ("py_Wwise_GetAllActorAncestorList", "int", "text strings buffer size"),
    ("py_Wwise_GetAllBusAncestorList", "int", "text strings buffer size int_out"),
    ("py_Wwise_GetUserAuxSend", "int", "text buffer size int_out"),
    ("py_Wwise_GetSwitchSet", "int", "text buffer size buffer size int_out"),
    ("py_Wwise_GetPropertyList", "int", "text buffer size"),
    ("py_Wwise_CreateContainer", "int", "text int text buffer size"),
    ("py_Wwise_ContainerType_Random", "int", ""),
    ("py_Wwise_ContainerType_Sequence", "int", ""),
    ("py_Wwise_ContainerType_Switch", "int", ""),
    ("py_Wwise_ContainerType_Blend", "int", ""),
    ("py_Wwise_CreateSoundSFX", "void", "text text text text buffer size"),
    ("py_Wwise_CreateSoundVoice", "void", "text text text text text buffer size"),
    ("py_Wwise_ImportAudioFile", "void", "text text text text"),
    ("py_Wwise_GetStateSet", "void", "text bool buffer size buffer size"),
    ("py_Wwise_GetStateModificationFromFile", "void", "text text strings strings buffer size"),
    ("py_Wwise_GetStateModification", "void", "text strings strings buffer size"),
    ("py_Wwise_AssignToSwitch", "void", "text text bool"),
    ("py_Wwise_CreateWorkUnit", "void", "text text buffer size"),
    ("py_Wwise_CreateVirtualFolder", "void", "text text buffer size"),
    ("py_Wwise_CreateActorMixer", "void", "text text buffer size"),
    ("py_Wwise_CreateEvent", "void", "text text int text buffer size"),
    ("py_Wwise_AddActionToEvent", "void", "text int text buffer size"),
    ("py_Wwise_CreateObject", "void", "text text text buffer size"),
    ("py_Wwise_DeleteObject", "void", "text"),
    ("py_Wwise_SetReference", "void", "text text text"),
    ("py_Wwise_ExistsObject", "bool", "text"),
    # GAINSMITH
    ("py_GAINSMITH_SetVolumeForMediaItem", "int", "item loudness int double"),
    ("py_GAINSMITH_SetVolumeForMediaId", "int", "project int loudness int double"),
    ("py_GAINSMITH_SetVolumeForSelectedMediaId", "int", "project int loudness int double"),
    ("py_GAINSMITH_SetVolumeForMediaItemList", "int", "items loudness int volumes"),
    # CHAINSCOPE
    ("py_CHAINSCOPE_Wwise_GetVolumeForMediaItem", "int", "item text text options buffer size"),
    ("py_CHAINSCOPE_Wwise_GetVolumeForMediaId", "int", "project int text text options buffer size"),
    ("py_CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId", "int", "project int text text options buffer size"),
    ("py_CHAINSCOPE_Wwise_GetVolumeForMediaItemList", "int", "items text text options buffer size"),
    # Excel
    ("py_Excel_OpenFile", "document", "text"),
    ("py_Excel_CloseFile", "void", "document"),
    ("py_Excel_OpenWorksheet", "sheet", "document text"),
    ("py_Excel_GetCellValue", "void", "sheet text buffer size"),
    ("py_Excel_GetCellValue_ByNumber", "void", "sheet int int buffer size"),
    ("py_Excel_OpenWorksheet_ByNumber", "sheet", "document int"),
    ("py_Excel_SetCellValue", "void", "sheet text text"),
    ("py_Excel_SetCellValue_ByNumber", "void", "sheet int int text"),
    ("py_Excel_SaveDocument", "void", "document text"),
    ("py_Excel_CreateDocument", "document", "text bool"),
    ("py_Excel_AddWorksheet", "sheet", "document text"),
    ("py_Excel_RenameWorksheet", "void", "sheet text"),
    ("py_Excel_DeleteWorksheet", "void", "sheet"),
    ("py_Excel_GetWorksheetList", "void", "document text bool strings buffer size"),
    ("py_Excel_SearchCellsInWorksheet", "void", "sheet text text bool buffer size"),
    ("py_Excel_SearchCellsInAllWorksheets", "void", "document text text bool buffer size"),
    ("py_Excel_SearchRowsInWorksheet", "void", "sheet text text text bool buffer size"),
    ("py_Excel_SearchRowsInAllWorksheets", "void", "document text text text bool buffer size"),
    # render
    ("py_RenderToAudioFile", "void", "project render buffer size buffer size"),
    ("py_GetRenderSetting", "void", "project buffer size"),
    ("py_GetRenderSettingFromProject", "void", "text buffer size"),
    ("py_SetRenderSetting", "void", "project render"),
    # outside the catalogue
    ("py_get_stream", "void", "handle buffer size"),
]

JSON_KINDS = ("typed", "strings", "options", "items", "loudness", "volumes", "render")
POINTER_KINDS = ("item", "project", "document", "sheet", "handle")

_CTYPES = {
    "text": ctypes.c_char_p,
    "buffer": ctypes.c_char_p,
    "size": ctypes.c_int,
    "int": ctypes.c_int,
    "bool": ctypes.c_bool,
    "double": ctypes.c_double,
    "int_out": ctypes.POINTER(ctypes.c_int),
    "double_out": ctypes.POINTER(ctypes.c_double),
}
_CTYPES.update({kind: ctypes.c_char_p for kind in JSON_KINDS})
_CTYPES.update({kind: ctypes.c_void_p for kind in POINTER_KINDS})
_RESULTS = {"int": ctypes.c_int, "bool": ctypes.c_bool, "void": None, "document": ctypes.c_void_p,
            "sheet": ctypes.c_void_p}


def kinds(signature):
    return signature.split()


def declare(library):
    """Gives every export of EXPORTS its ctypes result and argument types."""
    for name, result, signature in EXPORTS:
        function = getattr(library, name)
        function.restype = _RESULTS[result]
        function.argtypes = [_CTYPES[kind] for kind in kinds(signature)]
    return library


def js(value):
    """A JSON text argument."""
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False).encode()


def item_ref(item):
    """The element of an item list for the item handle."""
    return {"MediaItem*": item}


def typed_value(cell):
    """The value of a typed cell such as {"double": -3.5}."""
    return next(iter(cell.values()))


class Session:
    """The library loaded beside the host simulator, as the host would load it.

    sim_path is libfern_host_sim.so; its plug-in record is handed to the library's extension
    entry, which binds the host functions and publishes the catalogue in the simulator's
    registry. The five functions the host calls directly (connect, disconnect, ...) are taken
    from that registry, as a script inside the host would reach them.
    """

    def __init__(self, library_path, sim_path):
        self.sim = ctypes.CDLL(os.path.abspath(sim_path))
        for name, result, args in [
            ("fern_sim_reset", None, []),
            ("fern_sim_plugin_info", ctypes.c_void_p, []),
            ("fern_sim_registered", ctypes.c_void_p, [ctypes.c_char_p]),
            ("fern_sim_add_track", ctypes.c_void_p, [ctypes.c_void_p]),
            ("fern_sim_add_item", ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_double, ctypes.c_double]),
            ("fern_sim_set_item_selected", None, [ctypes.c_void_p, ctypes.c_int]),
            ("fern_sim_add_take", ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p]),
            ("fern_sim_open_source", ctypes.c_void_p, [ctypes.c_char_p]),
            ("fern_sim_source_length", ctypes.c_double, [ctypes.c_void_p]),
            ("fern_sim_add_project", ctypes.c_void_p, [ctypes.c_char_p]),
            ("fern_sim_write_tone", ctypes.c_int, [ctypes.c_char_p, ctypes.c_int, ctypes.c_int, ctypes.c_double,
                                                   ctypes.c_double, ctypes.c_double, ctypes.c_char_p]),
            ("fern_sim_get_item_value", ctypes.c_double, [ctypes.c_void_p, ctypes.c_char_p]),
            ("fern_sim_set_project_info", None, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_double]),
            ("fern_sim_get_project_info", ctypes.c_double, [ctypes.c_void_p, ctypes.c_char_p]),
            ("fern_sim_set_project_info_string", None, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p]),
            ("fern_sim_get_project_info_string", ctypes.c_char_p, [ctypes.c_void_p, ctypes.c_char_p]),
            ("fern_sim_render_format", ctypes.c_char_p, [ctypes.c_char_p, ctypes.c_int]),
        ]:
            function = getattr(self.sim, name)
            function.restype = result
            function.argtypes = args
        self.lib = declare(ctypes.CDLL(os.path.abspath(library_path)))
        self.lib.ReaperPluginEntry.restype = ctypes.c_int
        self.lib.ReaperPluginEntry.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        if self.lib.ReaperPluginEntry(None, self.sim.fern_sim_plugin_info()) != 1:
            raise RuntimeError("the extension entry refused the plug-in record")
        self._connect = self._host_function("QV_Wwise_Connect", ctypes.c_int, ctypes.c_char_p, ctypes.c_int,
                                            ctypes.c_int)
        self._disconnect = self._host_function("QV_Wwise_Disconnect", ctypes.c_int)

    def _host_function(self, published_name, result, *args):
        address = self.sim.fern_sim_registered(("API_" + published_name).encode())
        if not address:
            raise RuntimeError(published_name + " is not registered with the host")
        return ctypes.CFUNCTYPE(result, *args)(address)

    def connect(self, port, address="127.0.0.1", timeout_ms=5000):
        """True when the library is connected to the Wwise authoring application."""
        return self._connect(address.encode(), port, timeout_ms) == 0

    def disconnect(self):
        return self._disconnect() == 0

    def close(self):
        """Disconnects from Wwise and unloads the extension (the host's unload call). A
        connection left open while the process exits races the exit."""
        self.disconnect()
        self.lib.ReaperPluginEntry(None, None)
