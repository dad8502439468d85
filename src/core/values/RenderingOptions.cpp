/*
 * Holds the clamping Lua readers for the target and range fields and the mapping between a target
 * number and the host's settings bit field. Each target owns one bit and MasterMix owns none, so
 * set_RenderSetting and to_RenderTarget undo each other for the five targets.
 */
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

void RenderingOptions::target_form::read_lua(lua_State* L, qv_LitsItem_inner<int>& cell) {
  // A non-number or a fraction reads as 0, and 0 or 7 also clamp to MasterMix.
  cell.set(intToRenderingTargets(record_lua::read_int(L, -1)));
}

void RenderingOptions::range_form::read_lua(lua_State* L, qv_LitsItem_inner<int>& cell) {
  // Out-of-range numbers fall back to the whole project.
  const bool number = lua_type(L, -1) == LUA_TNUMBER;
  cell.set(number ? intToRenderingRangeTypes(record_lua::read_int(L, -1)) : 0);
}

RenderingOptions::RenderingTargets RenderingOptions::intToRenderingTargets(int value) {
  return value >= 1 && value <= 4 ? static_cast<RenderingTargets>(value) : MasterMix;
}

RenderingOptions::RenderingRangeTypes RenderingOptions::intToRenderingRangeTypes(int value) {
  return value >= 0 && value <= 7 ? static_cast<RenderingRangeTypes>(value) : EntireProject;
}

double RenderingOptions::set_RenderSetting(double settings, RenderingTargets target) {
  // NaN, or a value beyond int, reads as 0, a field with no bits set.
  const int s = float_to_int(settings);
  int bit = 0;
  // For example, 0x25 with StemsOnly gives (0x25 & ~0x2B) | 0x2 = 0x6: the old 0x20 and 0x1 are
  // dropped and 0x4 stays.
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
  // Checked in order of precedence, so a field with both 0x20 and 0x1 reads as SelectedItems.
  if (s & kSelectedItemsBit) return SelectedItems;
  if (s & kRenderMatrixBit) return RenderMatrix;
  if (s & kStemsOnlyBit) return StemsOnly;
  if (s & kStemsAndMasterBit) return StemsAndMaster;
  return MasterMix;
}

template class qv_Record<RenderingOptions>;

}  // namespace qv_object
