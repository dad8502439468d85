/*
 * Runs a WAQL query against a FakeProject in two steps. tokenize splits the text into words,
 * strings, numbers and symbols, ending with an End token. Parser::run then reads the source to
 * build a starting set and applies each where or select clause to that set as soon as it is
 * parsed. Conditions become a Condition tree by recursive descent and are evaluated object by
 * object through value(), which reads accessors from the project for the given version year.
 */
#include "testing/waapi/fake_waql.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <unordered_set>

namespace fern_test {
namespace {

// For String tokens the text excludes the quotes; the End token has empty text.
struct Token {
  enum Kind { Word, String, Number, Symbol, End } kind;
  std::string text;
};

// Whitespace only separates tokens. A character that fits none of the classes below throws
// WaqlError, for example a lone '!' or a '#'.
std::vector<Token> tokenize(const std::string& q) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < q.size()) {
    const char c = q[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '"') {
      // WAQL strings have no escapes: the text runs to the next double quote.
      const size_t end = q.find('"', i + 1);
      if (end == std::string::npos) throw WaqlError("unterminated string");
      out.push_back({Token::String, q.substr(i + 1, end - i - 1)});
      i = end + 1;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '-' && i + 1 < q.size() && std::isdigit(static_cast<unsigned char>(q[i + 1])))) {
      // A number starts with a digit, or with a '-' directly before a digit, and then takes digits
      // and dots. So "-12" is one token, while in "- 12" the '-' throws.
      size_t end = i + 1;
      while (end < q.size() && (std::isdigit(static_cast<unsigned char>(q[end])) || q[end] == '.')) ++end;
      out.push_back({Token::Number, q.substr(i, end - i)});
      i = end;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '@') {
      // After the first character, words may also hold dots and '@', so text such as "@Volume" or
      // "a.b" stays one Word token.
      size_t end = i + 1;
      while (end < q.size() && (std::isalnum(static_cast<unsigned char>(q[end])) || q[end] == '_' || q[end] == '.' ||
                                q[end] == '@')) {
        ++end;
      }
      out.push_back({Token::Word, q.substr(i, end - i)});
      i = end;
    } else if ((c == '!' || c == '<' || c == '>') && i + 1 < q.size() && q[i + 1] == '=') {
      // The two-character operators are matched before the one-character branch, so "<=" is never
      // split into "<" and "=".
      out.push_back({Token::Symbol, q.substr(i, 2)});
      i += 2;
    } else if (c == '$' || c == '=' || c == '<' || c == '>' || c == ':' || c == ',' || c == '(' || c == ')') {
      out.push_back({Token::Symbol, std::string(1, c)});
      ++i;
    } else {
      throw WaqlError(std::string("unexpected character ") + c);
    }
  }
  // The End sentinel gives peek() a token to look at past the last real one. Loops stop on its
  // kind instead of checking pos_ against the size.
  out.push_back({Token::End, ""});
  return out;
}

// A condition, evaluated per object.
struct Operand {
  // Either an accessor name, read anew for each object, or a fixed literal.
  enum Kind { Accessor, Literal } kind;
  std::string accessor;
  nlohmann::json literal;
};

struct Condition {
  // Compare uses left, op and right; And and Or use a and b; Not uses a; Truthy uses only left.
  enum Kind { Compare, And, Or, Not, Truthy } kind;
  Operand left, right;
  std::string op;
  std::unique_ptr<Condition> a, b;
};

class Parser {
 public:
  // Tokenizing happens in the constructor, so a lexical error throws before any parsing.
  Parser(const FakeProject& p, const std::string& q, int year) : project_(p), tokens_(tokenize(q)), year_(year) {}

  std::vector<const FakeObject*> run() {
    if (is_symbol("$")) ++pos_;
    std::vector<const FakeObject*> set;
    bool haveSource = false;
    if (is_word("from")) {
      ++pos_;
      if (is_word("object")) {
        ++pos_;
        set = object_list();
      } else if (is_word("type")) {
        ++pos_;
        std::vector<std::string> types;
        do {
          if (peek().kind != Token::Word) throw WaqlError("type name expected");
          types.push_back(next().text);
        } while (take_symbol(","));
        for (const FakeObject* o : project_.all()) {
          for (const auto& t : types) {
            // Type names match case-insensitively, and objects are taken in project order, each at
            // most once. With "from type Sound, sound" every Sound object appears once, not twice.
            if (iequals(o->type, t)) {
              set.push_back(o);
              break;
            }
          }
        }
      } else if (is_word("project")) {
        ++pos_;
        set = project_.all();
      } else {
        throw WaqlError("object, type or project expected after from");
      }
      haveSource = true;
    } else if (peek().kind == Token::String) {
      set = object_list();
      haveSource = true;
    }
    // Without a source, the starting set is every object of the project.
    if (!haveSource) set = project_.all();

    // Clauses form a pipeline, applied left to right, any number of them in any order. "from type
    // Sound where A select parent where B" filters the sounds, moves to their parents, then
    // filters the parents.
    while (peek().kind != Token::End) {
      if (is_word("where")) {
        ++pos_;
        std::unique_ptr<Condition> cond = parse_or();
        std::vector<const FakeObject*> kept;
        for (const FakeObject* o : set) {
          if (eval(*cond, *o)) kept.push_back(o);
        }
        set.swap(kept);
      } else if (is_word("select")) {
        ++pos_;
        std::vector<std::string> selectors;
        do {
          if (peek().kind != Token::Word) throw WaqlError("selector expected");
          selectors.push_back(next().text);
        } while (take_symbol(","));
        set = select(set, selectors);
      } else {
        throw WaqlError("where or select expected near '" + peek().text + "'");
      }
    }
    return set;
  }

