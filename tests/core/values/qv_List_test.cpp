// Value cells, the typed-value readers and the list helper shared by every record.
#include "core/values/qv_List.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/values/ExcelSheetInfo.h"
#include "core/values/qv_WwiseObject.h"
#include "core/values/qv_WwiseState.h"
#include "tests/core/values/lua_fixture.h"

using nlohmann::json;
using namespace qv_object;

namespace {

// New cells are unset and hold zero, the empty string or null. A state-list cell allocates its own
// empty list, so two cells never share a list.
TEST(ValueCell, StartsUnsetWithTheEmptyValueAndAStateListIsNeverNull) {
  qv_LitsItem_inner<double> d;
  qv_LitsItem_inner<std::string> s;
  qv_LitsItem_inner<MediaItem*> p;
  EXPECT_FALSE(d.is_set);
  EXPECT_EQ(d.value, 0.0);
  EXPECT_EQ(s.value, "");
  EXPECT_EQ(p.value, nullptr);

  qv_LitsItem_inner<qv_WwiseStateList> states;
  EXPECT_FALSE(states.is_set);
  ASSERT_NE(states.value, nullptr);
  EXPECT_TRUE(states.value->empty());
  qv_LitsItem_inner<qv_WwiseStateList> other;
  EXPECT_NE(states.value, other.value) << "every cell gets a list of its own";
}

// An unset cell writes nothing and leaves out null. Text goes under "string", ignoring the third
// argument. A short goes under "int". The worksheet pointer goes under the given type name as the
// unsigned value of its address.
TEST(ValueCell, SetJsonWritesOnlySetCellsAndNamesTheWorksheetPointerByTypeName) {
  json out;
  qv_LitsItem_inner<std::string> empty_text;
  empty_text.set_json(out, "Unset", "");
  EXPECT_TRUE(out.is_null());
  empty_text.set("");
  empty_text.set_json(out, "Name", "ignored");
  EXPECT_EQ(out, json::parse(R"({"Name":{"string":""}})"));

  qv_LitsItem_inner<short> small;
  small.set(-5);
  small.set_json(out, "Priority", "");
  EXPECT_EQ(out["Priority"], json::parse(R"({"int":-5})"));

  int anchor = 0;
  qv_LitsItem_inner<xlsx::Worksheet*> sheet;
  sheet.set(reinterpret_cast<xlsx::Worksheet*>(&anchor));
  sheet.set_json(out, "Worksheet", "ExcelWorksheet*");
  EXPECT_EQ(out["Worksheet"]["ExcelWorksheet*"].get<std::uint64_t>(), reinterpret_cast<std::uintptr_t>(&anchor));
  EXPECT_TRUE(out["Worksheet"]["ExcelWorksheet*"].is_number_unsigned());
}

// One typed-value read: the JSON object of a record, the field key, and what the cell holds after.
struct ReadCase {
  const char* source;
  // Whether the cell must be set after the read.
  bool set;
  double value;  // compared after conversion to the cell type
};

// For each case, reads field from the parsed source into a fresh cell of type T. It compares
// is_set, and compares the value cast to T only when the cell is set.
template <typename T>
void expect_reads(const char* field, const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.source);
    qv_LitsItem_inner<T> cell;
    set_json_value(&cell, field, json::parse(c.source));
    EXPECT_EQ(cell.is_set, c.set);
    if (c.set) {
      EXPECT_EQ(cell.value, static_cast<T>(c.value));
    }
  }
}

