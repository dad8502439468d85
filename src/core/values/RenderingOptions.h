#pragma once
// The render settings of a host project as scripts see them: output place and name, what is
// rendered and over which bounds, the sample format and the host's settings bit field.
#include <string>

#include <nlohmann/json.hpp>

#include "core/values/qv_Record.h"

namespace qv_object {

class RenderingOptions : public qv_Record<RenderingOptions> {
 public:
  // What is rendered; the values cross every interface.
  enum RenderingTargets : int {
    MasterMix = 0,       // none of the target bits
    StemsOnly = 1,       // bit 0x2
    StemsAndMaster = 2,  // bit 0x1
    SelectedItems = 3,   // bit 0x20
    RenderMatrix = 4,    // bit 0x8
  };
  // The host's render bounds, passed through unchanged.
  enum RenderingRangeTypes : int {
    CustomTimeRange = 0,
    EntireProject = 1,
    TimeSelection = 2,
    AllProjectRegions = 3,
    SelectedMediaItems = 4,
    SelectedProjectRegions = 5,
    AllProjectMarkers = 6,
    SelectedProjectMarkers = 7,
  };

  qv_cell<std::string> OutputDir = make_cell<std::string>();
  qv_cell<std::string> FileName = make_cell<std::string>();
  qv_cell<int> RenderingTarget = make_cell<int>();
  qv_cell<int> RenderingRangeType = make_cell<int>();
  qv_cell<double> StartPos = make_cell<double>();
  qv_cell<double> EndPos = make_cell<double>();
  qv_cell<double> SamplingRate = make_cell<double>();
  qv_cell<int> Channels = make_cell<int>();
  qv_cell<double> TailMs = make_cell<double>();
  qv_cell<bool> IsTail = make_cell<bool>();
  qv_cell<std::string> Format = make_cell<std::string>();   // the host's Base64 text
  qv_cell<std::string> Format2 = make_cell<std::string>();  // empty when there is none
  qv_cell<int> RenderingSetting = make_cell<int>();         // the host's bit field, unchanged

  RenderingOptions() = default;
  // Target and range are taken as they come, without the clamps of the Lua reader.
  explicit RenderingOptions(const nlohmann::json& source) { read_json(source); }

  static RenderingTargets intToRenderingTargets(int value);         // 1..4, else 0
  static RenderingRangeTypes intToRenderingRangeTypes(int value);  // 0..7, else 1
  // The settings field rendering `target`: every target bit cleared, then the target's own
  // bit set; other bits are kept. An unknown target leaves the field as it is.
  static double set_RenderSetting(double settings, RenderingTargets target);
  // The target that a settings field shows (0x20, then 0x8, 0x2, 0x1 decide).
  static RenderingTargets to_RenderTarget(double settings);

  // From Lua, a target outside 1..4 gives 0; a range outside 0..7 gives 1, and a range that is
  // no number gives 0.
  struct target_form : general_form {
    static void read_lua(lua_State* L, qv_LitsItem_inner<int>& cell);
  };
  struct range_form : general_form {
    static void read_lua(lua_State* L, qv_LitsItem_inner<int>& cell);
  };

  static constexpr auto fields() {
    return std::make_tuple(make_field("OutputDir", &RenderingOptions::OutputDir),
                           make_field("FileName", &RenderingOptions::FileName),
                           make_field<target_form>("RenderingTarget", &RenderingOptions::RenderingTarget),
                           make_field<range_form>("RenderingRangeType", &RenderingOptions::RenderingRangeType),
                           make_field("StartPos", &RenderingOptions::StartPos),
                           make_field("EndPos", &RenderingOptions::EndPos),
                           make_field("SamplingRate", &RenderingOptions::SamplingRate),
                           make_field("Channels", &RenderingOptions::Channels),
                           make_field("TailMs", &RenderingOptions::TailMs),
                           make_field("IsTail", &RenderingOptions::IsTail),
                           make_field("Format", &RenderingOptions::Format),
                           make_field("Format2", &RenderingOptions::Format2),
                           make_field("RenderingSetting", &RenderingOptions::RenderingSetting));
  }
};

}  // namespace qv_object
