#pragma once
// qv_utility::xml: a thin layer over the Xerces-C DOM: a configured parser, look-ups by
// name, element adding, writing a document to a file and printing a tree to the host console.
// Texts cross the layer as UTF-8 byte strings. Element pointers are borrowed from the document,
// which the parser owns: they die with the parser_holder.
#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>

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

struct parser_holder {
  // Destroyed in reverse order: resolver and error handler before the parser that uses them.
  std::unique_ptr<xercesc::XercesDOMParser> parser;
  std::unique_ptr<xercesc::ErrorHandler> errorHandler;
  // Answers every external entity, DTD or schema with empty text: a document can never make
  // the parser read a local file or reach the network.
  std::unique_ptr<xercesc::XMLEntityResolver> entityResolver;
};

// A parser with validation "always", namespaces on, warnings and validation errors ignored and
// fatal errors thrown as SAXParseException; null when the library fails to set up.
std::unique_ptr<parser_holder> init_xml();

std::string XMLChToString(const XMLCh* text);

std::string get_attribute(DOMElement* element, std::string name);
std::string get_attribute(DOMNode* node, std::string name);

// First descendant (not the element itself) with that tag name, in document order.
DOMElement* get_element(DOMElement* element, std::string tag);
DOMElement* get_element(DOMNode* node, std::string tag);

// Direct child elements; an empty tag takes all, else those whose local name is `tag`.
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
