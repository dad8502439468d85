#include "core/utility/common.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale.h>
#include <regex>
#if defined(__APPLE__)
#include <xlocale.h>
#endif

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

// ---- text -------------------------------------------------------------------------------

namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool ascii_iequal(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

bool is_line_terminator(char c) { return c == '\n' || c == '\r'; }

}  // namespace

bool Stricmp(const char* a, const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  for (;; ++a, ++b) {
    if (ascii_lower(*a) != ascii_lower(*b)) return false;
    if (*a == '\0') return true;
  }
}

bool Stricmp(std::string a, std::string b) { return Stricmp(a.c_str(), b.c_str()); }

std::vector<std::string> split(std::string text, std::string delimiter) {
  if (delimiter.empty()) throw std::out_of_range("qv_utility::split: empty delimiter");
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(delimiter, start);
    if (at == std::string::npos) {
      pieces.emplace_back(text, start);
      return pieces;
    }
    pieces.emplace_back(text, start, at - start);
    start = at + delimiter.size();
  }
}

std::string join(const std::vector<std::string>& list, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i != 0) out += separator;
    out += list[i];
  }
  return out;
}

std::string replace(std::string text, std::string from, std::string to) {
  if (from.empty()) return text;
  size_t pos = 0;
  std::string out;
  out.reserve(text.size());
  for (;;) {
    const size_t at = text.find(from, pos);
    if (at == std::string::npos) {
      out.append(text, pos, std::string::npos);
      return out;
    }
    out.append(text, pos, at - pos);
    out += to;
    pos = at + from.size();
  }
}

std::pair<std::string, std::string> split_extension(std::string path) {
  // The whole-text match of "(.*)\.(.*)" done directly: "." matches no line terminator, so a
  // line break anywhere means no match; otherwise the greedy first group ends at the last dot.
  // Linear, and safe on texts of any length (the regex engine recurses per character).
  for (char c : path) {
    if (is_line_terminator(c)) return {std::move(path), std::string()};
  }
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return {std::move(path), std::string()};
  return {path.substr(0, dot), path.substr(dot + 1)};
}

namespace {

// The 14 characters that escapeRegex puts a backslash before.
bool is_regex_special(char c) { return std::strchr(".^$*+?()[]{}|\\", c) != nullptr && c != '\0'; }

// When `pattern` is an optional ".*", then a literal (plain characters and backslash-escaped
// special characters), then an optional ".*", fills the parts and returns true. This covers the
// search patterns built from caller text with escapeRegex, which may be as long as that text.
struct LiteralPattern {
  bool any_prefix = false;
  bool any_suffix = false;
  std::string literal;
};

bool parse_literal_pattern(const std::string& pattern, LiteralPattern& out) {
  size_t begin = 0;
  size_t end = pattern.size();
  if (pattern.compare(0, 2, ".*") == 0) {
    out.any_prefix = true;
    begin = 2;
  }
  out.literal.clear();
  out.literal.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      if (i + 1 >= end || !is_regex_special(pattern[i + 1])) return false;
      out.literal += pattern[++i];
    } else if (c == '.' && i + 2 == end && pattern[i + 1] == '*') {
      out.any_suffix = true;
      break;
    } else if (is_regex_special(c)) {
      return false;
    } else {
      out.literal += c;
    }
  }
  return true;
}

bool has_line_terminator(const std::string& text, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (is_line_terminator(text[i])) return true;
  }
  return false;
}

// Whole-text match of a literal pattern. The ".*" parts match any run without "\n" or "\r".
bool match_literal_pattern(const std::string& text, const LiteralPattern& p) {
  const std::string& lit = p.literal;
  if (text.size() < lit.size()) return false;
  if (!p.any_prefix && !p.any_suffix) return text == lit;
  if (!p.any_prefix) {
    return text.compare(0, lit.size(), lit) == 0 && !has_line_terminator(text, lit.size(), text.size());
  }
  if (!p.any_suffix) {
    const size_t start = text.size() - lit.size();
    return text.compare(start, lit.size(), lit) == 0 && !has_line_terminator(text, 0, start);
  }
  // ".*" lit ".*": some occurrence with no line terminator before it and none after it.
  size_t first_term = std::string::npos;
  size_t last_term = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (is_line_terminator(text[i])) {
      if (first_term == std::string::npos) first_term = i;
      last_term = i;
    }
  }
  for (size_t at = text.find(lit); at != std::string::npos; at = text.find(lit, at + 1)) {
    if (first_term != std::string::npos && at > first_term) return false;
    if (last_term == std::string::npos || at + lit.size() > last_term) return true;
  }
  return false;
}

