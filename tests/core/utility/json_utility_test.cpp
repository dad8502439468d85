// Reading lists of texts out of JSON values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utility/json_utility.h"

namespace {

using Texts = std::vector<std::string>;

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

}  // namespace
