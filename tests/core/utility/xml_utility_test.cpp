// The XML helpers over the Xerces-C DOM.
#include <gtest/gtest.h>
#include <unistd.h>

#include <xercesc/sax/SAXParseException.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/utility/xml_utility.h"
#include "sdk/host/reaper_api.h"
#include "tests/core/utility/crowded_names.h"

namespace fs = std::filesystem;
namespace x = qv_utility::xml;

namespace {

std::vector<std::string> g_console;
void fake_console(const char* text) { g_console.emplace_back(text); }

const char* const kWorkUnit = R"(<?xml version="1.0" encoding="utf-8"?>
<WwiseDocument Type="WorkUnit" ID="{W}">
  <AudioObjects>
    <WorkUnit Name="Default Work Unit" ID="{U}">
      <ChildrenList>
        <!-- a comment -->
        <Sound Name="Voice" ID="{S1}">
          <PropertyList>
            <Property Name="Volume" Type="Real64" Value="-3"/>
            <Property Name="Pitch" Type="int32" Value="100"/>
          </PropertyList>
          <ChildrenList><Sound Name="" ID="{S2}"/></ChildrenList>
        </Sound>
        <Sound ID="{S3}"/>
        <Sound Name="音声" ID="{S4}"/>
      </ChildrenList>
    </WorkUnit>
  </AudioObjects>
</WwiseDocument>
)";

class Xml : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/fern_xml_XXXXXX";
    dir_ = ::mkdtemp(pattern);
    holder_ = x::init_xml();
    ASSERT_NE(holder_, nullptr);
    g_console.clear();
  }
  void TearDown() override {
    holder_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  x::DOMDocument* parse(const std::string& text) {
    holder_->parser->parse(write("doc.xml", text).c_str());
    return holder_->parser->getDocument();
  }
  static std::vector<std::string> ids(const std::vector<x::DOMElement*>& list) {
    std::vector<std::string> out;
    for (auto* e : list) out.push_back(x::get_attribute(e, "ID"));
    return out;
  }
  std::string dir_;
  std::unique_ptr<x::parser_holder> holder_;
};

