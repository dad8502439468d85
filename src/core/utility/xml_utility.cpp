#include "core/utility/xml_utility.h"

#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <array>
#include <deque>
#include <string_view>
#include <unordered_set>

#include "core/utility/common.h"
#include "sdk/host/reaper_api.h"

namespace qv_utility {
namespace xml {

using namespace xercesc;

namespace {

// A library text made from UTF-8, released when it goes out of scope.
class XStr {
 public:
  explicit XStr(const std::string& text)
      : transcoded_(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8") {}
  const XMLCh* get() const { return transcoded_.str(); }

 private:
  TranscodeFromStr transcoded_;
};

// Every external entity, external DTD subset or schema resolves to empty text.
class NoExternalResolver : public XMLEntityResolver {
 public:
  InputSource* resolveEntity(XMLResourceIdentifier* identifier) override {
    static const XMLByte nothing[1] = {0};
    return new MemBufInputSource(nothing, 0, identifier != nullptr ? identifier->getSystemId() : u"", false);
  }
};

// The distinct names met in one document, up to a bound. Each name is copied once, when first
// met; a name met again is found through a view of the parser's own text, without copying.
class NameSet {
 public:
  explicit NameSet(size_t bound) : bound_(bound) {}

  bool contains(std::u16string_view name) const { return seen_.find(name) != seen_.end(); }
  // Adds a name the set does not hold; false when it already holds `bound` names.
  bool insert(std::u16string_view name) {
    if (seen_.size() >= bound_) return false;
    seen_.insert(names_.emplace_back(name));  // a deque never moves what it holds
    return true;
  }
  void clear() {
    seen_.clear();
    names_.clear();
  }

 private:
  size_t bound_;
  std::deque<std::u16string> names_;
  std::unordered_set<std::u16string_view> seen_;
};

// Reads only what a work unit can be, so that reading takes time and memory in proportion to
// the file: no DOCTYPE (the only way to declare entities, whose nested expansion grows
// exponentially), nesting no deeper than max_depth, no element with more than max_attributes
// attributes (the DOM searches an element's attributes one by one, so each further attribute
// costs as much as all before it), no more than max_element_names distinct element names and
// max_attribute_names distinct attribute names (the parser and the DOM pool every name in
// tables that grow slower to search with each new one), and no more than max_names_per_slot
// names in one slot of the DOM's fixed name table (each use of a name walks its slot). A
// document outside these bounds is refused the way text that is not well-formed is: a
// SAXParseException out of parse(), before the DOM has grown any further.
class BoundedParser : public XercesDOMParser {
 public:
  void startDocument() override {
    depth_ = 0;
    elementNames_.clear();
    attributeNames_.clear();
    slotLoad_.fill(0);
    XercesDOMParser::startDocument();
  }

  // Called on "<!DOCTYPE name ...", before its declarations are read.
  void doctypeDecl(const DTDElementDecl&, const XMLCh* const, const XMLCh* const, const bool, const bool) override {
    refuse(u"document type declarations are not read");
  }

  void startElement(const XMLElementDecl& decl, const unsigned int urlId, const XMLCh* const prefix,
                    const RefVectorOf<XMLAttr>& attributes, const XMLSize_t attributeCount, const bool isEmpty,
                    const bool isRoot) override {
    if (attributeCount > max_attributes) refuse(u"an element has more attributes than a work unit has");
    if (depth_ >= max_depth) refuse(u"elements are nested deeper than in a work unit");
    // Without namespaces, the full names are the names as written.
    meet(elementNames_, attributeNames_, decl.getFullName(), u"more distinct element names than a work unit has");
    for (XMLSize_t i = 0; i < attributeCount; ++i) {
      meet(attributeNames_, elementNames_, attributes.elementAt(i)->getQName(),
           u"more distinct attribute names than a work unit has");
    }
    // Every element ends through endElement, an empty one from within the DOM builder's
    // startElement.
    ++depth_;
    XercesDOMParser::startElement(decl, urlId, prefix, attributes, attributeCount, isEmpty, isRoot);
  }