 private:
  const Token& peek() const { return tokens_[pos_]; }
  const Token& next() { return tokens_[pos_++]; }
  bool is_word(const char* w) const { return peek().kind == Token::Word && iequals(peek().text, w); }
  bool is_symbol(const char* s) const { return peek().kind == Token::Symbol && peek().text == s; }
  bool take_symbol(const char* s) {
    if (!is_symbol(s)) return false;
    ++pos_;
    return true;
  }

  // References that resolve to no object are skipped, so a query naming only unknown objects
  // yields an empty set rather than an error.
  std::vector<const FakeObject*> object_list() {
    std::vector<const FakeObject*> out;
    do {
      if (peek().kind != Token::String) throw WaqlError("object reference expected");
      const FakeObject* o = project_.find(next().text);
      if (o != nullptr) out.push_back(o);
    } while (take_symbol(","));
    return out;
  }

  // Results keep the order in which they are first reached, across all sources and selectors. seen
  // drops repeats, and put ignores the nullptr of a missing parent or reference. Two siblings
  // under "select parent" give their parent once.
  std::vector<const FakeObject*> select(const std::vector<const FakeObject*>& from,
                                        const std::vector<std::string>& selectors) {
    std::vector<const FakeObject*> out;
    std::unordered_set<const FakeObject*> seen;
    auto put = [&](const FakeObject* o) {
      if (o != nullptr && seen.insert(o).second) out.push_back(o);
    };
    for (const FakeObject* o : from) {
      for (const auto& s : selectors) {
        if (iequals(s, "this")) {
          put(o);
        } else if (iequals(s, "parent")) {
          put(project_.by_id(o->parent));
        } else if (iequals(s, "children")) {
          for (const auto& c : o->children) put(project_.by_id(c));
        } else if (iequals(s, "descendants")) {
          std::vector<const FakeObject*> d;
          project_.descendants(*o, d);
          for (const FakeObject* x : d) put(x);
        } else if (iequals(s, "ancestors")) {
          // Walks up through parent ids until one resolves to no object, putting the nearest
          // ancestor first.
          for (const FakeObject* a = project_.by_id(o->parent); a != nullptr; a = project_.by_id(a->parent)) put(a);
        } else {
          // Any other selector is looked up in the object's references; a name it lacks
          // contributes nothing.
          auto ref = o->references.find(s);
          if (ref != o->references.end()) put(project_.by_id(ref->second));
        }
      }
    }
    return out;
  }

