// Whole-text regular-expression matching: ECMAScript patterns mean what they mean in
// ECMAScript (checked against the standard library's ECMAScript engine), constructs that
// regex dialects read differently are refused, and no pattern or text can exhaust the stack.
#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "core/utility/common.h"

namespace {

TEST(Regex, EscapeOnlyTheSpecialCharacters) {
  EXPECT_EQ(qv_utility::escapeRegex("a.b*c"), "a\\.b\\*c");
  EXPECT_EQ(qv_utility::escapeRegex(".^$*+?()[]{}|\\"), "\\.\\^\\$\\*\\+\\?\\(\\)\\[\\]\\{\\}\\|\\\\");
  EXPECT_EQ(qv_utility::escapeRegex("a-b/c d"), "a-b/c d");
}

// is_match must agree with std::regex on short texts, for the escaped-literal forms it matches
// directly and for general patterns.
TEST(Regex, WholeTextMatchAgreesWithStdRegex) {
  const std::vector<std::string> texts = {"",      "abc",    "xabcx", "ab",       "a\nabc", "abc\n",  "\nabc",
                                          "a.b",   "aXb",    "a\rb",  "ab\nc",    "a+b",    "(x)",    "x\\y",
                                          "FILE1", "FILE:1", "A1",    "AA10",     "a01",    "\xE3\x81\x82" "abc"};
  const std::vector<std::string> patterns = {
      ".*abc.*", ".*" + qv_utility::escapeRegex("a.b") + ".*", ".*.*", ".*", "", "abc", "abc.*", ".*abc",
      ".*" + qv_utility::escapeRegex("\nabc") + ".*", ".*\\+.*", ".*\\(x\\).*", ".*\\\\.*", "^FILE.+",
      "^[A-Z]+[1-9][0-9]*$", "a|abc", "(a)(b)c", "[a-c]+", ".*b\\nc.*", "a.b", ".*\xE3\x81\x82.*"};
  for (const auto& p : patterns) {
    const std::regex re(p, std::regex::ECMAScript);
    for (const auto& t : texts) {
      EXPECT_EQ(qv_utility::is_match(t, p), std::regex_match(t, re)) << "pattern '" << p << "' text '" << t << "'";
    }
  }
  EXPECT_FALSE(qv_utility::is_match("abc", "b"));
  EXPECT_TRUE(qv_utility::is_match("abc", ".*b.*"));
  EXPECT_THROW(qv_utility::is_match("x", "("), std::regex_error);
  EXPECT_THROW(qv_utility::is_match("x", ".*(.*"), std::regex_error);
}

// Where Perl-style syntax (PCRE2's native dialect) and ECMAScript part ways, the pattern
// must keep its ECMAScript meaning: every pattern agrees with std::regex (ECMAScript) on every
// text, and where std::regex refuses a pattern, so does is_match.
TEST(Regex, EcmaScriptMeaningWhereDialectsDiffer) {
  const std::vector<std::string> patterns = {
      // Escapes that are letters in ECMAScript and something else in Perl.
      "\\a", "\\e", "\\A", "\\z", "\\Z", "\\h", "\\k", "\\Q", "\\E", "\\K", "\\G", "\\R", "\\N", "\\X",
      "\\p", "a\\Qb", "\\v", "[\\v]", "[\\a]", "\\-", "\\#",
      // Ends of the text and line breaks: "$" never matches before a final line break, "."
      // matches neither "\n" nor "\r".
      "a$", "a$\n", "a\n$", "^a", ".", "a.b", "[^a]",
      // Brackets: empty classes, "]" first, "[" inside, POSIX names.
      "[]", "[^]", "[]a]", "[^]a]", "a]", "[[]", "[a[]", "[[:alpha:]]+", "[[:d:]]", "[[:w:]_]", "[[:word:]]", "[a-]", "[-a]", "[--a]",
      "[\\d-z]", "[\\b]", "[\\B]",
      // Quantifiers: a second one repeats (Perl reads "*+" as possessive), braces must form one.
      "a*+", "a**", "a++b", "a?+", "a{1}{2}", "a*??", "a{,2}", "a{", "x{1", "{1}", "}", "a{2,1}", "a{0}", "a{2,}?",
      // Groups and back-references.
      "(a)|\\1", "(a)\\1", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)\\10", "\\10", "\\8", "(a\\1)", "\\1(a)",
      "(?<=a)b", "(?<n>a)", "(?i)a", "(?#c)a", "(*ACCEPT)a", "(?=a)*a", "^*a", "(?:a|b)+", "(?!b).",
      // Numeric escapes.
      "\\0", "[\\0]", "\\x41", "\\x4", "\\u0041", "\\u00e9", "[\\x41-\\x5a]+", "\\t", "\\f",
      // Blanks and "#" are characters (there is no extended mode).
      "a b", "#a", "\\\\"};
  const std::vector<std::string> texts = {
      "",  "a",  "b",  "aa", "ab", "aab", "abab", "a\n", "\n", "\r", "\x07", "\x1b", "\x0b", "\b", std::string(1, '\0'),
      "A", "Z",  "z",  "h",  "k",  "Q",   "E",    "K",   "G",  "R",  "N",    "X",    "p",    "e",  "v",
      "-", "#",  "#a", "a b", "]", "a]",  "aa]",  "[",   "a[", "a{", "a{,2}", "x{1", "}",   "\\", "AZ",
      "abcdefghijj", "abcdefghij", "\xe9", "\t", "\f", "aaa", "ba", "--"};
  for (const auto& p : patterns) {
    std::regex re;
    bool valid = true;
    try {
      re.assign(p, std::regex::ECMAScript);
    } catch (const std::regex_error&) {
      valid = false;
    }
    if (!valid) {
      EXPECT_THROW(qv_utility::is_match("", p), std::regex_error) << "pattern '" << p << "'";
      continue;
    }
    for (const auto& t : texts) {
      EXPECT_EQ(qv_utility::is_match(t, p), std::regex_match(t, re)) << "pattern '" << p << "' text '" << t << "'";
    }
  }
}

