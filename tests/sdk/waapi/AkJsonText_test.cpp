// JSON text of the kit's trees: what cannot be written is refused whole.
#include "sdk/waapi/AkJsonText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <limits>

namespace {

using namespace AK::WwiseAuthoringAPI;

// Map keys come out sorted ("a", "m", "z") whatever order they were given in. The Int32 1 is
// written with no decimal point, an empty AkJson is written as null, and the quote inside the
// string gets a backslash.
TEST(AkJsonText, WritesMapsInKeyOrderWithTypedScalars) {
  AkJson tree(AkJson::Map{{"z", AkJson(AkVariant(int32_t{1}))},
                          {"a", AkJson(AkJson::Array{AkJson(AkVariant(2.5)), AkJson(AkVariant(false)), AkJson()})},
                          {"m", AkJson(AkVariant("q\"uote"))}});
  std::string out;
  // ASSERT stops the test here on failure, so the exact-text comparison below never runs against a
  // half-written string.
  ASSERT_TRUE(AppendJsonText(tree, out));
  EXPECT_EQ(out, R"({"a":[2.5,false,null],"m":"q\"uote","z":1})");
}

// The bad double sits inside an array in the second entry, after a first entry that is fine.
// Refusal therefore cannot come from checking only the start of the tree. Each of NaN, +infinity
// and -infinity is tried on its own.
TEST(AkJsonText, NanOrInfinityAnywhereRefusesTheWholeTree) {
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    AkJson tree(AkJson::Map{{"a", AkJson(AkVariant("ok"))},
                            {"b", AkJson(AkJson::Array{AkJson(AkVariant(1.0)), AkJson(AkVariant(bad))})}});
    // AppendJsonText appends, so out starts non-empty. A refusal must leave exactly this earlier
    // content, with no partial tree added after it.
    std::string out = "kept";
    EXPECT_FALSE(AppendJsonText(tree, out));
    EXPECT_EQ(out, "kept");
  }
}

// JSON text is UTF-8: a string or key of other bytes anywhere refuses the whole tree. A
// character cut short at the very end of a text is refused without reading past it.
TEST(AkJsonText, TextThatIsNotUtf8AnywhereRefusesTheWholeTree) {
  // The last five texts are valid ASCII followed by a multi-byte sequence that stops before all
  // its bytes have come. These are the cut-short cases at the very end of the text.
  const char* const bad[] = {
      "\xFF\xFE\xFD", "a\x80",
      "\xC0\x80",          // overlong
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "ok\xC3",       "ok\xE3", "ok\xF0", "ok\xE3\x81", "ok\xF0\x9F\x8E"};
  for (const char* text : bad) {
    const std::string heap = std::string(40, 'x') + text;  // on the heap, where a read past its end shows
    // The same bad text is tried as a map value, as a map key, and (unpadded) as an array element
    // after a valid double. This covers each place a string can sit in the tree.
    const AkJson trees[] = {
        AkJson(AkJson::Map{{"a", AkJson(AkVariant("ok"))}, {"b", AkJson(AkVariant(heap))}}),
        AkJson(AkJson::Map{{heap, AkJson(AkVariant("ok"))}}),
        AkJson(AkJson::Map{{"a", AkJson(AkJson::Array{AkJson(AkVariant(1.0)), AkJson(AkVariant(text))})}}),
    };
    for (const AkJson& tree : trees) {
      std::string out = "kept";
      EXPECT_FALSE(AppendJsonText(tree, out)) << text;
      EXPECT_EQ(out, "kept");
    }
  }
  // Valid multi-byte sequences in both the key and the value are written back byte for byte,
  // without escaping.
  AkJson fine(AkJson::Map{{"\xC3\xA9", AkJson(AkVariant("\xE3\x81\x82\xF0\x9F\x8E\xB5"))}});
  std::string out;
  ASSERT_TRUE(AppendJsonText(fine, out));
  EXPECT_EQ(out, "{\"\xC3\xA9\":\"\xE3\x81\x82\xF0\x9F\x8E\xB5\"}");
}

// The length is passed explicitly: 13 is the exact size of the first text and 5 of the truncated
// one. 1 reads as Int32 and 2.0 as Real64, so a decimal point alone makes a real. Looking up a
// missing key, even two levels deep, gives an empty tree instead of failing.
TEST(AkJsonText, ParsesAndRejectsInvalidText) {
  AkJson tree;
  ASSERT_TRUE(ParseJsonText("{\"k\":[1,2.0]}", 13, tree));
  EXPECT_EQ(tree["k"].GetArray()[0].GetVariant().GetType(), AkVariant::Type::Int32);
  EXPECT_EQ(tree["k"].GetArray()[1].GetVariant().GetType(), AkVariant::Type::Real64);
  EXPECT_TRUE(tree["missing"]["deeper"].IsEmpty());
  EXPECT_FALSE(ParseJsonText("{\"k\":", 5, tree));
}

// nested(n) is n opening brackets followed by n closing ones. So 32 levels is the deepest text
// accepted and 33 the first refused. The million-level text must also just fail, without the
// parser going one stack frame per level.
TEST(AkJsonText, NestingBeyondThirtyTwoLevelsIsRefusedWithoutRecursion) {
  auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  AkJson tree;
  const std::string at_limit = nested(32), over = nested(33), huge = nested(1000000);
  EXPECT_TRUE(ParseJsonText(at_limit.data(), at_limit.size(), tree));
  EXPECT_FALSE(ParseJsonText(over.data(), over.size(), tree));
  EXPECT_FALSE(ParseJsonText(huge.data(), huge.size(), tree));
  // Maps count toward depth as well: the outer map plus 30 arrays makes 31 levels, just inside the
  // limit. The second "a" carries an Int32 2, which the parse drops.
  const std::string objects = "{\"a\":" + nested(30) + ",\"b\":{\"c\":[1,{\"d\":true}]},\"a\":2}";
  ASSERT_TRUE(ParseJsonText(objects.data(), objects.size(), tree));
  EXPECT_TRUE(tree["a"].IsArray());  // a repeated key keeps its first value
  EXPECT_TRUE(tree["b"]["c"].GetArray()[1]["d"].GetVariant().GetBoolean());
}

