// The peak sample record.
#include "core/values/qv_Peak.h"

#include <gtest/gtest.h>

#include "tests/core/values/lua_fixture.h"

using nlohmann::json;
using qv_object::qv_Peak;

namespace {

class PeakLua : public fern_test::LuaTest {};

TEST_F(PeakLua, OnlyTheFilledSampleFieldsAreWritten) {
  qv_Peak peak;
  peak.Time->set(0.001);
  peak.MaxPeak->set(-6.0206);
  peak.MinPeak->set(-12.0);
  // Only the three set fields appear, each prefixed float: and printed in short form, so -12.0
  // shows as -12. The JSON form then round-trips through the JSON constructor.
  EXPECT_EQ(pushed(peak), "{MaxPeak=float:-6.0206,MinPeak=float:-12,Time=float:0.001}");
  const json written = peak.to_json();
  EXPECT_EQ(written.size(), 3u);
  EXPECT_EQ(qv_Peak(written).to_json(), written);
}

}  // namespace