// nlohmann orders object keys, so "double" comes before "int". With both present, 2.5 is the value
// read. Bools, strings, wrong-case keys, bare numbers, empty objects, missing fields, arrays and
// null all leave the cell unset.
TEST(TypedValueReader, NumbersAreAcceptedUnderIntOrDoubleAndOnlyTheFirstMemberCounts) {
  expect_reads<double>("V", {
                                {R"({"V":{"int":3}})", true, 3.0},
                                {R"({"V":{"double":-2.5}})", true, -2.5},
                                {R"({"V":{"int":18446744073709551615}})", true, 18446744073709551615.0},
                                {R"({"V":{"int":3,"double":2.5}})", true, 2.5},
                                {R"({"V":{"bool":true}})", false, 0},
                                {R"({"V":{"double":"3"}})", false, 0},
                                {R"({"V":{"Int":3}})", false, 0},
                                {R"({"V":3})", false, 0},
                                {R"({"V":{}})", false, 0},
                                {R"({"W":{"int":3}})", false, 0},
                                {R"([{"V":{"int":3}}])", false, 0},
                                {R"(null)", false, 0},
                            });
  // Doubles truncate toward zero. Integers keep their low 32 bits: 4294967301 is 2^32+5 and gives
  // 5, and -4294967297 gives -1. Floats outside the int range leave the cell set at 0.
  // -2147483648.0 fits exactly, and 2147483647.9 truncates to the maximum.
  expect_reads<int>("P", {
                             {R"({"P":{"double":-2.9}})", true, -2},
                             {R"({"P":{"double":2.9}})", true, 2},
                             {R"({"P":{"int":3,"double":2.5}})", true, 2},
                             {R"({"P":{"int":-1200}})", true, -1200},
                             // integers keep their low 32 bits
                             {R"({"P":{"int":4294967301}})", true, 5},
                             {R"({"P":{"int":-4294967297}})", true, -1},
                             // floats outside the int range have no int value
                             {R"({"P":{"double":3e9}})", true, 0},
                             {R"({"P":{"double":-1e300}})", true, 0},
                             {R"({"P":{"double":-2147483648.0}})", true, -2147483648.0},
                             {R"({"P":{"double":2147483647.9}})", true, 2147483647},
                             {R"({"P":{"string":"3"}})", false, 0},
                         });
  // A bool cell is set only from a JSON boolean under "bool". Neither 1 under "bool" nor an "int"
  // member is accepted.
  expect_reads<bool>("B", {
                              {R"({"B":{"bool":false}})", true, 0},
                              {R"({"B":{"bool":true}})", true, 1},
                              {R"({"B":{"bool":1}})", false, 0},
                              {R"({"B":{"int":1}})", false, 0},
                          });
}

// NaN and both infinities still mark an int cell as set, but with the value 0.
TEST(TypedValueReader, IntFieldsGiveZeroForNaNAndInfinity) {
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    qv_LitsItem_inner<int> cell;
    set_json_value(&cell, "P", json{{"P", {{"double", bad}}}});
    EXPECT_TRUE(cell.is_set);
    EXPECT_EQ(cell.value, 0);
  }
}

// A text cell is set only when the field is an object whose "string" member is a JSON string.
TEST(TypedValueReader, TextNeedsAStringUnderString) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {R"({"Name":{"string":"abc"}})", true}, {R"({"Name":{"string":5}})", false},
      {R"({"Name":"abc"})", false},           {R"({"Name":{}})", false},
      {R"({"Name":{"bool":true}})", false},
  };
  for (const auto& c : cases) {
    qv_LitsItem_inner<std::string> cell;
    set_json_value(&cell, "Name", json::parse(c.first));
    EXPECT_EQ(cell.is_set, c.second) << c.first;
    if (c.second) {
      EXPECT_EQ(cell.value, "abc");
    }
  }
}

// A pointer is read only from an unsigned integer under "MediaItem*". A negative number, a float
// such as 5.0, or the right number under "int" are all rejected.
TEST(TypedValueReader, MediaItemIsReadOnlyFromAnUnsignedInteger) {
  qv_LitsItem_inner<MediaItem*> cell;
  set_json_value(&cell, "Item", json::parse(R"({"Item":{"MediaItem*":4096}})"));
  EXPECT_TRUE(cell.is_set);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(cell.value), 4096u);

  for (const char* text : {R"({"Item":{"MediaItem*":-1}})", R"({"Item":{"MediaItem*":5.0}})",
                           R"({"Item":{"int":4096}})"}) {
    qv_LitsItem_inner<MediaItem*> rejected;
    set_json_value(&rejected, "Item", json::parse(text));
    EXPECT_FALSE(rejected.is_set) << text;
  }
}