// Correctly rounded, as the C library rounds: beyond a double's range infinity, below it 0 or
// the nearest subnormal. Integers beyond 64 bits are reals too.
TEST(AkJsonText, RealsAreReadExactlyAsTheCLibraryReadsThem) {
  // Each text is wrapped in brackets so it parses as an array element, then compared with strtod's
  // reading of the same text. The list holds values past both ends of the double's range,
  // subnormals, neighbouring texts that differ only in their last digit, and integers too big for
  // 64 bits.
  const char* const texts[] = {"6.666666666666666e57", "1e-190", "0.1", "0.30000000000000004", "2.2250738585072014e-308",
                               "5e-324", "1.7976931348623157e308", "123456789.12345678", "-96.30000000000001",
                               "3.0000000000000004", "9007199254740993.0", "0.000001234567890123456789",
                               "1.1111111111111e-338", "6.0222224433344e-338", "0e300", "6.0222224433344e-330",
                               "-6.0222224433344e-330", "1.8e308", "-1.8e308", "50808e308",
                               "10000000000000000000000000000000000000000e308", "0.00000000000000000000001e330",
                               "2.4703282292062327e-324", "2.4703282292062328e-324", "-1e-400", "0.19e310",
                               "100000e-330",
                               "18446744073709551616", "-9223372036854775809", "123456789012345678901234567890"};
  for (const char* t : texts) {
    const std::string text = std::string("[") + t + "]";
    AkJson tree;
    ASSERT_TRUE(ParseJsonText(text.data(), text.size(), tree)) << t;
    const AkVariant& v = tree.GetArray()[0].GetVariant();
    EXPECT_EQ(v.GetType(), AkVariant::Type::Real64) << t;
    const double expected = std::strtod(t, nullptr);
    EXPECT_EQ(v.GetReal64(), expected) << t;
    // EXPECT_EQ counts 0.0 and -0.0 as equal, so the sign is checked separately. This matters for
    // -1e-400, which strtod rounds to negative zero.
    EXPECT_EQ(std::signbit(v.GetReal64()), std::signbit(expected)) << t;
  }
}

// Beyond a double's range, rapidjson refuses some numbers itself, before they are converted:
// the whole text fails, while near neighbours of the same size read as infinity.
TEST(AkJsonText, NumbersRapidjsonRefusesAsTooBigFailTheText) {
  // Both lists exceed the double's range. The first holds texts the parse must fail outright; the
  // second holds texts of similar size that are passed through and round to HUGE_VAL, the value
  // strtod returns on overflow.
  const std::string refused[] = {"1e400", "-1e400", "1e309", "0.1e310", "1" + std::string(309, '0')};
  const std::string infinite[] = {"10e308", "1.0e309", "1" + std::string(200, '0') + "e200"};
  AkJson tree;
  for (const std::string& t : refused) {
    const std::string text = "[" + t + "]";
    EXPECT_FALSE(ParseJsonText(text.data(), text.size(), tree)) << t;
  }
  for (const std::string& t : infinite) {
    const std::string text = "[" + t + "]";
    ASSERT_TRUE(ParseJsonText(text.data(), text.size(), tree)) << t;
    EXPECT_EQ(tree.GetArray()[0].GetVariant().GetReal64(), HUGE_VAL) << t;
  }
}

// Each integer takes the first kind in the order Int32, UInt32, Int64, UInt64 that can hold it.
// For example, 2147483648 overflows Int32 and lands in UInt32. -2147483649 is negative, so it
// skips UInt32 and goes to Int64. -0 stays Int32 and prints as 0.
TEST(AkJsonText, IntegersAreTypedByTheirRange) {
  using K = AkVariant::Type;
  const struct {
    const char* text;
    K kind;
    const char* value;  // as the kind prints it
  } cases[] = {
      {"0", K::Int32, "0"},
      {"-0", K::Int32, "0"},
      {"2147483647", K::Int32, "2147483647"},
      {"-2147483648", K::Int32, "-2147483648"},
      {"2147483648", K::UInt32, "2147483648"},
      {"4294967295", K::UInt32, "4294967295"},
      {"4294967296", K::Int64, "4294967296"},
      {"-2147483649", K::Int64, "-2147483649"},
      {"9223372036854775807", K::Int64, "9223372036854775807"},
      {"-9223372036854775808", K::Int64, "-9223372036854775808"},
      {"9223372036854775808", K::UInt64, "9223372036854775808"},
      {"18446744073709551615", K::UInt64, "18446744073709551615"},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("[") + c.text + "]";
    AkJson tree;
    ASSERT_TRUE(ParseJsonText(text.data(), text.size(), tree)) << c.text;
    const AkVariant& v = tree.GetArray()[0].GetVariant();
    EXPECT_EQ(v.GetType(), c.kind) << c.text;
    // The value is read through GetUInt64 for unsigned kinds and GetInt64 otherwise, so every kind
    // prints through one path. 18446744073709551615 fits only the unsigned read.
    const std::string printed = v.IsUnsigned() ? std::to_string(v.GetUInt64()) : std::to_string(v.GetInt64());
    EXPECT_EQ(printed, c.value) << c.text;
  }
}

}  // namespace
