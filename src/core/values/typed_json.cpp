/*
 * Builds the typed value JSON for one varType: std::visit picks the held alternative, and the
 * branch for that type writes a single member named after it, with every pointer type turned into
 * its unsigned 64-bit address value.
 */
#include "core/values/typed_json.h"

#include <cstdint>
#include <type_traits>

namespace qv_object {

namespace {

// Going through uintptr_t gives an integer of pointer width first, which then widens to 64 bits,
// so a null pointer is written as 0.
std::uint64_t pointer_value(const void* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); }

}  // namespace

nlohmann::json typed_json(const varType& value, const std::string& untyped_name) {
  // out starts as JSON null; the first operator[] turns it into an object holding just that
  // member.
  nlohmann::json out;
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, int>) {
          out["int"] = v;
        } else if constexpr (std::is_same_v<V, double>) {
          out["double"] = v;
        } else if constexpr (std::is_same_v<V, bool>) {
          out["bool"] = v;
        } else if constexpr (std::is_same_v<V, std::string>) {
          out["string"] = v;
        } else if constexpr (std::is_same_v<V, ReaProject*>) {
          out["ReaProject*"] = pointer_value(v);
        } else if constexpr (std::is_same_v<V, MediaItem*>) {
          out["MediaItem*"] = pointer_value(v);
        } else if constexpr (std::is_same_v<V, MediaItem_Take*>) {
          out["MediaItem_Take*"] = pointer_value(v);
        } else if constexpr (std::is_same_v<V, MediaTrack*>) {
          out["MediaTrack*"] = pointer_value(v);
        } else {
          // Any new varType alternative fails to compile here until it gets its own branch, since
          // void* is the only type this last branch accepts.
          static_assert(std::is_same_v<V, void*>, "every varType alternative is written");
          out[untyped_name] = pointer_value(v);
        }
      },
      value);
  return out;
}

}  // namespace qv_object
