// The media item with a volume: pointers from scripts are kept only when the host knows them.
#include "core/values/MiddlewareInfo.h"

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/core/values/lua_fixture.h"
#include "sdk/host/reaper_api.h"

using nlohmann::json;
using qv_object::MiddlewareInfo;

namespace {

// Two ints whose addresses give two distinct item pointers. Only the first is accepted by the
// validator below.
int known_item_anchor = 0;
int unknown_item_anchor = 0;
MediaItem* known_item() { return reinterpret_cast<MediaItem*>(&known_item_anchor); }
MediaItem* unknown_item() { return reinterpret_cast<MediaItem*>(&unknown_item_anchor); }

// This is the check installed as ValidatePtr. It accepts a pointer only when it is the known
// item's address and the type name is exactly "MediaItem*".
bool validate_known_item(void* pointer, const char* type) {
  return pointer == known_item() && std::strcmp(type, "MediaItem*") == 0;
}

class MiddlewareInfoLua : public fern_test::LuaTest {
 protected:
  // Binds the validator and exposes both pointers to Lua as the globals known and unknown.
  // TearDown unbinds it so that tests outside this fixture run with no validator.
  void SetUp() override {
    LuaTest::SetUp();
    ValidatePtr = validate_known_item;
    lua_pushlightuserdata(L, known_item());
    lua_setglobal(L, "known");
    lua_pushlightuserdata(L, unknown_item());
    lua_setglobal(L, "unknown");
  }
  void TearDown() override {
    ValidatePtr = nullptr;
    LuaTest::TearDown();
  }
};

TEST_F(MiddlewareInfoLua, ItemIsKeptOnlyWhenTheHostKnowsIt) {
  MiddlewareInfo info;
  read_into(info, "{Item=known, Volume=-4.5}");
  EXPECT_EQ(info.Item->value, known_item());
  EXPECT_EQ(pushed(info), "{Item=" + ud(known_item()) + ",Volume=float:-4.5}");

  // An unknown pointer, a plain number and a string all leave Item set but null. A null item is
  // then omitted from the pushed table.
  for (const char* table : {"{Item=unknown}", "{Item=12345}", "{Item='x'}"}) {
    MiddlewareInfo rejected;
    read_into(rejected, table);
    EXPECT_TRUE(rejected.Item->is_set) << table;
    EXPECT_EQ(rejected.Item->value, nullptr) << table;
    EXPECT_EQ(pushed(rejected), "{}") << table;  // a null item is nil
  }
}

// With no validator bound, even the known pointer is refused and stored as null.
TEST_F(MiddlewareInfoLua, UnboundValidatePtrValidatesNothing) {
  ValidatePtr = nullptr;
  MiddlewareInfo info;
  read_into(info, "{Item=known}");
  EXPECT_TRUE(info.Item->is_set);
  EXPECT_EQ(info.Item->value, nullptr);
}

// The item is written as the unsigned value of its address and read back to the same pointer. A
// negative number leaves Item unset while Volume still reads, turning the int 2 into 2.0.
TEST(MiddlewareInfo, JsonCarriesTheItemAsAnUnsignedNumber) {
  MiddlewareInfo info;
  info.Item->set(known_item());
  info.Volume->set(-1.5);
  const json written = info.to_json();
  EXPECT_TRUE(written["Item"]["MediaItem*"].is_number_unsigned());
  const MiddlewareInfo back(json::parse(written.dump()));
  EXPECT_EQ(back.Item->value, known_item());
  EXPECT_EQ(back.Volume->value, -1.5);

  const MiddlewareInfo signed_item(json::parse(R"({"Item":{"MediaItem*":-5},"Volume":{"int":2}})"));
  EXPECT_FALSE(signed_item.Item->is_set);
  EXPECT_EQ(signed_item.Volume->value, 2.0);
}

}  // namespace
