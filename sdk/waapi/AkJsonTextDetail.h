#pragma once
// Internal to the kit: the rapidjson side of AkJsonText, shared with the WAMP messages.
#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstddef>

#include "sdk/waapi/AkJson.h"

namespace AK {
namespace WwiseAuthoringAPI {
namespace detail {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// The deepest nesting of arrays and objects that a text may have. WAAPI replies stay within a
// handful of levels. Parsing and ReadNode never recurse, but a tree is still destroyed level by
// level, and CivetWeb's receiving thread has a small stack.
constexpr unsigned kMaxJsonDepth = 32;

// No recursion (rapidjson's own parse recurses per level), and reals read exactly as written:
// without full precision some come back one unit in the last place off.
constexpr unsigned kJsonParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;

// False when the tree holds a value JSON cannot carry.
bool WriteNode(const AkJson& node, JsonWriter& writer);
// The tree of a parsed value (built without recursion).
AkJson ReadNode(const rapidjson::Value& value);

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
  bool RawNumber(const Ch* s, rapidjson::SizeType n, bool copy) { return doc_.RawNumber(s, n, copy); }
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

// Parses text into doc without recursion, reals with full precision. Invalid text and text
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