// The regex compiler recurses once per term of the pattern, and the default (depth-first)
// matcher several times per character of the text, more the larger the pattern; either
// overflows the stack on long input (a few thousand characters on a 512 KB thread stack, a
// few hundred with a back-reference such as "(a|b)*\1"). Patterns are therefore matched with
// the library's breadth-first matcher, whose depth depends only on the pattern. Over-long
// patterns, and patterns that need the depth-first matcher (back-references) when text length
// times pattern length is large, are refused with the standard regex error rather than
// risking the caller's stack.
constexpr size_t kMaxPatternLength = 1000;
constexpr size_t kMaxBackrefWork = 2000;  // text bytes x pattern bytes

struct CompiledPattern {
  std::string pattern;
  std::regex::flag_type flags{};
  std::regex re;
  bool depth_first = false;
  bool valid = false;
};

const CompiledPattern& compile_pattern(const std::string& pattern, std::regex::flag_type flags) {
  // One compiled pattern per thread: searches test many texts against the same pattern.
  thread_local CompiledPattern cache;
  if (cache.valid && cache.flags == flags && cache.pattern == pattern) return cache;
  cache.valid = false;
  if (pattern.size() > kMaxPatternLength) {
    throw std::regex_error(std::regex_constants::error_complexity);
  }
#if defined(__GLIBCXX__)
  try {
    cache.re.assign(pattern, flags | std::regex_constants::__polynomial);
    cache.depth_first = false;
  } catch (const std::regex_error& e) {
    if (e.code() != std::regex_constants::error_complexity) throw;
    // Only back-references are refused by the breadth-first matcher.
    cache.re.assign(pattern, flags);
    cache.depth_first = true;
  }
#else
  cache.re.assign(pattern, flags);
  cache.depth_first = true;
#endif
  cache.pattern = pattern;
  cache.flags = flags;
  cache.valid = true;
  return cache;
}

bool whole_match(const std::string& text, const std::string& pattern, std::regex::flag_type flags) {
  const CompiledPattern& compiled = compile_pattern(pattern, flags);
  if (compiled.depth_first && text.size() * pattern.size() > kMaxBackrefWork) {
    throw std::regex_error(std::regex_constants::error_complexity);
  }
  return std::regex_match(text, compiled.re);
}

}  // namespace

std::string escapeRegex(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 8);
  for (char c : text) {
    if (is_regex_special(c)) out += '\\';
    out += c;
  }
  return out;
}

bool is_match(const std::string& text, const std::string& pattern) {
  LiteralPattern literal;
  if (parse_literal_pattern(pattern, literal)) return match_literal_pattern(text, literal);
  return whole_match(text, pattern, std::regex::ECMAScript);
}

bool match_intail(const std::string& text, const std::string& tail) {
  return whole_match(text, ".+" + tail, std::regex::ECMAScript | std::regex::icase);
}

// ---- numbers ------------------------------------------------------------------------------

