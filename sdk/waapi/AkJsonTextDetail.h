#pragma once
// Internal to the kit: the rapidjson side of AkJsonText, shared with the WAMP messages.
#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstddef>
#include <cstdint>

#include "sdk/waapi/AkJson.h"

namespace AK {
namespace WwiseAuthoringAPI {
namespace detail {

// JSON text is UTF-8: the writer refuses (returns false on) any other text rather than put it
// on the wire, where a peer may do anything with it.
using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                     rapidjson::CrtAllocator, rapidjson::kWriteValidateEncodingFlag>;

// The deepest nesting of arrays and objects that a text may have. WAAPI replies stay within a
// handful of levels. Parsing and ReadNode never recurse, but a tree is still destroyed level by
// level, and CivetWeb's receiving thread has a small stack.
constexpr unsigned kMaxJsonDepth = 32;

// No recursion (rapidjson's own parse recurses per level), and numbers handed over as text:
// rapidjson's own conversion is wrong for some reals, even with full precision (made-up values,
// and reads far outside its tables that kill the receiving thread). ReadNumber converts them.
constexpr unsigned kJsonParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

// False when the tree holds a value JSON cannot carry (text that is not UTF-8 among them).
bool WriteNode(const AkJson& node, JsonWriter& writer);
// Writes one string; false when it is too long for rapidjson or not UTF-8.
bool WriteText(JsonWriter& writer, const char* text, size_t length);
// The tree of a parsed value (built without recursion).
AkJson ReadNode(const rapidjson::Value& value);

// A JSON number as the parse event it stands for: integers by their range as rapidjson types
// them (Int, Uint, Int64, Uint64), anything else a correctly rounded real. A real beyond a
// double's range is an infinity, one below it 0 or the nearest subnormal; an integer beyond
// 64 bits is a real. False for text that is no JSON number. Only the numbers rapidjson lets
// through come here: some beyond a double's range it refuses itself (see ParseJsonText).
struct Number {
  enum class Kind { Int, Uint, Int64, Uint64, Double };
  Kind kind = Kind::Double;
  int64_t i = 0;   // Int, Int64
  uint64_t u = 0;  // Uint, Uint64
  double d = 0.0;  // Double
};
bool ReadNumber(const char* text, size_t length, Number& out);

// Forwards a parse's events to a document, refusing nesting beyond kMaxJsonDepth.
template <typename Document>
class DepthLimitedHandler {
 public:
  using Ch = typename Document::Ch;
  explicit DepthLimitedHandler(Document& doc) : doc_(doc) {}
  bool Null() { return doc_.Null(); }
  bool Bool(bool b) { return doc_.Bool(b); }
  bool Int(int i) { return doc_.Int(i); }
  bool Uint(unsigned u) { return doc_.Uint(u); }
  bool Int64(int64_t i) { return doc_.Int64(i); }
  bool Uint64(uint64_t u) { return doc_.Uint64(u); }
  bool Double(double d) { return doc_.Double(d); }
  bool RawNumber(const Ch* s, rapidjson::SizeType n, bool /*copy*/) {
    Number number;
    if (!ReadNumber(s, n, number)) return false;
    switch (number.kind) {
      case Number::Kind::Int:
        return doc_.Int(static_cast<int>(number.i));
      case Number::Kind::Uint:
        return doc_.Uint(static_cast<unsigned>(number.u));
      case Number::Kind::Int64:
        return doc_.Int64(number.i);
      case Number::Kind::Uint64:
        return doc_.Uint64(number.u);
      case Number::Kind::Double:
        break;
    }
    return doc_.Double(number.d);
  }
  bool String(const Ch* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
  bool Key(const Ch* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
  bool StartObject() { return Enter() && doc_.StartObject(); }
  bool EndObject(rapidjson::SizeType members) {
    --depth_;
    return doc_.EndObject(members);
  }
  bool StartArray() { return Enter() && doc_.StartArray(); }
  bool EndArray(rapidjson::SizeType elements) {
    --depth_;
    return doc_.EndArray(elements);
  }

 private:
  bool Enter() { return ++depth_ <= kMaxJsonDepth; }
  Document& doc_;
  unsigned depth_ = 0;
};

// Parses text into doc without recursion, numbers by ReadNumber. Invalid text and text
// nested deeper than kMaxJsonDepth give false; the parse then stops where it found that, and
// doc holds no value of the text. parseAllocator serves the parser's own stack.
template <typename Document, typename ParseAllocator>
bool ParseBounded(Document& doc, const char* text, size_t length, ParseAllocator* parseAllocator) {
  bool parsed = false;
  auto generate = [&](Document& target) {
    DepthLimitedHandler<Document> handler(target);
    rapidjson::MemoryStream stream(text, length);
    rapidjson::GenericReader<rapidjson::UTF8<>, typename Document::EncodingType, ParseAllocator> reader(parseAllocator);
    parsed = !reader.template Parse<kJsonParseFlags>(stream, handler).IsError();
    return parsed;
  };
  doc.Populate(generate);
  return parsed;
}

}  // namespace detail
}  // namespace WwiseAuthoringAPI
}  // namespace AK