TEST_F(Xml, FindsDescendantsButNotTheElementItself) {
  x::DOMElement* root = parse(kWorkUnit)->getDocumentElement();
  x::DOMElement* unit = x::get_element(root, "WorkUnit");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(x::get_attribute(unit, "Name"), "Default Work Unit");
  // The first ChildrenList in document order, also when it is a grandchild.
  x::DOMElement* list = x::get_element(unit, "ChildrenList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(x::get_attribute(list->getParentNode(), "ID"), "{U}");
  x::DOMElement* inner = x::get_element(x::get_child_by_attr(list, "ID", "{S1}", "Sound"), "ChildrenList");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(x::get_element(inner, "ChildrenList"), nullptr);  // not itself
  EXPECT_EQ(x::get_attribute(x::get_element(static_cast<x::DOMNode*>(root), "*"), "Name"), "");
  EXPECT_EQ(x::get_element(static_cast<x::DOMElement*>(nullptr), "X"), nullptr);
  EXPECT_EQ(x::get_element(static_cast<x::DOMNode*>(root->getFirstChild()), "X"), nullptr);  // a text node
  EXPECT_EQ(x::get_attribute(static_cast<x::DOMElement*>(nullptr), "Name"), "");
  EXPECT_EQ(x::get_attribute(unit, "Missing"), "");
}

TEST_F(Xml, ChildrenByTagAndByAttribute) {
  x::DOMElement* root = parse(kWorkUnit)->getDocumentElement();
  x::DOMElement* list = x::get_element(root, "ChildrenList");
  EXPECT_EQ(ids(x::get_children(list, "")), (std::vector<std::string>{"{S1}", "{S3}", "{S4}"}));  // comment skipped
  EXPECT_EQ(ids(x::get_children(x::get_element(root, "PropertyList"), "Property")), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(x::get_children(x::get_element(root, "PropertyList"), "Property").size(), 2u);
  EXPECT_TRUE(x::get_children(nullptr, "").empty());
  // "Name" present and empty, at any tag; elements without the attribute are not returned.
  x::DOMElement* inner = x::get_element(x::get_child_by_attr(list, "ID", "{S1}", ""), "ChildrenList");
  EXPECT_EQ(ids(x::get_children_by_attr(inner, "Name", "", "")), (std::vector<std::string>{"{S2}"}));
  EXPECT_TRUE(x::get_children_by_attr(list, "Name", "", "").empty());
  EXPECT_EQ(ids(x::get_children_by_attr(list, "", "", "Sound")).size(), 3u);
  EXPECT_EQ(x::get_attribute(x::get_child_by_attr(list, "Name", "音声", "Sound"), "ID"), "{S4}");
  EXPECT_EQ(x::get_child_by_attr(list, "Name", "Voice", "Other"), nullptr);
  // List form: has the asked attribute, and its "Name" equals the value.
  const auto sounds = x::get_children(list, "Sound");
  EXPECT_EQ(x::get_attribute(x::get_children_by_attr(sounds, "ID", "Voice"), "ID"), "{S1}");
  EXPECT_EQ(x::get_attribute(x::get_children_by_attr(sounds, "ID", ""), "ID"), "{S3}");  // no Name reads as ""
  EXPECT_EQ(x::get_children_by_attr(sounds, "Type", "Voice"), nullptr);
  EXPECT_EQ(x::get_children_by_attr(std::vector<x::DOMElement*>{}, "ID", "Voice"), nullptr);
}

TEST_F(Xml, GetOrAddFindsBeforeAdding) {
  x::DOMDocument* doc = parse(kWorkUnit);
  x::DOMElement* unit = x::get_element(doc->getDocumentElement(), "WorkUnit");
  x::DOMElement* found = x::get_or_add_element(doc, unit, "PropertyList");  // deep below the unit
  EXPECT_EQ(found, x::get_element(unit, "PropertyList"));
  x::DOMElement* added = x::get_or_add_element(doc, unit, "ObjectLists");
  EXPECT_EQ(added->getParentNode(), unit);
  EXPECT_EQ(unit->getLastChild(), added);
  x::DOMElement* first = x::get_or_add_element_byAttr(doc, added, "Property", "Name", "Volume");
  x::DOMElement* second = x::get_or_add_element_byAttr(doc, added, "Property", "Name", "Volume");
  EXPECT_EQ(first, second);
  EXPECT_EQ(x::get_children_by_attr(added, "", "", "Property").size(), 1u);
  EXPECT_EQ(x::get_attribute(first, "Name"), "Volume");
  EXPECT_EQ(x::add_newElement(doc, nullptr, "X"), nullptr);
  x::clear_children(unit);
  EXPECT_EQ(unit->getFirstChild(), nullptr);
}

TEST_F(Xml, MalformedTextThrowsFromTheParse) {
  EXPECT_THROW(parse("<a><b></a>"), xercesc::SAXParseException);
}

// Elements nested `depth` (at least 2) deep, the innermost one empty; the outermost first holds `before`
// empty elements, which end as they start and so count for no depth.
std::string nested(size_t depth, size_t before = 0) {
  std::string text = "<a>";
  for (size_t i = 0; i < before; ++i) text += "<e/>";
  for (size_t i = 2; i < depth; ++i) text += "<a>";
  text += "<a/>";
  for (size_t i = 1; i < depth; ++i) text += "</a>";
  return text;
}

// One element with `count` attributes.
std::string attributes(size_t count) {
  std::string text = "<a";
  for (size_t i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"\"";
  return text + "/>";
}

// A root `<r>` and `<e1/>` to `<eN/>`: `elements` (at least 2) distinct element names in all;
// then `attributes` distinct attribute names, a0 onwards, on elements named e1, at most a
// hundred to an element.
std::string names(size_t elements, size_t attributes) {
  std::string text = "<r>";
  for (size_t i = 1; i < elements; ++i) text += "<e" + std::to_string(i) + "/>";
  for (size_t i = 0; i < attributes; i += 100) {
    text += "<e1";
    for (size_t j = i; j < std::min(attributes, i + 100); ++j) text += " a" + std::to_string(j) + "=\"1\"";
    text += "/>";
  }
  return text + "</r>";
}

// Ten entities per level, seven levels: 120 million characters from a few hundred bytes.
std::string entity_bomb() {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY e0 \"0123456789ab\">\n";
  for (int level = 1; level <= 7; ++level) {
    text += "<!ENTITY e" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) text += "&e" + std::to_string(level - 1) + ";";
    text += "\">\n";
  }
  return text + "]>\n<r>&e7;</r>";
}

TEST_F(Xml, DocumentsBeyondWhatAWorkUnitHoldsAreRefusedAtOnce) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"a DOCTYPE whose entities expand without end", entity_bomb()},
      {"a DOCTYPE naming an external DTD and a local file",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"" + write("ext.dtd", "<!ATTLIST r b CDATA \"DEFAULTED\">") +
           "\" [\n<!ENTITY s SYSTEM \"" + write("secret.txt", "SECRET") + "\">\n]>\n<r a=\"1\">&s;</r>"},
      {"nested one deeper than the bound", nested(x::max_depth + 1, 2000)},
      {"nested 100,000 deep", nested(100000)},
      {"one attribute more than the bound", attributes(x::max_attributes + 1)},
      {"50,000 attributes on one element", attributes(50000)},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(parse(c.text), xercesc::SAXParseException) << c.name;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0) << c.name;
  }
  // Up to the bounds is read, and the parser reads on after a refusal.
  EXPECT_NE(parse(nested(x::max_depth, 2000))->getDocumentElement(), nullptr);
  EXPECT_EQ(parse(attributes(x::max_attributes))->getDocumentElement()->getAttributes()->getLength(),
            x::max_attributes);
  x::DOMElement* root = parse(kWorkUnit)->getDocumentElement();
  EXPECT_EQ(x::get_attribute(x::get_element(root, "Property"), "Value"), "-3");
}

