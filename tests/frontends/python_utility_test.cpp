// Typed value JSON and the record list conversions of the Python exports.
#include "frontends/python_utility.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/values/ExcelSheetInfo.h"
#include "core/values/LoudnessRecord.h"
#include "core/values/MiddlewareInfo.h"
#include "core/values/qv_WwiseObject.h"

using nlohmann::json;
using namespace qv_object;

namespace {

// Gives a pointer as the decimal number of its address, which is how the writer puts it into JSON.
std::string n(const void* p) { return std::to_string(reinterpret_cast<std::uintptr_t>(p)); }

TEST(TypedValueWriter, TheUntypedPointerIsNamedByTheKey) {
  int anchor = 0;
  void* p = &anchor;
  // The void pointer alternative is keyed by the name the caller passes, or by "" when none is
  // given. Every other alternative is keyed by its own kind, and the name is ignored.
  EXPECT_EQ(python_utility::varType_to_json(varType(p), "ExcelWorksheet*").dump(),
            R"({"ExcelWorksheet*":)" + n(p) + "}");
  EXPECT_EQ(python_utility::varType_to_json(varType(p)).dump(), R"({"":)" + n(p) + "}");
  EXPECT_EQ(python_utility::varType_to_json(varType(2.5), "ignored").dump(), R"({"double":2.5})");
}

TEST(TypedValueWriter, JsonTextGoesIntoTheCallersBufferCut) {
  char buffer[16];
  // Sixteen bytes hold 15 characters and the closing NUL, so `{"string":"hell` is all that fits.
  // `{"int":-3}` is 10 characters and fits whole.
  python_utility::varType_to_jsonStr(varType(std::string("hello")), buffer, sizeof buffer);
  EXPECT_STREQ(buffer, R"({"string":"hell)");
  python_utility::varType_to_jsonStr(varType(-3), buffer, sizeof buffer);
  EXPECT_STREQ(buffer, R"({"int":-3})");
  buffer[0] = 'x';
  // A size of 0 writes nothing, not even a NUL, so the 'x' stays.
  python_utility::varType_to_jsonStr(varType(1), buffer, 0);
  EXPECT_EQ(buffer[0], 'x');
}

TEST(TypedValueJson, PointersSurviveTheTextRoundTripBecauseNonNegativeIntegersParseUnsigned) {
  const std::pair<const char*, json::value_t> kinds[] = {
      {"5", json::value_t::number_unsigned},
      {"-5", json::value_t::number_integer},
      {"5.0", json::value_t::number_float},
      {"5e0", json::value_t::number_float},
  };
  // nlohmann parses a non-negative integer as unsigned, a negative one as signed, and anything
  // with a point or an exponent as a float.
  for (const auto& k : kinds) EXPECT_EQ(json::parse(k.first).type(), k.second) << k.first;

  int anchor = 0;
  MiddlewareInfo info;
  info.Item->set(reinterpret_cast<MediaItem*>(&anchor));
  const std::vector<MiddlewareInfo> back =
      python_utility::json_to_qvListArray<MiddlewareInfo>(json::parse("[" + info.to_json().dump() + "]"));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].Item->value, reinterpret_cast<MediaItem*>(&anchor));
}

TEST(RecordListJson, WritesOneElementPerRecordAndNullForRecordsWithoutSetFields) {
  std::vector<qv_WwiseObject> objects(2);
  objects[1].Name->set("Bus");
  // A record with no fields set is written as null, so it keeps its place in the array. Set fields
  // are written as typed values such as `{"string": ...}`.
  EXPECT_EQ(python_utility::qvListArray_to_json(objects).dump(), R"([null,{"Name":{"string":"Bus"}}])");
  EXPECT_EQ(python_utility::qvListArray_to_json(std::vector<qv_WwiseObject>()).dump(), "[]");

  std::vector<std::shared_ptr<ExcelSheetInfo>> sheets = {std::make_shared<ExcelSheetInfo>()};
  sheets[0]->Name->set("S");
  // Records held by `shared_ptr` are written through the pointer, just like records held directly.
  EXPECT_EQ(python_utility::qvListArray_to_json(sheets).dump(), R"([{"Name":{"string":"S"}}])");
}

