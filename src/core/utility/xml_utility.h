#pragma once
// qv_utility::xml: a thin layer over the Xerces-C DOM: a configured parser, look-ups by
// name, element adding, writing a document to a file and printing a tree to the host console.
// Texts cross the layer as UTF-8 byte strings. Element pointers are borrowed from the document,
// which the parser owns: they die with the parser_holder.
#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace qv_utility {
namespace xml {

using xercesc::DOMDocument;
using xercesc::DOMElement;
using xercesc::DOMLSOutput;
using xercesc::DOMLSSerializer;
using xercesc::DOMNode;
using xercesc::DOMText;

// Bounds of what the parser reads; a document beyond them is refused (see init_xml).
// Depth: a work unit nests three elements above its work units, then two per level of its
// object hierarchy (the object and its ChildrenList) and about eight inside an object's state
// information (StateInfo, CustomStateList, CustomState, CustomState, PropertyList, Property,
// ValueList, Value). 1000 leaves room for some 490 levels of objects, where real projects have
// a few dozen, and keeps every walk over a parsed tree far from the stack's limits.
inline constexpr size_t max_depth = 1000;
// Attributes per element: work-unit elements carry a handful (Name, ID, ShortID, Type, Value,
// WorkUnitID, PersistMode, SchemaVersion, ...), never more than a dozen or so. 256 is ample
// and bounds the DOM's one-by-one attribute search to a small constant per attribute.
inline constexpr size_t max_attributes = 256;
// Distinct names in one document, element names and attribute names counted apart: a work unit
// draws both from Wwise's fixed vocabulary (ActorMixer, ChildrenList, PropertyList, Property,
// ...; Name, ID, ShortID, Type, Value, ...), well under 200 of each. The DOM keeps every name in
// a pool that grows slower to search with each new name, so a document of ever new names takes
// time in the square of its size. 4096 is ample and keeps that pool small. Values (a Name="..."
// or a Value="...") are not names and are not bounded.
inline constexpr size_t max_element_names = 4096;
inline constexpr size_t max_attribute_names = 4096;
// Names in one slot of the DOM's name table. The DOM document pools element and attribute names
// together in one table of dom_name_table_slots slots that never grows (a name's slot is
// XMLString::hash(name, dom_name_table_slots)), and every element and attribute read walks the
// list of its name's slot. Names spread as the hash puts them fill a slot with a few dozen even
// at the distinct-name bounds (about 36 for e1...e4095 with a0...a4095, under 60 for 8192 random
// names; a real work unit's few hundred names put fewer than 10 in a slot), while names chosen
// to share one slot would make every element walk thousands. 128 refuses only chosen names. A
// name used for elements and attributes alike is pooled, and counted, once.
inline constexpr size_t dom_name_table_slots = 257;
inline constexpr size_t max_names_per_slot = 128;

struct parser_holder {
  // Destroyed in reverse order: resolver and error handler before the parser that uses them.
  std::unique_ptr<xercesc::XercesDOMParser> parser;
  std::unique_ptr<xercesc::ErrorHandler> errorHandler;
  // Answers every external entity, DTD or schema with empty text: a document can never make
  // the parser read a local file or reach the network.
  std::unique_ptr<xercesc::XMLEntityResolver> entityResolver;
};

// A parser with validation "always", namespaces off, warnings and validation errors ignored and
// fatal errors thrown as SAXParseException; null when the library fails to set up. It refuses,
// with a SAXParseException out of parse() as for text that is not well-formed, a document with
// a DOCTYPE, nested deeper than max_depth, with an element of more than max_attributes
// attributes, or using more than max_element_names distinct element names or more than
// max_attribute_names distinct attribute names, or more than max_names_per_slot names in one
// slot of the DOM's name table, so that reading stays linear in the size of the text.
std::unique_ptr<parser_holder> init_xml();

std::string XMLChToString(const XMLCh* text);

std::string get_attribute(DOMElement* element, std::string name);
std::string get_attribute(DOMNode* node, std::string name);

// First descendant (not the element itself) with that tag name, in document order.
DOMElement* get_element(DOMElement* element, std::string tag);
DOMElement* get_element(DOMNode* node, std::string tag);

// Direct child elements; an empty tag takes all, else those whose local name (the node name
// for an element without one) is `tag`.
std::vector<DOMElement*> get_children(DOMElement* element, std::string tag);
// Direct child elements whose node name is tagName (when given) and whose attribute attrName
// (when given) equals attrValue.
std::vector<DOMElement*> get_children_by_attr(DOMElement* element, std::string attrName, std::string attrValue,
                                              std::string tagName);
DOMElement* get_child_by_attr(DOMElement* element, std::string attrName, std::string attrValue, std::string tagName);
// First element of the list that has attribute attrName and whose "Name" attribute is `value`.
DOMElement* get_children_by_attr(const std::vector<DOMElement*>& list, std::string attrName, std::string value);

// Adding helpers; with a null document or parent they add nothing and return null.
DOMElement* add_newElement(DOMDocument* document, DOMElement* parent, std::string tag);
DOMElement* get_or_add_element(DOMDocument* document, DOMElement* parent, std::string tag);
DOMElement* get_or_add_element_byAttr(DOMDocument* document, DOMElement* parent, std::string tag, std::string attrName,
                                      std::string attrValue);
void clear_children(DOMElement* element);

// Writes the whole document to the file with the serializer's defaults.
void write_file(DOMDocument* document, std::string path);
// Writes the document element, pretty-printed, to the file.
void customSerialize(DOMDocument* document, const std::string& path);
void serializeElement(DOMElement* element, DOMLSSerializer* serializer, DOMLSOutput* output);

// Print through the host's ShowConsoleMsg (nothing when it is not bound).
void writeNode(DOMNode* node);
void writeElement(DOMElement* element);
void writeText(DOMText* text);

}  // namespace xml
}  // namespace qv_utility