namespace {

double scale_for(int digits) {
  // 10^digits cut to a 32-bit integer, as a double; digits below 0 give 0.
  const double p = std::pow(10.0, digits);
  if (p >= static_cast<double>(INT32_MAX)) return static_cast<double>(INT32_MAX);
  return static_cast<double>(static_cast<int32_t>(p));
}

// The C locale, so that parsing never follows the process locale (a "," decimal point).
locale_t c_locale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// strtol-based base-10 conversion to int, as std::stoi does it.
bool parse_int(const std::string& text, int& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long v = strtol_l(begin, &end, 10, c_locale());
  if (end == begin) return false;
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

double round(double value, int digits) {
  const double scale = scale_for(digits);
  return std::round(value * scale) / scale;
}

double round_up(double value, int digits) {
  const double scale = scale_for(digits);
  return std::ceil(value * scale) / scale;
}

double to_dB(double gain) { return 20.0 * std::log10(gain); }

double to_reaper_volume(double dB) { return std::exp(dB * 0.115129254); }

bool stob(std::string text) { return text == "True" || text == "true"; }

bool try_stob(std::string text, bool& out) {
  if (ascii_iequal(text, "true")) {
    out = true;
    return true;
  }
  if (ascii_iequal(text, "false")) {
    out = false;
    return true;
  }
  return false;
}

int stringToInt(std::string text) {
  int v = 0;
  return parse_int(text, v) ? v : 0;
}

bool try_stringToInt(std::string text, int& out) { return parse_int(text, out); }

bool try_stringToDouble(std::string text, double& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double v = strtod_l(begin, &end, c_locale());
  if (end == begin || errno == ERANGE) return false;
  out = v;
  return true;
}

// ---- Base64 and UTF-8 -----------------------------------------------------------------

namespace {
const std::string base64_chars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "abcdefghijklmnopqrstuvwxyz"
    "0123456789+/";

unsigned char base64_position(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A');
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 26);
  if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0' + 52);
  return c == '+' ? 62 : 63;
}
}  // namespace

std::string encode_base64(const unsigned char* bytes, unsigned int length) {
  std::string out;
  if (bytes == nullptr || length == 0) return out;
  out.reserve((static_cast<size_t>(length) + 2) / 3 * 4);
  unsigned int i = 0;
  for (; i + 3 <= length; i += 3) {
    const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += base64_chars[(v >> 18) & 0x3F];
    out += base64_chars[(v >> 12) & 0x3F];
    out += base64_chars[(v >> 6) & 0x3F];
    out += base64_chars[v & 0x3F];
  }
  const unsigned int rest = length - i;
  if (rest != 0) {
    const unsigned v = (bytes[i] << 16) | (rest == 2 ? (bytes[i + 1] << 8) : 0);
    out += base64_chars[(v >> 18) & 0x3F];
    out += base64_chars[(v >> 12) & 0x3F];
    out += rest == 2 ? base64_chars[(v >> 6) & 0x3F] : '=';
    out += '=';
  }
  return out;
}

std::string decode_base64(std::string text) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 3);
  unsigned char group[4];
  int n = 0;
  for (unsigned char c : text) {
    if (c == '=' || !is_base64(c)) break;
    group[n++] = base64_position(c);
    if (n == 4) {
      out += static_cast<char>((group[0] << 2) | (group[1] >> 4));
      out += static_cast<char>(((group[1] & 0x0F) << 4) | (group[2] >> 2));
      out += static_cast<char>(((group[2] & 0x03) << 6) | group[3]);
      n = 0;
    }
  }
  if (n >= 2) out += static_cast<char>((group[0] << 2) | (group[1] >> 4));
  if (n == 3) out += static_cast<char>(((group[1] & 0x0F) << 4) | (group[2] >> 2));
  return out;
}

bool is_valid_utf8(const std::string& text) {
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t follow;
    if (c < 0x80) {
      follow = 0;
    } else if ((c & 0xE0) == 0xC0) {
      follow = 1;
    } else if ((c & 0xF0) == 0xE0) {
      follow = 2;
    } else if ((c & 0xF8) == 0xF0) {
      follow = 3;
    } else {
      return false;
    }
    if (follow != 0 && i + follow >= n) return false;
    for (size_t k = 1; k <= follow; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += follow + 1;
  }
  return true;
}

// ---- files ------------------------------------------------------------------------------

namespace {
bool something_exists(const std::string& path) {
  // Links are followed; "not found" is the only error that means "free".
  return std::filesystem::exists(std::filesystem::status(utf8_to_multi(path)));
}
}  // namespace

std::string numbering_newFileName(const std::string& path) {
  const auto [stem, extension] = split_extension(path);
  const std::string dot_ext = extension.empty() ? std::string() : "." + extension;
  std::string candidate = stem + dot_ext;
  for (unsigned long long n = 1; something_exists(candidate); ++n) {
    candidate = stem + "_" + std::to_string(n) + dot_ext;
  }
  return candidate;
}

bool isFileInUse(std::string path) {
  std::FILE* f = std::fopen(utf8_to_multi(path).c_str(), "rb");
  if (f == nullptr) return true;
  std::fclose(f);
  return false;
}

}  // namespace qv_utility

bool is_base64(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