TEST(RecordListJson, ReadsOneRecordPerArrayElementAndNothingFromOtherValues) {
  const std::vector<LoudnessRecord> rows = python_utility::json_to_qvListArray<LoudnessRecord>(
      json::parse(R"([{"Name":{"string":"vo"},"Loudness":{"int":-23}}, 7, {"Loudness":{"double":-16.5}}])"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Name->value, "vo");
  EXPECT_EQ(rows[0].Loudness->value, -23.0);
  EXPECT_TRUE(rows[1].to_json().is_null());
  EXPECT_EQ(rows[2].Loudness->value, -16.5);

  // Input that is not an array gives an empty list, even when it is a valid record object.
  EXPECT_TRUE(python_utility::json_to_qvListArray<LoudnessRecord>(json::parse(R"({"Name":{"string":"vo"}})")).empty());
}

// What a typed value text reads as: the alternative's index in varType and its value as text
// (-1: no value, the null void*).
struct ReadCase {
  const char* text;
  // -1 means the reader must give the void pointer alternative, holding null.
  int index;
  std::string value;
};

// Prints a typed value for comparison. Numbers go through `std::to_string`, so doubles show six
// decimals, e.g. "0.500000". Pointers show only whether they are null.
std::string shown(const varType& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using V = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<V, std::string>) return x;
        else if constexpr (std::is_same_v<V, bool>) return x ? "true" : "false";
        else if constexpr (std::is_arithmetic_v<V>) return std::to_string(x);
        else return x == nullptr ? "null" : "pointer";
      },
      v);
}

TEST(TypedValueReader, ReadsTheFirstMemberInKeyOrderAsItsKeySays) {
  // "int" truncates toward zero, takes true as 1, keeps the low 32 bits (4294967297 gives 1) and
  // turns 1e300 into 0. "double" accepts a whole number, but "bool" refuses 1 and "string" refuses
  // 7. Members are taken in sorted key order, where upper-case letters sort first, so
  // "ReaProject*" comes before "bool". An unknown first key such as "aaa" gives no value even when
  // "int" follows. Text that is not a single JSON object, or does not parse, gives no value
  // instead of throwing.
  const ReadCase cases[] = {
      {R"({"int":5})", 0, "5"},
      {R"({"int":2.9})", 0, "2"},
      {R"({"int":-2.9})", 0, "-2"},
      {R"({"int":true})", 0, "1"},
      {R"({"int":4294967297})", 0, "1"},  // the low 32 bits
      {R"({"int":1e300})", 0, "0"},       // no int holds it
      {R"({"int":"5"})", -1, ""},
      {R"({"double":0.5})", 1, "0.500000"},
      {R"({"double":3})", 1, "3.000000"},
      {R"({"double":true})", -1, ""},
      {R"({"bool":false})", 2, "false"},
      {R"({"bool":1})", -1, ""},
      {R"({"string":"a b"})", 3, "a b"},
      {R"({"string":7})", -1, ""},
      // The host pointer names take text only: the writer's own number reads as no value.
      {R"({"MediaItem*":"text"})", 3, "text"},
      {R"({"MediaItem*":140000000})", -1, ""},
      {R"({"ReaProject*":"p"})", 3, "p"},
      {R"({"MediaItem_Take*":"t"})", 3, "t"},
      {R"({"MediaTrack*":"r"})", 3, "r"},
      // Only the first member in key order counts: "int" < "string", upper case before lower.
      {R"({"string":"s","int":1})", 0, "1"},
      {R"({"bool":true,"ReaProject*":"p"})", 3, "p"},
      {R"({"aaa":1,"int":2})", -1, ""},
      {R"({"":0})", -1, ""},
      {R"([{"int":1}])", -1, ""},
      {R"(5)", -1, ""},
      {R"("int")", -1, ""},
      {R"(null)", -1, ""},
      {R"({})", -1, ""},
      {R"([])", -1, ""},
      {R"({"int":1} x)", -1, ""},
      {R"(/* c */ {"int":1})", -1, ""},
      {"", -1, ""},
  };
  for (const ReadCase& c : cases) {
    const varType v = python_utility::jsonStr_to_verType(c.text);
    if (c.index < 0) {
      // The index is checked first, so `std::get<void*>` cannot throw `bad_variant_access`.
      ASSERT_EQ(v.index(), 8u) << c.text;
      EXPECT_EQ(std::get<void*>(v), nullptr) << c.text;
    } else {
      EXPECT_EQ(static_cast<int>(v.index()), c.index) << c.text;
      EXPECT_EQ(shown(v), c.value) << c.text;
    }
  }
}

