#include <lua.hpp>

#include "core/values/RenderingOptions.h"

#include "core/values/record_lua.h"

namespace qv_object {

namespace {

constexpr int kStemsAndMasterBit = 0x1;
constexpr int kStemsOnlyBit = 0x2;
constexpr int kRenderMatrixBit = 0x8;
constexpr int kSelectedItemsBit = 0x20;
constexpr int kAllTargetBits = kStemsAndMasterBit | kStemsOnlyBit | kRenderMatrixBit | kSelectedItemsBit;

}  // namespace

RenderingOptions::RenderingOptions(const nlohmann::json& source) { record_lua::read_record_json(*this, source); }

void RenderingOptions::pushvalue(lua_State* L) const { record_lua::push_record(*this, L); }

void RenderingOptions::set_value_from_luatable(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TTABLE) return;
  record_lua::walk_string_keys(L, index, [&](const std::string& key) {
    if (key == "RenderingTarget") {
      RenderingTarget->set(intToRenderingTargets(record_lua::read_int(L, -1)));
      return;
    }
    if (key == "RenderingRangeType") {
      // Out-of-range numbers fall back to the whole project; a non-number gives 0.
      const bool number = lua_type(L, -1) == LUA_TNUMBER;
      RenderingRangeType->set(number ? intToRenderingRangeTypes(record_lua::read_int(L, -1)) : 0);
      return;
    }
    record_lua::read_named_field(*this, L, key);
  });
}

nlohmann::json RenderingOptions::to_json() const { return record_lua::record_to_json(*this); }

RenderingOptions::RenderingTargets RenderingOptions::intToRenderingTargets(int value) {
  return value >= 1 && value <= 4 ? static_cast<RenderingTargets>(value) : MasterMix;
}

RenderingOptions::RenderingRangeTypes RenderingOptions::intToRenderingRangeTypes(int value) {
  return value >= 0 && value <= 7 ? static_cast<RenderingRangeTypes>(value) : EntireProject;
}

double RenderingOptions::set_RenderSetting(double settings, RenderingTargets target) {
  const int s = float_to_int(settings);
  int bit = 0;
  switch (static_cast<int>(target)) {
    case MasterMix: bit = 0; break;
    case StemsOnly: bit = kStemsOnlyBit; break;
    case StemsAndMaster: bit = kStemsAndMasterBit; break;
    case SelectedItems: bit = kSelectedItemsBit; break;
    case RenderMatrix: bit = kRenderMatrixBit; break;
    default: return s;
  }
  // A project renders one source: any target bit left over from before would win over the
  // new target when the host (and to_RenderTarget) reads the field.
  return (s & ~kAllTargetBits) | bit;
}

RenderingOptions::RenderingTargets RenderingOptions::to_RenderTarget(double settings) {
  const int s = float_to_int(settings);
  if (s & kSelectedItemsBit) return SelectedItems;
  if (s & kRenderMatrixBit) return RenderMatrix;
  if (s & kStemsOnlyBit) return StemsOnly;
  if (s & kStemsAndMasterBit) return StemsAndMaster;
  return MasterMix;
}

}  // namespace qv_object
