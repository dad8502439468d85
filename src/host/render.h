#pragma once
// qv_api::render: renders a host project with temporary render settings and finds the files
// the render wrote; reads and writes the render settings of a project or of a project file.
#include <memory>
#include <string>
#include <vector>

#include "core/values/RenderingOptions.h"
#include "sdk/host/reaper_types.h"

namespace qv_api::render {

// The files one render wrote, as UTF-8 paths: the primary files the host's render statistics
// name, and the secondary files written by the same render next to a primary file (the output
// of the secondary format). Both empty after a failure.
struct RenderedFileLists {
  std::vector<std::string> primary;
  std::vector<std::string> secondary;
};

// Renders proj with the set cells of options over its own settings, then puts its own
// settings back (on failure too). Code 1 (or the caught code) and two empty lists on failure.
RenderedFileLists RenderToAudioFile(ReaProject* proj, qv_object::RenderingOptions& options);

// All thirteen cells read from proj; on failure an object with no cell set (never null).
std::shared_ptr<qv_object::RenderingOptions> GetRenderSetting(ReaProject* proj);

// The settings of a project file, read in a project tab of its own that is closed again; the
// tab that was current before is current again afterwards. Null with code 43 when nothing
// exists at the path, 50 when the file cannot be read, 1 for any other failure.
std::shared_ptr<qv_object::RenderingOptions> GetRenderSettingFromProject(std::string projectPath);

// Writes the keys of the set cells to proj; cells that are not set leave their keys alone.
void SetRenderSetting(ReaProject* proj, qv_object::RenderingOptions& options);

// Renders the item's active take into a new take that keeps the old take's name: an item with
// more than one take is first cropped to its active take (host action 40131), then host action
// 41999 renders it, each run on the item alone with the selection kept (qv_api::action). True
// once the render has run; false with 11 (the item is invalid), 12 (it has no active take:
// nothing is run) or 1. The locator forms find the item by its index in a project or among the
// project's selected items.
bool RenderMediaItemActiveTake(MediaItem* item);
bool RenderMediaIdActiveTake(ReaProject* proj, int itemIndex);
bool RenderSelectedMediaIdActiveTake(ReaProject* proj, int selectedIndex);

}  // namespace qv_api::render