TEST_F(Xml, DocumentsOfMoreDistinctNamesThanTheBoundsAreRefused) {
  EXPECT_THROW(parse(names(x::max_element_names + 1, 0)), xercesc::SAXParseException);
  EXPECT_THROW(parse(names(2, x::max_attribute_names + 1)), xercesc::SAXParseException);
  // Element and attribute names are counted apart, and anew for each document: a document at
  // both bounds reads, and reads again.
  for (int round = 0; round < 2; ++round) {
    x::DOMElement* root = parse(names(x::max_element_names, x::max_attribute_names))->getDocumentElement();
    const auto children = x::get_children(root, "");
    ASSERT_EQ(children.size(), x::max_element_names - 1 + (x::max_attribute_names + 99) / 100);
    EXPECT_EQ(x::XMLChToString(children[x::max_element_names - 2]->getNodeName()),
              "e" + std::to_string(x::max_element_names - 1));
    EXPECT_EQ(x::get_attribute(children.back(), "a" + std::to_string(x::max_attribute_names - 1)), "1");
  }
}

// A root <r> holding one empty element of each of `elements`, with each of `attributes` as an
// attribute of the root.
std::string root_with(const std::vector<std::string>& elements, const std::vector<std::string>& attributes) {
  std::string text = "<r";
  for (const auto& a : attributes) text += " " + a + "=\"1\"";
  text += ">";
  for (const auto& e : elements) text += "<" + e + "/>";
  return text + "</r>";
}

