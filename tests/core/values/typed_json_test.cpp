// The typed value JSON writer.
#include "core/values/typed_json.h"

#include <cstdint>
#include <string>
#include <utility>

#include <gtest/gtest.h>

using nlohmann::json;
using qv_object::typed_json;

namespace {

// Pointers are expected as their address in unsigned decimal, as std::uintptr_t prints it.
std::string n(const void* p) { return std::to_string(reinterpret_cast<std::uintptr_t>(p)); }

TEST(TypedValueJson, NamesTheMemberByTheAlternativeAndPointersAreUnsignedNumbers) {
  int anchor = 0;
  void* p = &anchor;
  const std::pair<varType, std::string> cases[] = {
      {varType(-3), R"({"int":-3})"},
      {varType(2.5), R"({"double":2.5})"},
      {varType(3.0), R"({"double":3.0})"},
      {varType(false), R"({"bool":false})"},
      {varType(std::string("a\"b")), R"({"string":"a\"b"})"},
      {varType(static_cast<ReaProject*>(p)), R"({"ReaProject*":)" + n(p) + "}"},
      {varType(static_cast<MediaItem*>(p)), R"({"MediaItem*":)" + n(p) + "}"},
      {varType(static_cast<MediaItem_Take*>(p)), R"({"MediaItem_Take*":)" + n(p) + "}"},
      {varType(static_cast<MediaTrack*>(nullptr)), R"({"MediaTrack*":0})"},
      {varType(p), R"({"":)" + n(p) + "}"},
  };
  for (const auto& c : cases) {
    // The name argument is used only by the untyped pointer case, so for every other alternative
    // the two-argument form must equal the one-argument form.
    const json written = typed_json(c.first, "ignored unless untyped");
    EXPECT_EQ(typed_json(c.first).dump(), c.second);
    // For the untyped pointer at index 8, no name gives an empty member key, and a given name
    // becomes the key, as the last check shows.
    if (c.first.index() != 8) {
      EXPECT_EQ(written.dump(), c.second);
    }
  }
  EXPECT_EQ(typed_json(varType(p), "ExcelWorksheet*").dump(),
            R"({"ExcelWorksheet*":)" + n(p) + "}");
}

}  // namespace