  void endElement(const XMLElementDecl& decl, const unsigned int urlId, const bool isRoot,
                  const XMLCh* const prefix) override {
    --depth_;
    XercesDOMParser::endElement(decl, urlId, isRoot, prefix);
  }

 private:
  [[noreturn]] void refuse(const XMLCh* why) const { throw SAXParseException(why, *getScanner()->getLocator()); }

  // Counts a name of one kind (`names`) when it is met for the first time: among the names of
  // its kind, and in its slot of the DOM's name table unless the other kind already put it there.
  void meet(NameSet& names, const NameSet& otherKind, const XMLCh* name, const XMLCh* tooMany) {
    const std::u16string_view view(name);
    if (names.contains(view)) return;
    if (!names.insert(view)) refuse(tooMany);
    if (otherKind.contains(view)) return;
    if (++slotLoad_[XMLString::hash(name, dom_name_table_slots)] > max_names_per_slot) {
      refuse(u"more names share one slot of the name table than a work unit's names do");
    }
  }

  size_t depth_ = 0;
  NameSet elementNames_{max_element_names};
  NameSet attributeNames_{max_attribute_names};
  std::array<size_t, dom_name_table_slots> slotLoad_{};
};

struct ReleaseSerializer {
  void operator()(DOMLSSerializer* s) const { s->release(); }
};
struct ReleaseOutput {
  void operator()(DOMLSOutput* o) const { o->release(); }
};
using SerializerPtr = std::unique_ptr<DOMLSSerializer, ReleaseSerializer>;
using OutputPtr = std::unique_ptr<DOMLSOutput, ReleaseOutput>;

DOMImplementation* ls_implementation() {
  static const XMLCh ls[] = {chLatin_L, chLatin_S, chNull};
  return DOMImplementationRegistry::getDOMImplementation(ls);
}

void console(const char* text) {
  if (ShowConsoleMsg != nullptr) ShowConsoleMsg(text);
}

void console(const std::string& text) { console(text.c_str()); }

}  // namespace

std::unique_ptr<parser_holder> init_xml() {
  std::unique_ptr<parser_holder> holder;
  try {
    XMLPlatformUtils::Initialize();
    holder = std::make_unique<parser_holder>();
    holder->parser = std::make_unique<BoundedParser>();
    holder->parser->setValidationScheme(XercesDOMParser::Val_Always);
    // Work units use no namespaces, and resolving prefixes searches every open element for
    // each element read: reading nested elements would take time in the square of the depth.
    holder->parser->setDoNamespaces(false);
    // No external entity or DTD is ever read. Without a DOCTYPE none can be named; should
    // anything still ask for one, the resolver answers with empty text and the library's own
    // resolution is off.
    holder->parser->setLoadExternalDTD(false);
    holder->parser->setDisableDefaultEntityResolution(true);
    holder->entityResolver = std::make_unique<NoExternalResolver>();
    holder->parser->setXMLEntityResolver(holder->entityResolver.get());
    holder->errorHandler = std::make_unique<HandlerBase>();
    holder->parser->setErrorHandler(holder->errorHandler.get());
  } catch (const XMLException&) {
    return nullptr;
  }
  return holder;
}

std::string XMLChToString(const XMLCh* text) {
  if (text == nullptr || *text == 0) return std::string();
  TranscodeToStr utf8(text, "UTF-8");
  return std::string(reinterpret_cast<const char*>(utf8.str()), utf8.length());
}

std::string get_attribute(DOMElement* element, std::string name) {
  if (element == nullptr) return std::string();
  const XStr key(name);
  if (!element->hasAttribute(key.get())) return std::string();
  return XMLChToString(element->getAttribute(key.get()));
}

std::string get_attribute(DOMNode* node, std::string name) {
  if (node == nullptr || node->getNodeType() != DOMNode::ELEMENT_NODE) return std::string();
  return get_attribute(static_cast<DOMElement*>(node), std::move(name));
}

DOMElement* get_element(DOMElement* element, std::string tag) {
  if (element == nullptr) return nullptr;
  const XStr key(tag);
  DOMNodeList* found = element->getElementsByTagName(key.get());
  if (found == nullptr || found->getLength() == 0) return nullptr;
  return static_cast<DOMElement*>(found->item(0));
}

DOMElement* get_element(DOMNode* node, std::string tag) {
  if (node == nullptr || node->getNodeType() != DOMNode::ELEMENT_NODE) return nullptr;
  return get_element(static_cast<DOMElement*>(node), std::move(tag));
}

std::vector<DOMElement*> get_children(DOMElement* element, std::string tag) {
  std::vector<DOMElement*> children;
  if (element == nullptr) return children;
  const XStr key(tag);
  for (DOMNode* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
    if (child->getNodeType() != DOMNode::ELEMENT_NODE) continue;
    // Elements read without namespaces, or made by the document, have no local name of their
    // own: for them it is the node name.
    const XMLCh* name = child->getLocalName() != nullptr ? child->getLocalName() : child->getNodeName();
    if (tag.empty() || XMLString::equals(name, key.get())) {
      children.push_back(static_cast<DOMElement*>(child));
    }
  }
  return children;
}

std::vector<DOMElement*> get_children_by_attr(DOMElement* element, std::string attrName, std::string attrValue,
                                              std::string tagName) {
  std::vector<DOMElement*> children;
  if (element == nullptr) return children;
  const XStr tag(tagName);
  const XStr attr(attrName);
  const XStr value(attrValue);
  for (DOMNode* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
    if (child->getNodeType() != DOMNode::ELEMENT_NODE) continue;
    DOMElement* e = static_cast<DOMElement*>(child);
    if (!tagName.empty() && !XMLString::equals(e->getNodeName(), tag.get())) continue;
    if (!attrName.empty() && (!e->hasAttribute(attr.get()) || !XMLString::equals(e->getAttribute(attr.get()), value.get()))) {
      continue;
    }
    children.push_back(e);
  }
  return children;
}

DOMElement* get_child_by_attr(DOMElement* element, std::string attrName, std::string attrValue, std::string tagName) {
  const std::vector<DOMElement*> found =
      get_children_by_attr(element, std::move(attrName), std::move(attrValue), std::move(tagName));
  return found.empty() ? nullptr : found.front();
}

DOMElement* get_children_by_attr(const std::vector<DOMElement*>& list, std::string attrName, std::string value) {
  if (list.empty()) return nullptr;
  const XStr attr(attrName);
  for (DOMElement* e : list) {
    if (e == nullptr || !e->hasAttribute(attr.get())) continue;
    if (get_attribute(e, "Name") == value) return e;
  }
  return nullptr;
}

DOMElement* add_newElement(DOMDocument* document, DOMElement* parent, std::string tag) {
  if (document == nullptr || parent == nullptr) return nullptr;
  DOMElement* element = document->createElement(XStr(tag).get());
  parent->appendChild(element);
  return element;
}

DOMElement* get_or_add_element(DOMDocument* document, DOMElement* parent, std::string tag) {
  if (DOMElement* found = get_element(parent, tag)) return found;
  return add_newElement(document, parent, std::move(tag));
}

DOMElement* get_or_add_element_byAttr(DOMDocument* document, DOMElement* parent, std::string tag, std::string attrName,
                                      std::string attrValue) {
  if (DOMElement* found = get_child_by_attr(parent, attrName, attrValue, tag)) return found;
  DOMElement* element = add_newElement(document, parent, std::move(tag));
  if (element != nullptr) element->setAttribute(XStr(attrName).get(), XStr(attrValue).get());
  return element;
}

void clear_children(DOMElement* element) {
  if (element == nullptr) return;
  // Removed nodes stay owned by the document.
  while (DOMNode* child = element->getFirstChild()) element->removeChild(child);
}

void write_file(DOMDocument* document, std::string path) {
  DOMImplementation* impl = ls_implementation();
  SerializerPtr serializer(impl->createLSSerializer());
  OutputPtr output(impl->createLSOutput());
  {
    LocalFileFormatTarget target(XStr(utf8_to_multi(path)).get());
    output->setByteStream(&target);
    serializer->write(document, output.get());
    output->setByteStream(nullptr);
  }  // the target flushes and closes the file here
}

void customSerialize(DOMDocument* document, const std::string& path) {
  DOMImplementation* impl = ls_implementation();
  SerializerPtr serializer(impl->createLSSerializer());
  DOMConfiguration* config = serializer->getDomConfig();
  if (config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true)) {
    config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
  }
  LocalFileFormatTarget target(XStr(utf8_to_multi(path)).get());
  OutputPtr output(impl->createLSOutput());
  output->setByteStream(&target);
  serializeElement(document != nullptr ? document->getDocumentElement() : nullptr, serializer.get(), output.get());
  output->setByteStream(nullptr);
}

namespace {
// Re-sets every attribute of the element and its descendants in attribute-map order.
void reset_attributes(DOMElement* element) {
  DOMNamedNodeMap* attributes = element->getAttributes();
  const XMLSize_t count = attributes != nullptr ? attributes->getLength() : 0;
  std::vector<std::pair<std::u16string, std::u16string>> copies;
  copies.reserve(count);
  for (XMLSize_t i = 0; i < count; ++i) {
    DOMNode* a = attributes->item(i);
    copies.emplace_back(a->getNodeName(), a->getNodeValue() != nullptr ? a->getNodeValue() : u"");
  }
  for (const auto& c : copies) element->removeAttribute(c.first.c_str());
  for (const auto& c : copies) element->setAttribute(c.first.c_str(), c.second.c_str());
  for (DOMNode* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
    if (child->getNodeType() == DOMNode::ELEMENT_NODE) reset_attributes(static_cast<DOMElement*>(child));
  }
}
}  // namespace

void serializeElement(DOMElement* element, DOMLSSerializer* serializer, DOMLSOutput* output) {
  if (element == nullptr || serializer == nullptr || output == nullptr) return;
  // The serializer writes an element with all its descendants, so the element is written once,
  // after the attributes of the whole subtree have been re-set.
  reset_attributes(element);
  serializer->write(element, output);
}

void writeNode(DOMNode* node) {
  if (node == nullptr) return;
  if (node->getNodeType() == DOMNode::TEXT_NODE) {
    writeText(static_cast<DOMText*>(node));
  } else if (node->getNodeType() == DOMNode::ELEMENT_NODE) {
    writeElement(static_cast<DOMElement*>(node));
  }
  for (DOMNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) writeNode(child);
}

void writeElement(DOMElement* element) {
  if (element == nullptr) return;
  console("tag     :");
  console(XMLChToString(element->getTagName()));
  console("\n");
  DOMNamedNodeMap* attributes = element->getAttributes();
  const XMLSize_t count = attributes != nullptr ? attributes->getLength() : 0;
  for (XMLSize_t i = 0; i < count; ++i) {
    DOMNode* a = attributes->item(i);
    console(XMLChToString(a->getNodeName()));
    console(": ");
    console(XMLChToString(a->getNodeValue()));
    console("\n");
  }
}

void writeText(DOMText* text) {
  if (text == nullptr) return;
  const XMLCh* data = text->getData();
  std::u16string trimmed(data != nullptr ? data : u"");
  XMLString::trim(trimmed.data());
  char buffer[1024];
  qv_utility::strcpy(buffer, sizeof buffer, XMLChToString(trimmed.c_str()));
  console("content :");
  if (buffer[0] != '\0') console(buffer);
  console("\n");
}

}  // namespace xml
}  // namespace qv_utility