// Element and attribute names share the DOM's name table, so they load its slots together; a
// name used for both is pooled once, and counted once.
TEST_F(Xml, NamesChosenToCrowdOneSlotOfTheDomNameTableAreRefused) {
  const size_t slot = (fern_test::dom_name_slot("r") + 1) % x::dom_name_table_slots;  // not the root's
  const auto crowd = fern_test::names_in_slot(slot, x::max_names_per_slot + 1, "n");
  const auto first = [&](size_t n) { return std::vector<std::string>(crowd.begin(), crowd.begin() + n); };
  const std::vector<std::string> none;
  const std::vector<std::string> halfAndOne(crowd.begin() + x::max_names_per_slot / 2, crowd.end());
  const struct {
    const char* name;
    std::string text;
  } refused[] = {
      {"element names one past the bound", root_with(crowd, none)},
      {"attribute names one past the bound", root_with(none, crowd)},
      {"element and attribute names one past the bound together", root_with(first(x::max_names_per_slot / 2), halfAndOne)},
  };
  for (const auto& c : refused) EXPECT_THROW(parse(c.text), xercesc::SAXParseException) << c.name;
  // At the bound, with every name used for elements and attributes alike, the document reads,
  // and reads again.
  const auto full = first(x::max_names_per_slot);
  for (int round = 0; round < 2; ++round) {
    x::DOMElement* root = parse(root_with(full, full))->getDocumentElement();
    EXPECT_EQ(x::get_children(root, "").size(), x::max_names_per_slot);
    EXPECT_EQ(x::get_attribute(root, full.back()), "1");
  }
}

// Values are not names: any number of different ones reads, among names used over and over.
TEST_F(Xml, DifferentValuesUnderFewNamesAllRead) {
  std::string text = "<PropertyList>";
  for (int i = 0; i < 100000; ++i) {
    const std::string n = std::to_string(i);
    text += "<Property Name=\"P" + n + "\" Type=\"Real64\" Value=\"" + n + "\"/>";
  }
  text += "</PropertyList>";
  const auto properties = x::get_children(parse(text)->getDocumentElement(), "Property");
  ASSERT_EQ(properties.size(), 100000u);
  for (size_t i : {size_t{0}, size_t{4097}, size_t{99999}}) {
    EXPECT_EQ(x::get_attribute(properties[i], "Name"), "P" + std::to_string(i));
    EXPECT_EQ(x::get_attribute(properties[i], "Value"), std::to_string(i));
  }
}

TEST_F(Xml, ConsoleDumpPrintsTagsAttributesAndTrimmedText) {
  ShowConsoleMsg = &fake_console;
  x::DOMDocument* doc = parse("<A x=\"1\" y=\"2\">\n  <B>  hi  </B><!-- c --></A>");
  x::writeNode(doc);
  ShowConsoleMsg = nullptr;
  EXPECT_EQ(g_console, (std::vector<std::string>{"tag     :", "A", "\n", "x", ": ", "1", "\n", "y", ": ", "2", "\n",
                                                 "content :", "\n", "tag     :", "B", "\n", "content :", "hi", "\n"}));
  g_console.clear();
  x::writeNode(doc);  // not bound: prints nothing, does not crash
  EXPECT_TRUE(g_console.empty());
}

TEST_F(Xml, ConsoleTextIsCutAt1023Bytes) {
  ShowConsoleMsg = &fake_console;
  x::DOMDocument* doc = parse("<A>" + std::string(2000, 'z') + "</A>");
  x::writeText(static_cast<x::DOMText*>(doc->getDocumentElement()->getFirstChild()));
  ShowConsoleMsg = nullptr;
  ASSERT_EQ(g_console.size(), 3u);
  EXPECT_EQ(g_console[1], std::string(1023, 'z'));
}

TEST_F(Xml, WritersProduceTheDocumentOnce) {
  x::DOMDocument* doc = parse(kWorkUnit);
  const std::string plain = dir_ + "/plain.wwu";
  const std::string pretty = dir_ + "/pretty.wwu";
  x::write_file(doc, plain);
  x::customSerialize(doc, pretty);
  for (const std::string& path : {plain, pretty}) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t count = 0;
    for (size_t at = text.find("{S2}"); at != std::string::npos; at = text.find("{S2}", at + 1)) ++count;
    EXPECT_EQ(count, 1u) << path;
    auto reread = x::init_xml();
    reread->parser->parse(path.c_str());
    x::DOMElement* root = reread->parser->getDocument()->getDocumentElement();
    EXPECT_EQ(x::get_attribute(x::get_element(root, "Property"), "Value"), "-3") << path;
    EXPECT_EQ(x::get_attribute(x::get_child_by_attr(x::get_element(root, "ChildrenList"), "ID", "{S4}", "Sound"), "Name"),
              "音声")
        << path;
  }
}

}  // namespace
