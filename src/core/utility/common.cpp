#include "core/utility/common.h"

#include <cstdlib>
#include <cstring>

namespace qv_utility {

char* strcpy(char* buffer, int size, const char* text) {
  if (size <= 0 || buffer == nullptr) return buffer;
  if (text == nullptr) text = "";
  const size_t limit = static_cast<size_t>(size) - 1;
  const size_t n = ::strnlen(text, limit);
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return buffer;
}

char* strcpy(char* buffer, int size, const std::string& text) { return strcpy(buffer, size, text.c_str()); }

std::string get_env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

}  // namespace qv_utility