// Patterns the standard library accepts but reads in a way of its own (or in one of two ways
// that ECMAScript dialects disagree on) are refused rather than guessed at.
TEST(Regex, ConstructsReadDifferentlyByDialectsAreRefused) {
  const char* const refused[] = {
      "\\cJ",      // a control character in ECMAScript, the letter J in the standard library
      "\\01",      // an octal escape in legacy ECMAScript, NUL and "1" in the standard library
      "[\\01]",
      "\\u0100",   // beyond one byte; the standard library cuts it to NUL
      "[[.a.]]",  // collating elements and equivalence classes depend on the locale
      "[[=a=]]",
      "[[:nope:]]"};
  for (const char* p : refused) EXPECT_THROW(qv_utility::is_match("a", p), std::regex_error) << p;
  EXPECT_TRUE(qv_utility::match_intail("xABC", "a[b]c"));
  EXPECT_THROW(qv_utility::match_intail("xJ", "\\cJ"), std::regex_error);
}

TEST(Regex, LongTextsMatchWithoutCrashing) {
  // libstdc++'s default matcher recurses once per character and overflows the stack on texts
  // like these (a spreadsheet cell holds up to 32,767 characters).
  std::string text(100000, 'x');
  text.replace(60000, 3, "abc");
  EXPECT_TRUE(qv_utility::is_match(text, ".*abc.*"));
  EXPECT_TRUE(qv_utility::is_match(text, ".*" + qv_utility::escapeRegex("xabcx") + ".*"));
  EXPECT_FALSE(qv_utility::is_match(text, ".*abd.*"));
  EXPECT_TRUE(qv_utility::is_match(text, "x+abcx*"));
  EXPECT_TRUE(qv_utility::is_match(text, "(x|abc)*"));
  EXPECT_TRUE(qv_utility::is_match(text, "[a-z]+"));
  EXPECT_FALSE(qv_utility::is_match(text, "x*"));
  EXPECT_TRUE(qv_utility::match_intail(text, "ABCX+"));
  std::string broken = text;
  broken[10] = '\n';
  EXPECT_FALSE(qv_utility::is_match(broken, ".*abc.*"));
  EXPECT_TRUE(qv_utility::is_match(broken, "[^z]*abc.*"));  // a negated class takes line breaks
  // A search text as long as the cell itself: the escaped pattern is matched directly.
  const std::string cell(32767, 'q');
  EXPECT_TRUE(qv_utility::is_match(cell, ".*" + qv_utility::escapeRegex(cell) + ".*"));
  EXPECT_TRUE(qv_utility::is_match(cell, qv_utility::escapeRegex(cell)));
}

