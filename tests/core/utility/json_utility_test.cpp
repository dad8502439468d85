// Reading lists of texts out of JSON values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/utility/json_utility.h"

namespace {

using Texts = std::vector<std::string>;

// Only string elements are kept, in order. Numbers, null, booleans, objects and nested arrays are
// skipped, so the second case gives "a", "e" and "". A value that is not an array gives an empty
// list.
TEST(JsonTextArray, KeepsStringsInOrderAndSkipsTheRest) {
  const struct {
    const char* json;
    Texts texts;
  } cases[] = {
      {R"(["Master","Music"])", {"Master", "Music"}},
      {R"(["a",1,null,{"b":"c"},["d"],true,"e",""])", {"a", "e", ""}},
      {R"([])", {}},
      {R"("Master")", {}},
      {R"({"0":"a"})", {}},
      {R"(null)", {}},
      {R"(3)", {}},
  };
  for (const auto& c : cases) {
    nlohmann::json value = nlohmann::json::parse(c.json);
    EXPECT_EQ(json_utility::get_array<std::string>(value), c.texts) << c.json;
  }
}

// Turns each pointer into an integer so expected values can be written as plain numbers. No item
// is ever dereferenced.
std::vector<std::uintptr_t> item_numbers(const char* text) {
  std::vector<std::uintptr_t> out;
  for (MediaItem* item : json_utility::get_array<MediaItem*>(nlohmann::json::parse(text))) {
    out.push_back(reinterpret_cast<std::uintptr_t>(item));
  }
  return out;
}

// Each top-level object's "MediaItem*" number becomes the pointer. Non-objects, objects without
// that member and nested objects are skipped, and a value that is not an array gives nothing.
TEST(JsonItemArray, TakesTheMediaItemMemberOfEachObjectAsThePointer) {
  const struct {
    const char* json;
    std::vector<std::uintptr_t> items;
  } cases[] = {
      {R"([{"MediaItem*":4096},{"MediaItem*":8192}])", {4096, 8192}},
      {R"([{"Volume":1,"MediaItem*":18446744073709551615}])", {UINTPTR_MAX}},
      {R"([{"MediaItem*":-1}])", {UINTPTR_MAX}},    // a negative integer wraps
      {R"([{"MediaItem*":4096.9}])", {4096}},       // a float is cut toward zero
      {R"([7,"x",null,[{"MediaItem*":1}],{"Item":{"MediaItem*":2}},{}])", {}},
      {R"({"MediaItem*":1})", {}},
      {R"(null)", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(item_numbers(c.json), c.items) << c.json;
}

// A "MediaItem*" member that is present but holds a string, null, boolean or object throws
// type_error for the whole list instead of being skipped. So does 1e30.
TEST(JsonItemArray, AMemberThatHoldsNoNumberIsNoListAtAll) {
  for (const char* text : {R"([{"MediaItem*":"4096"}])", R"([{"MediaItem*":null}])", R"([{"MediaItem*":true}])",
                           R"([{"MediaItem*":{}}])", R"([{"MediaItem*":1e30}])"}) {
    EXPECT_THROW(item_numbers(text), nlohmann::json::type_error) << text;
  }
}

}  // namespace
