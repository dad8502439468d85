// Typed value JSON and the record list conversions of the Python exports.
#include "frontends/python_utility.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/values/ExcelSheetInfo.h"
#include "core/values/LoudnessRecord.h"
#include "core/values/MiddlewareInfo.h"
#include "core/values/qv_WwiseObject.h"

using nlohmann::json;
using namespace qv_object;

namespace {

std::string n(const void* p) { return std::to_string(reinterpret_cast<std::uintptr_t>(p)); }

TEST(TypedValueWriter, TheUntypedPointerIsNamedByTheKey) {
  int anchor = 0;
  void* p = &anchor;
  EXPECT_EQ(python_utility::varType_to_json(varType(p), "ExcelWorksheet*").dump(),
            R"({"ExcelWorksheet*":)" + n(p) + "}");
  EXPECT_EQ(python_utility::varType_to_json(varType(p)).dump(), R"({"":)" + n(p) + "}");
  EXPECT_EQ(python_utility::varType_to_json(varType(2.5), "ignored").dump(), R"({"double":2.5})");
}

TEST(TypedValueWriter, JsonTextGoesIntoTheCallersBufferCut) {
  char buffer[16];
  python_utility::varType_to_jsonStr(varType(std::string("hello")), buffer, sizeof buffer);
  EXPECT_STREQ(buffer, R"({"string":"hell)");
  python_utility::varType_to_jsonStr(varType(-3), buffer, sizeof buffer);
  EXPECT_STREQ(buffer, R"({"int":-3})");
  buffer[0] = 'x';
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
  EXPECT_EQ(python_utility::qvListArray_to_json(objects).dump(), R"([null,{"Name":{"string":"Bus"}}])");
  EXPECT_EQ(python_utility::qvListArray_to_json(std::vector<qv_WwiseObject>()).dump(), "[]");

  std::vector<std::shared_ptr<ExcelSheetInfo>> sheets = {std::make_shared<ExcelSheetInfo>()};
  sheets[0]->Name->set("S");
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

  EXPECT_TRUE(python_utility::json_to_qvListArray<LoudnessRecord>(json::parse(R"({"Name":{"string":"vo"}})")).empty());
}

}  // namespace
