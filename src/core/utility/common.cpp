/*
 * Provides the text, number, Base64/UTF-8 and file helpers declared in common.h, none of which
 * depend on the process locale. Letter case is folded for A–Z only, and numbers are parsed through
 * one C locale object created on first use. split_extension feeds numbering_newFileName, which
 * applies it to the file-name part only and then probes the file system until a name is free.
 * decode_base64 filters bytes with the global is_base64 before mapping them with base64_position,
 * which relies on that filter.
 */
#include "core/utility/common.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale.h>
#if defined(__APPLE__)
#include <xlocale.h>
#endif

namespace qv_utility {

char* strcpy(char* buffer, int size, const char* text) {
  if (size <= 0 || buffer == nullptr) return buffer;
  if (text == nullptr) text = "";
  const size_t limit = static_cast<size_t>(size) - 1;
  // strnlen stops at the first NUL or at size - 1 bytes, whichever comes first: with size 4 and
  // "hello", n is 3 and the buffer receives "hel" plus a NUL.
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
    // Bytes are compared before the NUL test, so a NUL in only one text already differs here;
    // reaching the NUL test means both texts ended together.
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
      // The remainder after the last delimiter is always added: "a,,b" split at "," gives "a", "",
      // "b", and an empty text gives one empty piece.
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
  // Without this guard find would match the empty text at every position and pos would never
  // advance.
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
    // Searching resumes after the match, not after the inserted text: replace("aaa", "aa", "b")
    // matches once at 0, then appends the leftover "a", giving "ba".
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
  // The dot belongs to neither part: "a.tar.gz" gives ("a.tar", "gz"), ".profile" gives ("",
  // "profile") and "name." gives ("name", "").
  return {path.substr(0, dot), path.substr(dot + 1)};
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
  // Created on the first call and kept for the process; the function-local static makes that
  // creation happen once even with several threads.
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
  // long can be wider than int, so a value that fits long but not int is rejected too:
  // "99999999999" fails here and stringToInt gives 0.
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

double round(double value, int digits) {
  const double scale = scale_for(digits);
  // Half-way cases go away from zero: round(1.25, 1) scales to 12.5, std::round gives 13, and the
  // result is 1.3.
  return std::round(value * scale) / scale;
}

double round_up(double value, int digits) {
  const double scale = scale_for(digits);
  return std::ceil(value * scale) / scale;
}

double to_dB(double gain) { return 20.0 * std::log10(gain); }

// The factor is ln(10) / 20, so this is 10^(dB / 20), the inverse of to_dB: 20 dB gives 10 and 0
// dB gives 1.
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
  // A failure and a real 0 both give 0; only try_stringToInt tells them apart. "12abc" gives 12,
  // "abc" gives 0.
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
    // Three bytes form one 24-bit value read as four 6-bit digits from the top: "Man" gives
    // "TWFu".
    const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += base64_chars[(v >> 18) & 0x3F];
    out += base64_chars[(v >> 12) & 0x3F];
    out += base64_chars[(v >> 6) & 0x3F];
    out += base64_chars[v & 0x3F];
  }
  const unsigned int rest = length - i;
  if (rest != 0) {
    // A tail of one or two bytes is zero-filled to a group and the missing digits written as "=":
    // "M" gives "TQ==", two bytes give three digits and one "=".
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
  // A partial group of two digits carries one whole byte, three digits carry two, and a single
  // digit carries none and is dropped: "TQ" decodes to "M".
  if (n >= 2) out += static_cast<char>((group[0] << 2) | (group[1] >> 4));
  if (n == 3) out += static_cast<char>(((group[1] & 0x0F) << 4) | (group[2] >> 2));
  return out;
}

bool is_valid_utf8(const std::string& text) {
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t follow;
    // The lead byte's high bits give the count of continuation bytes: 0xxxxxxx none, 110xxxxx one,
    // 1110xxxx two, 11110xxx three; any other lead, including a stray continuation byte, returns
    // false.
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
    // The continuation bytes sit at i + 1 through i + follow, so the last must be below n: "\xC3"
    // alone (n 1, follow 1) fails here.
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
  // The extension belongs to the file name: a dot in a folder name ("/d/my.folder/notes")
  // must not put the number into the folder's name, where the candidate could never be
  // created.
  const size_t slash = path.rfind('/');
  const size_t name_at = slash == std::string::npos ? 0 : slash + 1;
  auto [stem, extension] = split_extension(path.substr(name_at));
  // The folder part goes back in front of the stem, so "/d/a.txt" gives stem "/d/a" and extension
  // "txt", and the first numbered candidate is "/d/a_1.txt".
  stem.insert(0, path, 0, name_at);
  const std::string dot_ext = extension.empty() ? std::string() : "." + extension;
  std::string candidate = stem + dot_ext;
  // Numbers always attach to the original stem: after "a_1.txt" comes "a_2.txt", not "a_1_1.txt";
  // the loop ends only when no entry exists under the candidate.
  for (unsigned long long n = 1; something_exists(candidate); ++n) {
    candidate = stem + "_" + std::to_string(n) + dot_ext;
  }
  return candidate;
}

bool isFileInUse(std::string path) {
  std::FILE* f = std::fopen(utf8_to_multi(path).c_str(), "rb");
  // Any failure to open, whether the file is missing, unreadable or locked, counts as in use; a
  // successful open is closed at once, so nothing stays held.
  if (f == nullptr) return true;
  std::fclose(f);
  return false;
}

}  // namespace qv_utility

bool is_base64(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
