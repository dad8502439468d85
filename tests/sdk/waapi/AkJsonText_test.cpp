// JSON text of the kit's trees: what cannot be written is refused whole.
#include "sdk/waapi/AkJsonText.h"

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
