#pragma once
// qv_utility: the small helpers every subsystem stands on.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

namespace qv_utility {

// Copies text into a caller's buffer: nothing when size <= 0, else at most size - 1 bytes
// (up to the first NUL) and a terminating NUL. Returns the buffer.
char* strcpy(char* buffer, int size, const std::string& text);
char* strcpy(char* buffer, int size, const char* text);

// File-system text conversions. On this platform both forms are UTF-8, so both return
// their argument unchanged; paths still pass through them before and after file-system calls.
inline std::string utf8_to_multi(const std::string& text) { return text; }
inline std::string multi_to_utf8(const std::string& text) { return text; }

// The variable's value, or the empty text when it is not set.
std::string get_env(const char* name);

namespace detail {
template <typename T>
decltype(auto) format_arg(T&& v) {
  if constexpr (std::is_same_v<std::decay_t<T>, std::string>) {
    return v.c_str();
  } else {
    return std::forward<T>(v);
  }
}
}  // namespace detail

// printf-style formatting into a text of exactly the needed length (measured first,
// then written with one allocation).
template <typename... Args>
std::string format(const char* fmt, Args&&... args) {
  const int n = std::snprintf(nullptr, 0, fmt, detail::format_arg(std::forward<Args>(args))...);
  if (n < 0) throw std::length_error("qv_utility::format");
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), fmt, detail::format_arg(std::forward<Args>(args))...);
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace qv_utility