// Values inside the int range truncate toward zero, so -2147483648.9 gives INT_MIN. 2147483648.0,
// just above the maximum, already gives 0, as do NaN and 1e300.
TEST(NumberConversion, FloatToIntTruncatesInsideTheIntRangeAndGivesZeroOutside) {
  const std::vector<std::pair<double, int>> cases = {
      {2.9, 2},        {-2.9, -2},           {2147483647.0, 2147483647}, {-2147483648.9, -2147483647 - 1},
      {2147483648.0, 0}, {-2147483649.0, 0}, {1e300, 0},                 {std::nan(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(float_to_int(c.first), c.second) << c.first;
}

// An unset cell writes nothing. These non-ASCII bytes round-trip unchanged through the converting
// writer and reader, and a missing field leaves the cell unset.
TEST(TextCellConversions, ConvertingFormsWriteAndReadLikeThePlainOnes) {
  qv_LitsItem_inner<std::string> cell;
  json out;
  cell.set_json_convertUtf8(out, "FilePath");
  EXPECT_TRUE(out.is_null());
  cell.set("/tmp/é");
  cell.set_json_convertUtf8(out, "FilePath");
  EXPECT_EQ(out, json::parse(R"({"FilePath":{"string":"/tmp/é"}})"));

  qv_LitsItem_inner<std::string> back;
  back.set_value_from_json_convertMultibyte(out, "FilePath");
  EXPECT_TRUE(back.is_set);
  EXPECT_EQ(back.value, "/tmp/é");
  qv_LitsItem_inner<std::string> missing;
  missing.set_value_from_json_convertMultibyte(out, "Other");
  EXPECT_FALSE(missing.is_set);
}

using TextCellLua = fern_test::LuaTest;

// Each call stores a field into the table on top of the stack without pushing anything, and an
// unset cell stores nothing. Text with an embedded NUL, such as "ab\0cd", arrives in Lua as "ab".
TEST_F(TextCellLua, PushLuavalueStoresSetTextsIntoTheTableBelow) {
  lua_createtable(L, 0, 0);
  qv_LitsItem_inner<std::string> unset;
  qv_LitsItem_inner<std::string> name;
  name.set(std::string("ab\0cd", 5));
  qv_LitsItem_inner<std::string> path;
  path.set("x");
  unset.push_luavalue(L, "Unset");
  name.push_luavalue(L, "Name");
  path.push_luavalue_convertUTF8(L, "Path");
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(describe_top(), R"({Name="ab",Path="x"})");
}

// Returns base-class pointers to each element, in order, for both plain elements and shared_ptr
// targets. These pointers stay valid only as long as the elements do. An empty vector gives an
// empty result.
TEST(ListHelper, PointsAtTheElementsInOrderWithoutOwning) {
  std::vector<qv_WwiseObject> objects(3);
  const std::vector<qv_List*> pointers = qv_List::to_qvList_array(objects);
  ASSERT_EQ(pointers.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(pointers[i], static_cast<qv_List*>(&objects[i]));

  std::vector<std::shared_ptr<ExcelSheetInfo>> sheets = {std::make_shared<ExcelSheetInfo>(),
                                                         std::make_shared<ExcelSheetInfo>()};
  const std::vector<qv_List*> sheet_pointers = qv_List::to_qvList_array(sheets);
  ASSERT_EQ(sheet_pointers.size(), 2u);
  EXPECT_EQ(sheet_pointers[1], static_cast<qv_List*>(sheets[1].get()));

  std::vector<ExcelSheetInfo> none;
  EXPECT_TRUE(qv_List::to_qvList_array(none).empty());
}

}  // namespace
