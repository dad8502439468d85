// Render options: the target <-> settings bit field conversions and the clamps of the Lua reader.
#include "core/values/RenderingOptions.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/core/values/lua_fixture.h"

using nlohmann::json;
using qv_object::RenderingOptions;

namespace {

// The cases show the bit priorities. 0x22 gives 3, so bit 0x20 outranks 0x2. 0x3 gives 1, so 0x2
// outranks 0x1. 0x8|0x2 gives 4. 2.9 truncates to 2 and gives 1. NaN, 1e12 and a lone 0x100 give
// 0.
TEST(RenderingTargetConversion, TheHighestPriorityTargetBitDecides) {
  const std::pair<double, int> cases[] = {
      {0x22, 3}, {0x3, 1}, {0, 0}, {0x1, 2}, {0x8 | 0x2, 4}, {0x100, 0}, {2.9, 1}, {std::nan(""), 0}, {1e12, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RenderingOptions::to_RenderTarget(c.first), c.second) << c.first;
}

// Each target maps to one bit: 0 sets none, 1 sets 0x2, 2 sets 0x1, 3 sets 0x20 and 4 sets 0x8.
// Bits 0x1, 0x2, 0x8 and 0x20 are cleared first, while 0x40 and 0x100 are kept. For example,
// 0x40|0x2 with target 4 gives 0x48.
TEST(RenderingTargetConversion, WritingATargetReplacesEveryTargetBitAndKeepsTheOthers) {
  struct Case {
    double settings;
    int target;
    double expected;
  };
  const Case cases[] = {
      {0x23, 0, 0x0},           // master mix after stems+master and selected items
      {0x28, 0, 0x0},           // master mix after the matrix and selected items
      {0x20, 1, 0x2},           // stems only after selected items
      {0x8 | 0x100, 2, 0x101},  // stems+master after the matrix, other bits kept
      {0x3, 3, 0x20},
      {0x40 | 0x2, 4, 0x48},
      {5.9, 7, 5},              // an unknown target changes nothing
      {std::nan(""), 1, 0x2},   // no int value: as if no bit were set
  };
  // For every known target, reading the written field back yields the same target, so the write
  // and read mappings agree.
  for (const Case& c : cases) {
    const double result =
        RenderingOptions::set_RenderSetting(c.settings, static_cast<RenderingOptions::RenderingTargets>(c.target));
    EXPECT_EQ(result, c.expected) << c.settings << " with target " << c.target;
    if (c.target >= 0 && c.target <= 4) {
      EXPECT_EQ(RenderingOptions::to_RenderTarget(result), c.target);
    }
  }
}

// Targets outside 0..4 fall back to MasterMix, and range types outside 0..7 fall back to
// EntireProject. Only the top value of each range (4 and 7) is checked as kept.
TEST(RenderingEnumerations, OutOfRangeIntegersFallBack) {
  EXPECT_EQ(RenderingOptions::intToRenderingTargets(4), RenderingOptions::RenderMatrix);
  EXPECT_EQ(RenderingOptions::intToRenderingTargets(5), RenderingOptions::MasterMix);
  EXPECT_EQ(RenderingOptions::intToRenderingTargets(-1), RenderingOptions::MasterMix);
  EXPECT_EQ(RenderingOptions::intToRenderingRangeTypes(7), RenderingOptions::SelectedProjectMarkers);
  EXPECT_EQ(RenderingOptions::intToRenderingRangeTypes(8), RenderingOptions::EntireProject);
  EXPECT_EQ(RenderingOptions::intToRenderingRangeTypes(-1), RenderingOptions::EntireProject);
}

class RenderingOptionsLua : public fern_test::LuaTest {};

// Only integer-valued numbers are taken: 4.0 counts as 4, and 2^32+4 keeps its low 32 bits to give
// 4. Non-integral floats, strings and NaN give 0. Out-of-range values give 0 for the target but 1
// for the range type. TailMs and SamplingRate are pushed as floats.
TEST_F(RenderingOptionsLua, TargetAndRangeAreClampedFromLua) {
  const std::pair<const char*, const char*> cases[] = {
      {"{RenderingTarget=0}", "{RenderingTarget=int:0}"},
      {"{RenderingTarget=5}", "{RenderingTarget=int:0}"},
      {"{RenderingTarget=-1}", "{RenderingTarget=int:0}"},
      {"{RenderingTarget=2.5}", "{RenderingTarget=int:0}"},
      {"{RenderingTarget='3'}", "{RenderingTarget=int:0}"},
      {"{RenderingTarget=4}", "{RenderingTarget=int:4}"},
      {"{RenderingTarget=4.0}", "{RenderingTarget=int:4}"},
      {"{RenderingTarget=math.tointeger(2^32) + 4}", "{RenderingTarget=int:4}"},
      {"{RenderingRangeType=8}", "{RenderingRangeType=int:1}"},
      {"{RenderingRangeType=-1}", "{RenderingRangeType=int:1}"},
      {"{RenderingRangeType='3'}", "{RenderingRangeType=int:0}"},
      {"{RenderingRangeType=2.5}", "{RenderingRangeType=int:0}"},
      {"{RenderingRangeType=7}", "{RenderingRangeType=int:7}"},
      {"{RenderingRangeType=0/0}", "{RenderingRangeType=int:0}"},
      {"{OutputDir='/out', IsTail=true, TailMs=100, Channels=2, SamplingRate=48000}",
       R"({Channels=int:2,IsTail=true,OutputDir="/out",SamplingRate=float:48000,TailMs=float:100})"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_then_pushed<RenderingOptions>(c.first), c.second) << c.first;
}

// A value that is not a table sets no cell at all, so to_json yields null rather than an empty
// object.
TEST_F(RenderingOptionsLua, AValueThatIsNoTableLeavesEveryCellUnset) {
  for (const char* value : {"42", "nil", "'text'"}) {
    RenderingOptions options;
    read_into(options, value);
    EXPECT_TRUE(options.to_json().is_null()) << value;
  }
}

// The JSON reader does not clamp, unlike the Lua reader: 9 and -4 are stored and written back
// unchanged. A set empty string is still written.
TEST(RenderingOptions, JsonTakesTargetAndRangeAsTheyCome) {
  const RenderingOptions options(
      json::parse(R"({"RenderingTarget":{"int":9},"RenderingRangeType":{"int":-4},"Format2":{"string":""}})"));
  EXPECT_EQ(options.RenderingTarget->value, 9);
  EXPECT_EQ(options.RenderingRangeType->value, -4);
  EXPECT_EQ(options.to_json(),
            json::parse(R"({"Format2":{"string":""},"RenderingRangeType":{"int":-4},"RenderingTarget":{"int":9}})"));
}

}  // namespace