TEST(TypedValueWriter, ResultTextsAreCompactRawUtf8AndRefuseBrokenUtf8) {
  EXPECT_EQ(python_utility::to_result_text(json::parse(R"({"b": [1, 2], "a": "Grüße"})")),
            "{\"a\":\"Grüße\",\"b\":[1,2]}");
  // Invalid UTF-8 in a string makes the dump throw `json::type_error`.
  EXPECT_THROW(python_utility::to_result_text(json("bad \xff")), json::type_error);
}

TEST(StringListJson, WritesOneStringCellPerTextInOrder) {
  // Each text becomes its own `{"string": ...}` cell in order, and the empty text is kept.
  EXPECT_EQ(python_utility::array_to_typeJson<std::string>({"/a.wav", "", "/b.wav"}).dump(),
            R"([{"string":"/a.wav"},{"string":""},{"string":"/b.wav"}])");
  EXPECT_EQ(python_utility::array_to_typeJson<std::string>({}).dump(), "[]");
}

class StreamPoolTest : public ::testing::Test {
 protected:
  // `StreamPool` is global, so it is emptied after each test.
  void TearDown() override { python_utility::StreamPool.clear(); }
  // Fills a new stream with the texts in order and adds it to the pool, whose `shared_ptr` keeps
  // it alive. The raw address is returned as the handle that `get_stream` takes.
  static void* add(std::vector<std::string> texts) {
    auto stream = std::make_shared<python_utility::TextStream>();
    for (std::string& t : texts) stream->push(std::move(t));
    python_utility::StreamPool.push_back(stream);
    return stream.get();
  }
};

TEST_F(StreamPoolTest, TextsComeOneAtATimeAndAnEmptyStreamLeavesThePoolOnTheReadThatFindsItEmpty) {
  void* first = add({"a", "b"});
  void* second = add({"c"});
  // Streams are independent, and each gives back its texts in the order they were pushed.
  EXPECT_EQ(python_utility::get_stream(first), "a");
  EXPECT_EQ(python_utility::get_stream(second), "c");
  EXPECT_EQ(python_utility::get_stream(first), "b");
  // The first stream is now empty but still in the pool; it is removed only by the read that finds
  // nothing left.
  EXPECT_EQ(python_utility::StreamPool.size(), 2u);
  EXPECT_EQ(python_utility::get_stream(first), "");
  ASSERT_EQ(python_utility::StreamPool.size(), 1u);
  EXPECT_EQ(python_utility::StreamPool[0].get(), second);  // the others keep their order
  // A handle that has left the pool, and a null handle, both read as "" and leave the pool
  // unchanged.
  EXPECT_EQ(python_utility::get_stream(first), "");        // gone
  EXPECT_EQ(python_utility::get_stream(nullptr), "");
  EXPECT_EQ(python_utility::StreamPool.size(), 1u);
}

}  // namespace
