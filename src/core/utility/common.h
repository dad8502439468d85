#pragma once
// qv_utility: the small helpers every subsystem stands on.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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
// then written with one allocation). fmt is always one of the system's own fixed patterns,
// never a caller's text, so clang's warning about a pattern without arguments does not apply.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-security"
#endif
template <typename... Args>
std::string format(const char* fmt, Args&&... args) {
  const int n = std::snprintf(nullptr, 0, fmt, detail::format_arg(std::forward<Args>(args))...);
  if (n < 0) throw std::length_error("qv_utility::format");
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), fmt, detail::format_arg(std::forward<Args>(args))...);
  out.resize(static_cast<size_t>(n));
  return out;
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// ---- text -------------------------------------------------------------------------------

// Equal ignoring the case of ASCII letters; a NUL byte ends either text.
bool Stricmp(const char* a, const char* b);
bool Stricmp(std::string a, std::string b);

// Pieces between occurrences of the delimiter: n occurrences give n + 1 pieces, empty ones
// included. An empty delimiter throws std::out_of_range.
std::vector<std::string> split(std::string text, std::string delimiter);
std::string join(const std::vector<std::string>& list, const std::string& separator);
// Every occurrence of `from`, left to right, without overlap and without searching the
// inserted text again. An empty `from` leaves the text unchanged.
std::string replace(std::string text, std::string from, std::string to);

// (stem, extension) split at the last dot of the text; no dot, or a line break anywhere in
// the text, gives (text, "").
std::pair<std::string, std::string> split_extension(std::string path);

// A backslash before each of . ^ $ * + ? ( ) [ ] { } | and the backslash.
std::string escapeRegex(const std::string& text);

// True when the WHOLE text matches the ECMAScript pattern (case-sensitive; "." matches no "\n"
// or "\r"). Throws std::regex_error for an invalid pattern, for a construct that regex dialects
// read differently (such as "\cJ", "\01", "[[.a.]]"), and for a match that exceeds the work
// limits. Safe on texts and patterns of any length: it never recurses on the caller's stack.
// Each thread keeps its last few compiled patterns, so testing many texts against one pattern
// compiles it once.
bool is_match(const std::string& text, const std::string& pattern);
// Whole-text, case-insensitive match of ".+" followed by `tail` (taken as a pattern).
bool match_intail(const std::string& text, const std::string& tail);

// ---- numbers ------------------------------------------------------------------------------
// Parsing never depends on the process locale: the decimal point is always ".".

double round(double value, int digits);
double round_up(double value, int digits);
double to_dB(double gain);
double to_reaper_volume(double dB);

// True for exactly "True" or "true".
bool stob(std::string text);
// "true"/"false" in any letter case; anything else leaves `out` untouched and gives false.
bool try_stob(std::string text, bool& out);
// Base-10 conversion (leading blanks, optional sign, trailing text ignored); 0 on failure.
int stringToInt(std::string text);
bool try_stringToInt(std::string text, int& out);
// strtod rules with "." as decimal point; no number or out of range gives false.
bool try_stringToDouble(std::string text, double& out);

// ---- Base64 and UTF-8 -----------------------------------------------------------------

std::string encode_base64(const unsigned char* bytes, unsigned int length);
// Decodes from the start up to the first "=" or the first byte outside the alphabet.
std::string decode_base64(std::string text);
bool is_valid_utf8(const std::string& text);

// ---- files ------------------------------------------------------------------------------

// The first of path, stem_1.ext, stem_2.ext, ... (all from the original stem) under which
// nothing exists; stem and extension are those of the file name, never of a folder. A
// file-system error other than "not found" throws.
std::string numbering_newFileName(const std::string& path);
// True when the file cannot be opened for reading (a missing file counts as in use).
bool isFileInUse(std::string path);

// ---- lists ------------------------------------------------------------------------------

template <typename T>
bool is_contain(const std::vector<T>& list, const typename std::vector<T>::value_type& value) {
  for (const T& element : list) {
    if (element == value) return true;
  }
  return false;
}

}  // namespace qv_utility

// A letter or digit of ASCII, "+" or "/": the Base64 alphabet without padding.
bool is_base64(unsigned char c);
