// Whole-text regular-expression matching of qv_utility (is_match, match_intail, escapeRegex).
//
// Users write ECMAScript patterns. They are matched with PCRE2, after a translation that
// keeps their ECMAScript meaning: every construct is rewritten into a PCRE2 form that means
// the same, and constructs whose meaning differs between regex dialects (or that the C++
// standard library reads differently from ECMAScript) are refused with std::regex_error, as an
// invalid pattern is. PCRE2 backtracks on the heap (or on its JIT stack), never on the
// caller's stack, and its match and heap limits bound the work of a pathological pattern:
// one that exceeds them is refused with std::regex_error as well.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/utility/common.h"

namespace qv_utility {

namespace {

using std::regex_constants::error_type;

[[noreturn]] void refuse(error_type code) { throw std::regex_error(code); }

bool is_line_terminator(char c) { return c == '\n' || c == '\r'; }

// The 14 characters that escapeRegex puts a backslash before.
bool is_regex_special(char c) { return c != '\0' && std::strchr(".^$*+?()[]{}|\\", c) != nullptr; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alnum(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void append_hex(std::string& out, unsigned char value) {
  static const char digits[] = "0123456789abcdef";
  out += "\\x{";
  out += digits[value >> 4];
  out += digits[value & 0x0F];
  out += '}';
}

// ---- ECMAScript -> PCRE2 ------------------------------------------------------------------
//
// The translation runs in one pass without recursion (an explicit stack holds the open
// groups), so a pattern of any nesting depth cannot exhaust the caller's stack; PCRE2 then
// refuses nesting beyond its own limit.
class EcmaScriptTranslator {
 public:
  explicit EcmaScriptTranslator(const std::string& pattern) : p_(pattern) {}

  // The PCRE2 pattern: the translation wrapped so that it must end at the end of the text
  // (the start is anchored by the compile options).
  std::string run() {
    out_.reserve(p_.size() * 2 + 8);
    out_ = "(?:";
    while (i_ < p_.size()) step();
    if (!groups_.empty()) refuse(std::regex_constants::error_paren);
    out_ += ")\\z";
    return std::move(out_);
  }

 private:
  enum class Last { Nothing, Assertion, Atom };
  struct Group {
    size_t out_start;
    int capture;  // its number, 0 when it captures nothing
    bool assertion;
  };

  char peek(size_t ahead = 0) const { return i_ + ahead < p_.size() ? p_[i_ + ahead] : '\0'; }
  bool more(size_t ahead = 0) const { return i_ + ahead < p_.size(); }

  void begin_atom() {
    atom_start_ = out_.size();
    last_ = Last::Atom;
    quantified_ = false;
  }
  void assertion(const char* text) {
    out_ += text;
    last_ = Last::Assertion;
  }
  void literal(char c) {
    begin_atom();
    if (is_alnum(c)) {
      out_ += c;
    } else {
      append_hex(out_, static_cast<unsigned char>(c));
    }
  }

  void step() {
    const char c = p_[i_];
    switch (c) {
      case '|':
        ++i_;
        out_ += '|';
        last_ = Last::Nothing;
        return;
      case '(':
        open_group();
        return;
      case ')':
        close_group();
        return;
      case '*':
      case '+':
      case '?':
      case '{':
        quantifier();
        return;
      case '^':
        ++i_;
        assertion("^");
        return;
      case '$':
        ++i_;
        assertion("\\z");  // the end of the text only, never before a final line break
        return;
      case '.':
        ++i_;
        begin_atom();
        out_ += "[^\\n\\r]";
        return;
      case '[':
        character_class();
        return;
      case '\\':
        escape();
        return;
      default:
        ++i_;
        literal(c);
        return;
    }
  }

  void open_group() {
    ++i_;
    Group g{out_.size(), 0, false};
    if (peek() == '?') {
      const char kind = peek(1);
      if (kind == ':') {
        out_ += "(?:";
      } else if (kind == '=' || kind == '!') {
        out_ += kind == '=' ? "(?=" : "(?!";
        g.assertion = true;
      } else {
        // Look-behind, named groups, inline options, comments: not ECMAScript as the
        // standard library reads it.
        refuse(std::regex_constants::error_paren);
      }
      i_ += 2;
    } else {
      g.capture = ++captures_opened_;
      open_captures_.push_back(g.capture);
      out_ += '(';
    }
    groups_.push_back(g);
    last_ = Last::Nothing;
  }

  void close_group() {
    ++i_;
    if (groups_.empty()) refuse(std::regex_constants::error_paren);
    const Group g = groups_.back();
    groups_.pop_back();
    if (g.capture != 0) open_captures_.pop_back();
    out_ += ')';
    atom_start_ = g.out_start;
    last_ = g.assertion ? Last::Assertion : Last::Atom;
    quantified_ = false;
  }

  // Reads a decimal count of a brace quantifier; counts beyond PCRE2's repeat limit are refused.
  unsigned count() {
    if (!is_digit(peek())) refuse(std::regex_constants::error_badbrace);
    unsigned value = 0;
    while (is_digit(peek())) {
      value = value * 10 + static_cast<unsigned>(p_[i_++] - '0');
      if (value > 65535) refuse(std::regex_constants::error_badbrace);
    }
    return value;
  }

  void quantifier() {
    // A quantifier needs an atom: nothing before it, or an assertion (ECMAScript as the
    // standard library reads it allows no quantified look-ahead), is an error.
    if (last_ != Last::Atom) refuse(std::regex_constants::error_badrepeat);
    std::string q;
    const char c = p_[i_++];
    if (c == '{') {
      const unsigned low = count();
      q = "{" + std::to_string(low);
      if (peek() == ',') {
        ++i_;
        q += ',';
        if (peek() != '}') {
          const unsigned high = count();
          if (high < low) refuse(std::regex_constants::error_badbrace);
          q += std::to_string(high);
        }
      }
      if (peek() != '}') refuse(std::regex_constants::error_brace);
      ++i_;
      q += '}';
    } else {
      q = c;
    }
    if (peek() == '?') {  // lazy
      ++i_;
      q += '?';
    }
    // A second quantifier repeats the quantified atom ("a*+" is (a*)+, not PCRE2's
    // possessive form): the atom so far becomes a group.
    if (quantified_) {
      out_.insert(atom_start_, "(?:");
      out_ += ')';
    }
    out_ += q;
    quantified_ = true;
  }

  // \xHH (exactly two hex digits) or \uHHHH (four); a value beyond one byte has no
  // meaning on byte texts and is refused. i_ is at the 'x' or 'u'.
  unsigned char hex_escape() {
    const size_t digits = p_[i_] == 'x' ? 2 : 4;
    ++i_;
    unsigned value = 0;
    for (size_t k = 0; k < digits; ++k) {
      const int h = hex_value(peek());
      if (h < 0) refuse(std::regex_constants::error_escape);
      value = value * 16 + static_cast<unsigned>(h);
      ++i_;
    }
    if (value > 0xFF) refuse(std::regex_constants::error_escape);
    return static_cast<unsigned char>(value);
  }

  // The character of a control escape (\f \n \r \t \v), or -1.
  static int control_escape(char e) {
    switch (e) {
      case 'f': return '\f';
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      case 'v': return '\v';
      default: return -1;
    }
  }

  static bool is_class_escape(char e) { return std::strchr("dDsSwW", e) != nullptr && e != '\0'; }

  void escape() {
    ++i_;
    if (!more()) refuse(std::regex_constants::error_escape);
    const char e = p_[i_];
    if (is_class_escape(e)) {
      ++i_;
      begin_atom();
      out_ += '\\';
      out_ += e;
      return;
    }
    if (e == 'b' || e == 'B') {
      ++i_;
      assertion(e == 'b' ? "\\b" : "\\B");
      return;
    }
    if (e == 'x' || e == 'u') {
      const unsigned char value = hex_escape();
      begin_atom();
      append_hex(out_, value);
      return;
    }
    if (e == 'c') refuse(std::regex_constants::error_escape);  // control letters are read differently
    if (e == '0') {
      ++i_;
      // "\0" followed by a digit is an octal escape in some dialects and a NUL and a digit
      // in others.
      if (is_digit(peek())) refuse(std::regex_constants::error_escape);
      begin_atom();
      append_hex(out_, 0);
      return;
    }
    if (is_digit(e)) {
      back_reference();
      return;
    }
    ++i_;
    const int control = control_escape(e);
    if (control >= 0) {
      begin_atom();
      append_hex(out_, static_cast<unsigned char>(control));
      return;
    }
    literal(e);  // any other escaped character stands for itself ("\a" is "a", not BEL)
  }

  void back_reference() {
    unsigned n = 0;
    while (is_digit(peek())) {
      n = n * 10 + static_cast<unsigned>(p_[i_++] - '0');
      if (n > 65535) refuse(std::regex_constants::error_backref);
    }
    // Only a group that has been opened and closed before the reference can be referred to.
    if (n > static_cast<unsigned>(captures_opened_)) refuse(std::regex_constants::error_backref);
    for (int open : open_captures_)
      if (static_cast<unsigned>(open) == n) refuse(std::regex_constants::error_backref);
    begin_atom();
    out_ += "\\g{" + std::to_string(n) + "}";
  }

  // One member of a bracket expression: a character (value >= 0) or a class (value -1,
  // already written to `cls`).
  int class_atom(std::string& cls) {
    const char c = p_[i_];
    if (c == '[' && (peek(1) == ':' || peek(1) == '.' || peek(1) == '=')) {
      if (peek(1) != ':') refuse(std::regex_constants::error_collate);  // collating elements, equivalence classes
      const size_t close = p_.find(":]", i_ + 2);
      if (close == std::string::npos) refuse(std::regex_constants::error_brack);
      std::string name = p_.substr(i_ + 2, close - i_ - 2);
      i_ = close + 2;
      // The class names of the C++ standard library's ECMAScript grammar; "d", "s" and "w"
      // stand for the classes of \d, \s and \w.
      static const char* const known[] = {"alnum", "alpha", "blank", "cntrl", "digit", "graph", "lower",
                                          "print", "punct", "space", "upper", "xdigit", "d", "s", "w"};
      bool found = false;
      for (const char* k : known) found = found || name == k;
      if (!found) refuse(std::regex_constants::error_ctype);
      if (name == "d") name = "digit";
      if (name == "s") name = "space";
      if (name == "w") name = "word";
      cls = "[:" + name + ":]";
      return -1;
    }
    if (c != '\\') {
      ++i_;
      return static_cast<unsigned char>(c);
    }
    ++i_;
    if (!more()) refuse(std::regex_constants::error_escape);
    const char e = p_[i_];
    if (is_class_escape(e)) {
      ++i_;
      cls = std::string("\\") + e;
      return -1;
    }
    if (e == 'x' || e == 'u') return hex_escape();
    if (e == 'b') {  // a backspace inside brackets
      ++i_;
      return '\b';
    }
    if (e == '0') {
      ++i_;
      if (is_digit(peek())) refuse(std::regex_constants::error_escape);
      return 0;
    }
    if (e == 'c' || e == 'B' || is_digit(e)) refuse(std::regex_constants::error_escape);
    ++i_;
    const int control = control_escape(e);
    return control >= 0 ? control : static_cast<unsigned char>(e);
  }

  void character_class() {
    ++i_;
    begin_atom();
    const bool negated = peek() == '^';
    if (negated) ++i_;
    if (peek() == ']' && more()) {
      ++i_;
      // "[]" matches nothing and "[^]" any character, line breaks included.
      out_ += negated ? "[\\x{00}-\\x{ff}]" : "[^\\x{00}-\\x{ff}]";
      return;
    }
    out_ += negated ? "[^" : "[";
    for (;;) {
      if (!more()) refuse(std::regex_constants::error_brack);
      if (p_[i_] == ']') {
        ++i_;
        break;
      }
      std::string cls;
      const int first = class_atom(cls);
      if (peek() == '-' && more(1) && peek(1) != ']') {
        ++i_;
        std::string cls2;
        const int second = class_atom(cls2);
        if (first < 0 || second < 0 || first > second) refuse(std::regex_constants::error_range);
        append_hex(out_, static_cast<unsigned char>(first));
        out_ += '-';
        append_hex(out_, static_cast<unsigned char>(second));
      } else if (first < 0) {
        out_ += cls;
      } else {
        append_hex(out_, static_cast<unsigned char>(first));
      }
    }
    out_ += ']';
  }

  const std::string& p_;
  size_t i_ = 0;
  std::string out_;
  std::vector<Group> groups_;
  std::vector<int> open_captures_;
  int captures_opened_ = 0;
  Last last_ = Last::Nothing;
  size_t atom_start_ = 0;
  bool quantified_ = false;
};

// ---- escaped literals ---------------------------------------------------------------------

// A pattern that is an optional ".*", then a literal (plain characters and backslash-escaped
// special characters), then an optional ".*". This covers the search patterns built from
// caller text with escapeRegex, which may be as long as that text; they are matched directly.
struct LiteralPattern {
  bool any_prefix = false;
  bool any_suffix = false;
  std::string literal;
};

bool parse_literal_pattern(const std::string& pattern, LiteralPattern& out) {
  size_t begin = 0;
  const size_t end = pattern.size();
  out.any_prefix = false;
  out.any_suffix = false;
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

// ---- compiled patterns --------------------------------------------------------------------

// Work bounds of one match. The match limit counts backtracking steps (a pattern such as
// "(a|aa)*b" on a long text of a's reaches it quickly instead of running for ages); the heap
// limit bounds the backtracking memory of the interpreter, the JIT stack that of compiled code.
constexpr uint32_t kMatchLimit = 10'000'000;
constexpr uint32_t kHeapLimitKiB = 64 * 1024;
constexpr size_t kJitStackStart = 32 * 1024;
constexpr size_t kJitStackMax = 8 * 1024 * 1024;

struct CompiledPattern {
  std::string pattern;
  bool caseless = false;
  bool literal_form = false;
  LiteralPattern literal;
  pcre2_code* code = nullptr;
  bool jit = false;

  CompiledPattern() = default;
  CompiledPattern(const CompiledPattern&) = delete;
  CompiledPattern& operator=(const CompiledPattern&) = delete;
  ~CompiledPattern() { release(); }
  void release() {
    if (code != nullptr) pcre2_code_free(code);
    code = nullptr;
    pattern.clear();
    literal_form = false;
    jit = false;
  }
};

// Per thread: a few compiled patterns (a search tests every cell against one pattern, a sheet
// listing alternates a name pattern and exclusion patterns), the match data and the limits.
// Nothing is allocated per match.
class ThreadMatcher {
 public:
  ThreadMatcher() {
    context_ = pcre2_match_context_create(nullptr);
    data_ = pcre2_match_data_create(1, nullptr);
    if (context_ == nullptr || data_ == nullptr) {
      free_all();
      throw std::bad_alloc();
    }
    pcre2_set_match_limit(context_, kMatchLimit);
    pcre2_set_heap_limit(context_, kHeapLimitKiB);
    uint32_t jit_available = 0;
    pcre2_config(PCRE2_CONFIG_JIT, &jit_available);
    if (jit_available != 0) {
      jit_stack_ = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
      if (jit_stack_ != nullptr) pcre2_jit_stack_assign(context_, nullptr, jit_stack_);
    }
  }
  ~ThreadMatcher();
  ThreadMatcher(const ThreadMatcher&) = delete;
  ThreadMatcher& operator=(const ThreadMatcher&) = delete;

  bool whole_match(const std::string& text, const std::string& pattern, bool caseless) {
    const CompiledPattern& compiled = find_or_compile(pattern, caseless);
    if (compiled.literal_form) return match_literal_pattern(text, compiled.literal);
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    int rc;
    if (compiled.jit) {
      rc = pcre2_jit_match(compiled.code, subject, text.size(), 0, 0, data_, context_);
      // The JIT stack is bounded; the interpreter, bounded by the heap limit, may still cope.
      if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
        rc = pcre2_match(compiled.code, subject, text.size(), 0, PCRE2_NO_JIT, data_, context_);
    } else {
      rc = pcre2_match(compiled.code, subject, text.size(), 0, 0, data_, context_);
    }
    if (rc >= 0) return true;  // 0: matched, with no room for the groups (none is asked for)
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    refuse(std::regex_constants::error_complexity);  // a limit was reached
  }

 private:
  static constexpr size_t kSlots = 4;

  static bool same_text(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // Search patterns are short: a plain loop beats a call to memcmp for each tested cell.
    if (a.size() <= 32) {
      for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
      return true;
    }
    return std::memcmp(a.data(), b.data(), a.size()) == 0;
  }

  static bool holds(const CompiledPattern& slot, const std::string& pattern, bool caseless) {
    return slot.caseless == caseless && (slot.code != nullptr || slot.literal_form) && same_text(slot.pattern, pattern);
  }

  const CompiledPattern& find_or_compile(const std::string& pattern, bool caseless) {
    if (holds(slots_[last_used_], pattern, caseless)) return slots_[last_used_];
    for (size_t k = 0; k < kSlots; ++k) {
      if (holds(slots_[k], pattern, caseless)) {
        last_used_ = k;
        return slots_[k];
      }
    }
    CompiledPattern& slot = slots_[next_slot_];
    slot.release();
    compile_into(slot, pattern, caseless);
    last_used_ = next_slot_;
    next_slot_ = (next_slot_ + 1) % kSlots;
    return slot;
  }

  static void compile_into(CompiledPattern& slot, const std::string& pattern, bool caseless) {
    if (!caseless && parse_literal_pattern(pattern, slot.literal)) {
      slot.literal_form = true;
    } else {
      const std::string translated = EcmaScriptTranslator(pattern).run();
      const uint32_t options = PCRE2_ANCHORED | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C |
                               (caseless ? PCRE2_CASELESS : 0u);
      int error = 0;
      PCRE2_SIZE offset = 0;
      slot.code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(), options,
                                &error, &offset, nullptr);
      // What PCRE2 still refuses after translation is a limit (nesting, compiled size).
      if (slot.code == nullptr) refuse(std::regex_constants::error_complexity);
      slot.jit = pcre2_jit_compile(slot.code, PCRE2_JIT_COMPLETE) == 0;
    }
    slot.pattern = pattern;
    slot.caseless = caseless;
  }

  void free_all() {
    if (data_ != nullptr) pcre2_match_data_free(data_);
    if (context_ != nullptr) pcre2_match_context_free(context_);
    if (jit_stack_ != nullptr) pcre2_jit_stack_free(jit_stack_);
    data_ = nullptr;
    context_ = nullptr;
    jit_stack_ = nullptr;
  }

  std::array<CompiledPattern, kSlots> slots_;
  size_t next_slot_ = 0;
  size_t last_used_ = 0;
  pcre2_match_context* context_ = nullptr;
  pcre2_match_data* data_ = nullptr;
  pcre2_jit_stack* jit_stack_ = nullptr;
};

// The hot path reads one plain thread-local pointer; the owner, which frees everything when
// its thread ends, is touched only when a thread matches for the first time.
thread_local ThreadMatcher* current_matcher = nullptr;

ThreadMatcher::~ThreadMatcher() {
  if (current_matcher == this) current_matcher = nullptr;
  free_all();
}

ThreadMatcher& thread_matcher() {
  if (current_matcher != nullptr) return *current_matcher;
  thread_local std::unique_ptr<ThreadMatcher> owner(new ThreadMatcher());
  current_matcher = owner.get();
  return *current_matcher;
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
  return thread_matcher().whole_match(text, pattern, false);
}

bool match_intail(const std::string& text, const std::string& tail) {
  return thread_matcher().whole_match(text, ".+" + tail, true);
}

}  // namespace qv_utility
