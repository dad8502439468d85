#pragma once
// WAQL texts of the Wwise operations, built in this one place from fixed patterns.
//
// WAQL has no escape for a double quote, so a caller's identifier, path or name containing
// one would end the quoted string early and rewrite the query (a name such as
// `x" or type = "Sound` would match every Sound). Such a value is refused with code 37
// before anything is sent; every other character goes in unchanged.
#include <string>

#include "core/errors/qv_error.h"
#include "core/utility/common.h"

namespace qv_api {
namespace Wwise {
namespace waql {

inline void check_value(const std::string& value) {
  if (value.find('"') != std::string::npos) throw qv_error::CommonExeption(qv_error::WaapiCallFailed);
}

// pattern's %s placeholders filled with the values, in order.
template <class... Values>
std::string format(const char* pattern, const Values&... values) {
  (check_value(values), ...);
  return qv_utility::format(pattern, values...);
}

}  // namespace waql
}  // namespace Wwise
}  // namespace qv_api
