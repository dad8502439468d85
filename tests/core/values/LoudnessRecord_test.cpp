// The loudness table row.
#include "core/values/LoudnessRecord.h"

#include <gtest/gtest.h>

#include "tests/core/values/lua_fixture.h"

using nlohmann::json;
using qv_object::LoudnessRecord;

namespace {

class LoudnessRecordLua : public fern_test::LuaTest {};

// Loudness is pushed as a float even when given as a Lua integer. A numeric string such as '-23'
// is not converted: the cell is pushed as float 0.
TEST_F(LoudnessRecordLua, LoudnessIsReadOnlyFromALuaNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"{Name='vo_', Loudness=-23}", R"({Loudness=float:-23,Name="vo_"})"},
      {"{Name='default', Loudness='-23'}", R"({Loudness=float:0,Name="default"})"},
      {"{Loudness=-16.5}", "{Loudness=float:-16.5}"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_then_pushed<LoudnessRecord>(c.first), c.second) << c.first;
}

// Loudness is written under "double", and an "int" member is also accepted on read. For example,
// -20 is read as -20.0.
TEST(LoudnessRecord, JsonRoundTrip) {
  LoudnessRecord record;
  record.Name->set("sfx");
  record.Loudness->set(-18.0);
  const json written = record.to_json();
  EXPECT_EQ(written, json::parse(R"({"Loudness":{"double":-18.0},"Name":{"string":"sfx"}})"));
  EXPECT_EQ(LoudnessRecord(written).to_json(), written);
  EXPECT_EQ(LoudnessRecord(json::parse(R"({"Loudness":{"int":-20}})")).Loudness->value, -20.0);
}

}  // namespace