// Runs `body` on a thread with a 512 KB stack (the default of a secondary thread on macOS),
// where a matcher that recurses per character overflows within a few hundred characters.
template <typename Body>
void on_small_stack(Body body) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 512 * 1024), 0);
  pthread_t thread;
  const int made = pthread_create(
      &thread, &attr, [](void* arg) -> void* { (*static_cast<Body*>(arg))(); return nullptr; }, &body);
  pthread_attr_destroy(&attr);
  ASSERT_EQ(made, 0);
  pthread_join(thread, nullptr);
}

TEST(Regex, BackReferencesAndLongPatternsOnLongInputAreMatchedNotRefused) {
  // Backtracking lives on the heap, not on the caller's stack: no size has to be refused.
  EXPECT_TRUE(qv_utility::is_match("abab", "(ab)\\1"));
  EXPECT_TRUE(qv_utility::is_match(std::string(5000, 'a'), "(a*)\\1"));
  EXPECT_FALSE(qv_utility::is_match(std::string(4999, 'a'), "(a*)\\1"));
  EXPECT_FALSE(qv_utility::is_match("a", std::string(5000, 'a') + "|b"));
  EXPECT_TRUE(qv_utility::is_match("b", std::string(5000, 'a') + "|b"));
  on_small_stack([] {
    std::string text(100000, 'x');
    text.replace(60000, 3, "abc");
    EXPECT_TRUE(qv_utility::is_match(text, ".*abc.*"));
    EXPECT_TRUE(qv_utility::is_match(text, "(x|abc)*"));
    EXPECT_TRUE(qv_utility::is_match(std::string(20, 'a'), "(a|b)*\\1"));
    EXPECT_TRUE(qv_utility::is_match(std::string(700, 'a'), "(a|b)*\\1"));
    EXPECT_TRUE(qv_utility::is_match(std::string(30000, 'a') + "bb", "(a|b)*\\1"));
    EXPECT_FALSE(qv_utility::is_match(std::string(30000, 'a') + "b", "(a|b)*\\1"));
    // Nesting far beyond any real pattern is refused, not recursed into.
    const std::string deep = std::string(100000, '(') + "a" + std::string(100000, ')');
    EXPECT_THROW(qv_utility::is_match("a", deep), std::regex_error);
  });
}

TEST(Regex, PatternThatBacktracksWithoutEndIsRefusedAtTheWorkLimit) {
  // Every split of the a's between the two alternatives is tried before the class fails.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(qv_utility::is_match(std::string(40, 'a'), "(a|a)*[bc]"), std::regex_error);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(qv_utility::is_match(std::string(12, 'a'), "(a|a)*[bc]"));  // small enough to finish
}

TEST(Regex, MatchInTailIsCaseInsensitiveAndNeedsAPrefix) {
  EXPECT_TRUE(qv_utility::match_intail("Voice.WAV", "\\.wav"));
  EXPECT_FALSE(qv_utility::match_intail(".wav", "\\.wav"));
  EXPECT_FALSE(qv_utility::match_intail("a.wav.txt", "\\.wav"));
}

}  // namespace
