/*
 * Defines the two explicit specializations of get_array. One keeps the string elements of an
 * array; the other turns each object's "MediaItem*" number into a host item pointer through
 * pointer_bits. Both return an empty list for a non-array and reserve room for the array's full
 * size.
 */
#include "core/utility/json_utility.h"

#include <cmath>
#include <cstdint>

namespace json_utility {

template <>
std::vector<std::string> get_array<std::string>(const nlohmann::json& value) {
  std::vector<std::string> texts;
  if (!value.is_array()) return texts;
  texts.reserve(value.size());
  for (const nlohmann::json& element : value) {
    if (element.is_string()) texts.push_back(element.get_ref<const std::string&>());
  }
  return texts;
}

namespace {

// A JSON number as the 64-bit pattern of a pointer.
std::uint64_t pointer_bits(const nlohmann::json& number) {
  switch (number.type()) {
    case nlohmann::json::value_t::number_unsigned:
      return number.get<std::uint64_t>();
    case nlohmann::json::value_t::number_integer:
      return static_cast<std::uint64_t>(number.get<std::int64_t>());
    case nlohmann::json::value_t::number_float: {
      // Cut toward zero; a float no 64-bit integer can hold is no pointer at all (and casting
      // it would be undefined).
      const double cut = std::trunc(number.get<double>());
      // The bounds are 2^64 and -2^63: 3.9 gives 3, and -1.0 gives the all-ones pattern, the same
      // as the integer -1.
      if (cut >= 0.0 && cut < 18446744073709551616.0) return static_cast<std::uint64_t>(cut);
      if (cut < 0.0 && cut >= -9223372036854775808.0) return static_cast<std::uint64_t>(static_cast<std::int64_t>(cut));
      throw nlohmann::json::type_error::create(302, "MediaItem* holds no 64-bit number", &number);
    }
    default:
      // Strings, booleans, null and other non-numbers raise here, which ends the whole get_array
      // call.
      throw nlohmann::json::type_error::create(302, std::string("MediaItem* holds ") + number.type_name(), &number);
  }
}

}  // namespace

template <>
std::vector<MediaItem*> get_array<MediaItem*>(const nlohmann::json& value) {
  std::vector<MediaItem*> items;
  if (!value.is_array()) return items;
  items.reserve(value.size());
  for (const nlohmann::json& element : value) {
    // Non-objects and objects without the member are skipped silently; only a member holding a
    // non-number raises.
    if (!element.is_object()) continue;
    const auto member = element.find("MediaItem*");
    if (member == element.end()) continue;
    items.push_back(reinterpret_cast<MediaItem*>(static_cast<std::uintptr_t>(pointer_bits(*member))));
  }
  return items;
}

}  // namespace json_utility
