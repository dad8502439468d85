// JSON text of the kit's trees: what cannot be written is refused whole.
#include "sdk/waapi/AkJsonText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <limits>

namespace {

using namespace AK::WwiseAuthoringAPI;

TEST(AkJsonText, WritesMapsInKeyOrderWithTypedScalars) {
  AkJson tree(AkJson::Map{{"z", AkJson(AkVariant(int32_t{1}))},
                          {"a", AkJson(AkJson::Array{AkJson(AkVariant(2.5)), AkJson(AkVariant(false)), AkJson()})},
                          {"m", AkJson(AkVariant("q\"uote"))}});
  std::string out;
  ASSERT_TRUE(AppendJsonText(tree, out));
  EXPECT_EQ(out, R"({"a":[2.5,false,null],"m":"q\"uote","z":1})");
}

TEST(AkJsonText, NanOrInfinityAnywhereRefusesTheWholeTree) {
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    AkJson tree(AkJson::Map{{"a", AkJson(AkVariant("ok"))},
                            {"b", AkJson(AkJson::Array{AkJson(AkVariant(1.0)), AkJson(AkVariant(bad))})}});
    std::string out = "kept";
    EXPECT_FALSE(AppendJsonText(tree, out));
    EXPECT_EQ(out, "kept");
  }
}

TEST(AkJsonText, ParsesAndRejectsInvalidText) {
  AkJson tree;
  ASSERT_TRUE(ParseJsonText("{\"k\":[1,2.0]}", 13, tree));
  EXPECT_EQ(tree["k"].GetArray()[0].GetVariant().GetType(), AkVariant::Type::Int32);
  EXPECT_EQ(tree["k"].GetArray()[1].GetVariant().GetType(), AkVariant::Type::Real64);
  EXPECT_TRUE(tree["missing"]["deeper"].IsEmpty());
  EXPECT_FALSE(ParseJsonText("{\"k\":", 5, tree));
}

TEST(AkJsonText, NestingBeyondThirtyTwoLevelsIsRefusedWithoutRecursion) {
  auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  AkJson tree;
  const std::string at_limit = nested(32), over = nested(33), huge = nested(1000000);
  EXPECT_TRUE(ParseJsonText(at_limit.data(), at_limit.size(), tree));
  EXPECT_FALSE(ParseJsonText(over.data(), over.size(), tree));
  EXPECT_FALSE(ParseJsonText(huge.data(), huge.size(), tree));
  const std::string objects = "{\"a\":" + nested(30) + ",\"b\":{\"c\":[1,{\"d\":true}]},\"a\":2}";
  ASSERT_TRUE(ParseJsonText(objects.data(), objects.size(), tree));
  EXPECT_TRUE(tree["a"].IsArray());  // a repeated key keeps its first value
  EXPECT_TRUE(tree["b"]["c"].GetArray()[1]["d"].GetVariant().GetBoolean());
}

TEST(AkJsonText, RealsAreReadExactlyAsTheCLibraryReadsThem) {
  const char* const texts[] = {"6.666666666666666e57", "1e-190", "0.1", "0.30000000000000004", "2.2250738585072014e-308",
                               "5e-324", "1.7976931348623157e308", "123456789.12345678", "-96.30000000000001",
                               "3.0000000000000004", "9007199254740993.0", "0.000001234567890123456789"};
  for (const char* t : texts) {
    const std::string text = std::string("[") + t + "]";
    AkJson tree;
    ASSERT_TRUE(ParseJsonText(text.data(), text.size(), tree)) << t;
    EXPECT_EQ(tree.GetArray()[0].GetVariant().GetReal64(), std::strtod(t, nullptr)) << t;
  }
}

}  // namespace