  // or binds loosest, then and, then not, parentheses and comparisons, with chains folding to the
  // left. "a or b and not c" parses as a or (b and (not c)).
  std::unique_ptr<Condition> parse_or() {
    auto left = parse_and();
    while (is_word("or")) {
      ++pos_;
      auto c = std::make_unique<Condition>();
      c->kind = Condition::Or;
      c->a = std::move(left);
      c->b = parse_and();
      left = std::move(c);
    }
    return left;
  }
  std::unique_ptr<Condition> parse_and() {
    auto left = parse_not();
    while (is_word("and")) {
      ++pos_;
      auto c = std::make_unique<Condition>();
      c->kind = Condition::And;
      c->a = std::move(left);
      c->b = parse_not();
      left = std::move(c);
    }
    return left;
  }
  std::unique_ptr<Condition> parse_not() {
    if (is_word("not")) {
      ++pos_;
      auto c = std::make_unique<Condition>();
      c->kind = Condition::Not;
      c->a = parse_not();
      return c;
    }
    if (take_symbol("(")) {
      auto c = parse_or();
      if (!take_symbol(")")) throw WaqlError(") expected");
      return c;
    }
    auto c = std::make_unique<Condition>();
    c->left = operand();
    // Each multi-character operator is already a single token, so matching on exact text makes the
    // order of this list irrelevant.
    static const char* const ops[] = {"=", "!=", "<", "<=", ">", ">=", ":"};
    for (const char* op : ops) {
      if (is_symbol(op)) {
        ++pos_;
        c->kind = Condition::Compare;
        c->op = op;
        c->right = operand();
        return c;
      }
    }
    // An operand with no operator after it becomes a truthiness test, as in "where X".
    c->kind = Condition::Truthy;
    return c;
  }
  Operand operand() {
    const Token& t = peek();
    Operand o;
    switch (t.kind) {
      case Token::String:
        o = {Operand::Literal, "", nlohmann::json(t.text)};
        break;
      case Token::Number:
        // A number with a '.' becomes a double, any other becomes an integer: "3" gives 3 and
        // "3.5" gives 3.5.
        o = {Operand::Literal, "",
             t.text.find('.') != std::string::npos ? nlohmann::json(std::strtod(t.text.c_str(), nullptr))
                                                   : nlohmann::json(std::strtoll(t.text.c_str(), nullptr, 10))};
        break;
      case Token::Word:
        if (iequals(t.text, "true") || iequals(t.text, "false")) {
          o = {Operand::Literal, "", nlohmann::json(iequals(t.text, "true"))};
        } else if (iequals(t.text, "null")) {
          o = {Operand::Literal, "", nlohmann::json()};
        } else if (iequals(t.text, "where") || iequals(t.text, "select") || iequals(t.text, "and") ||
                   iequals(t.text, "or")) {
          // Clause keywords cannot serve as accessors, so "where and" fails here instead of
          // reading an accessor named "and".
          throw WaqlError("operand expected near " + t.text);
        } else {
          o = {Operand::Accessor, t.text, nlohmann::json()};
        }
        break;
      default:
        throw WaqlError("operand expected near '" + t.text + "'");
    }
    ++pos_;
    return o;
  }

  // Literals ignore the object. An accessor is read from the project for year_, and gives nullopt
  // when the project has no value for it.
  std::optional<nlohmann::json> value(const Operand& o, const FakeObject& obj) const {
    if (o.kind == Operand::Literal) return o.literal;
    auto v = project_.accessor(obj, o.accessor, year_);
    // An object value (a reference, the parent) compares by its id.
    if (v && v->is_object() && v->contains("id")) return (*v)["id"];
    return v;
  }

  static std::string lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  }

  bool eval(const Condition& c, const FakeObject& obj) const {
    switch (c.kind) {
      case Condition::And:
        return eval(*c.a, obj) && eval(*c.b, obj);
      case Condition::Or:
        return eval(*c.a, obj) || eval(*c.b, obj);
      case Condition::Not:
        return !eval(*c.a, obj);
      case Condition::Truthy: {
        auto v = value(c.left, obj);
        // A missing value, null, false, 0 and "" count as false; anything else counts as true.
        return v && !v->is_null() && *v != false && *v != 0 && *v != "";
      }
      case Condition::Compare:
        break;
    }
    auto l = value(c.left, obj);
    auto r = value(c.right, obj);
    // When either side has no value, only "!=" holds. So "where X != 5" keeps objects lacking X,
    // while "=" drops them.
    if (!l || !r) return c.op == "!=";
    if (l->is_string() && r->is_string()) {
      // Strings are compared after lowercasing, so "=" ignores case and "<" orders by the
      // lowercase text. ':' tests for a substring: "MyFoo" : "foo" is true.
      const std::string a = lower(l->get<std::string>()), b = lower(r->get<std::string>());
      if (c.op == ":") return a.find(b) != std::string::npos;
      if (c.op == "=") return a == b;
      if (c.op == "!=") return a != b;
      if (c.op == "<") return a < b;
      if (c.op == "<=") return a <= b;
      if (c.op == ">") return a > b;
      return a >= b;
    }
    if ((l->is_number() || l->is_boolean()) && (r->is_number() || r->is_boolean())) {
      // Booleans count as 1 and 0, so true = 1 holds. On numbers, ':' means equality.
      const double a = l->is_boolean() ? (l->get<bool>() ? 1.0 : 0.0) : l->get<double>();
      const double b = r->is_boolean() ? (r->get<bool>() ? 1.0 : 0.0) : r->get<double>();
      if (c.op == "=" || c.op == ":") return a == b;
      if (c.op == "!=") return a != b;
      if (c.op == "<") return a < b;
      if (c.op == "<=") return a <= b;
      if (c.op == ">") return a > b;
      return a >= b;
    }
    // For other pairs of kinds, such as a string against a number, only "!=" can be true, and it
    // compares the JSON values as they are.
    if (c.op == "!=") return *l != *r;
    return false;
  }

  const FakeProject& project_;
  std::vector<Token> tokens_;
  size_t pos_ = 0;
  int year_;
};

}  // namespace

// Each call builds a new Parser, so nothing carries over from one query to the next.
std::vector<const FakeObject*> run_waql(const FakeProject& project, const std::string& query, int versionYear) {
  return Parser(project, query, versionYear).run();
}

}  // namespace fern_test
