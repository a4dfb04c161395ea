/*
 * Checks the XML reader by turning its result back into a compact text and comparing that with an
 * expected one. A node maps keys to values: attributes under "@name", the element's name and text
 * under "_name" and "_text", and children as a list under their element name. Parse runs over a
 * table of documents, including broken ones, and Dump makes each tree readable in a failure. The
 * later cases cover path lookups, where keys and list indexes alternate, and the node list itself.
 */
#include "data/XMLParser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>

namespace {

using game::XMLNode;
using game::XMLNodeList;
using game::XMLParser;

// A node as "{key=value ...}" in key order; texts quoted, an empty "_text" left out.
std::string Dump(const XMLNode& node) {
    std::string out = "{";
    // Key order puts "@" before "_" and both before lower-case letters, so attributes come first
    // and children last in the expected trees.
    for (const auto& [key, value] : node.values) {
        std::string shown;
        if (const auto* text = std::get_if<std::string>(&value)) {
            // An element without text and one with an empty text therefore look the same in a
            // dump; a case that has to tell them apart must read "_text" itself.
            if (key == "_text" && text->empty()) continue;
            shown = "\"" + *text + "\"";
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            shown = *flag ? "true" : "false";
        } else {
            shown = "[";
            // A length above 1 means something already follows the opening bracket, so the comma
            // goes between children and not before the first.
            for (const XMLNode& child : std::get<XMLNodeList>(value).nodes)
                shown += (shown.size() > 1 ? "," : "") + Dump(child);
            shown += "]";
        }
        out += (out.size() > 1 ? " " : "") + key + "=" + shown;
    }
    return out + "}";
}

struct DocCase {
    const char* what;
    const char* document;
    const char* tree;
};

// Some results are easy to take for mistakes. A valueless attribute becomes the flag true on a
// self-closed element but an empty text on an open one. A document that breaks off keeps the
// elements opened so far and loses the unfinished attribute or text: "<a><b>t" leaves b without
// its "t".
const DocCase kDocuments[] = {
    {"attributes in both quotes and text", R"(<a x="1" y='2'>t</a>)",
     R"({a=[{@x="1" @y="2" _name="a" _text="t"}]})"},
    {"self-closed after a space", "<b /><c>x</c>", R"({b=[{_name="b"}] c=[{_name="c" _text="x"}]})"},
    {"self-closed without a space", "<b/><c>x</c>", R"({b=[{_name="b"}] c=[{_name="c" _text="x"}]})"},
    {"self-closed with an attribute", R"(<b k="v"/><c/>)", R"({b=[{@k="v" _name="b"}] c=[{_name="c"}]})"},
    {"valueless attribute of a self-closed element", "<a flag/>", R"({a=[{@flag=true _name="a"}]})"},
    {"valueless attribute of an open element", "<a flag>t</a>", R"({a=[{@flag="" _name="a" _text="t"}]})"},
    {"closing tag with nothing open", "</x><a>t</a></a></a><b/>",
     R"({a=[{_name="a" _text="t"}] b=[{_name="b"}]})"},
    {"declaration and comment skipped", R"(<?xml version="1.0"?><!-- <a>no</a> --><a>t</a>)",
     R"({a=[{_name="a" _text="t"}]})"},
    {"character data kept as written", "<a><![CDATA[<b>&amp;]]></a>", R"({a=[{_name="a" _text="<b>&amp;"}]})"},
    {"text around a child stays with its parent", "<a>x<b>y</b>z</a>",
     R"({a=[{_name="a" _text="xz" b=[{_name="b" _text="y"}]}]})"},
    {"siblings in document order", "<r><i>1</i><i>2</i></r>",
     R"({r=[{_name="r" i=[{_name="i" _text="1"},{_name="i" _text="2"}]}]})"},
    {"closing names are not compared", "<a><b>t</x></y><c/>",
     R"({a=[{_name="a" b=[{_name="b" _text="t"}]}] c=[{_name="c"}]})"},
    {"text outside elements goes to the root", "hi<a/>", R"({_text="hi" a=[{_name="a"}]})"},
    {"truncated in a quote", R"(<a x="1)", R"({a=[{_name="a"}]})"},
    {"truncated inside elements", "<a><b>t", R"({a=[{_name="a" b=[{_name="b"}]}]})"},
    {"empty document", "", "{}"},
};

// GoogleTest finds this function through the argument's type, so it must stay in the namespace of
// DocCase. Without it a failing case would be shown as raw bytes instead of its description.
void PrintTo(const DocCase& c, std::ostream* os) { *os << c.what; }

class XMLDocument : public ::testing::TestWithParam<DocCase> {};

TEST_P(XMLDocument, ReadsAsTree) {
    const DocCase& c = GetParam();
    EXPECT_EQ(Dump(XMLParser::Parse(c.document)), c.tree) << c.what << ": " << c.document;
}

INSTANTIATE_TEST_SUITE_P(Documents, XMLDocument, ::testing::ValuesIn(kDocuments));

TEST(XMLNodePath, WalksKeysAndIndexes) {
    // The path "a>0>b>1>_text" takes the list of a elements, its first node, that node's b list,
    // the second b and its text, "w". Indexes count from 0, and the blanks around "t" are trimmed.
    const XMLNode root = XMLParser::Parse(R"(<a k="v">  t  <b>u</b><b>w</b></a>)");
    EXPECT_EQ(root.GetValue("a>0>_text"), "t");
    EXPECT_EQ(root.GetValue("a>0>@k"), "v");
    EXPECT_EQ(root.GetValue("a>0>b>1>_text"), "w");
    // A text answers at once, whatever parts remain.
    EXPECT_EQ(root.GetValue("a>0>_text>9>x"), "t");

    // An index past the end, a negative one and one that is no number all give an empty result
    // instead of an exception.
    EXPECT_EQ(root.GetValue("a>5>_text"), std::nullopt);
    EXPECT_EQ(root.GetValue("a>-1>_text"), std::nullopt);
    EXPECT_EQ(root.GetValue("a>x>_text"), std::nullopt);
    EXPECT_EQ(root.GetValue("a>0>missing"), std::nullopt);
    EXPECT_EQ(root.GetValue("a"), std::nullopt);  // a list, not a text
    EXPECT_EQ(root.GetValue(""), std::nullopt);

    ASSERT_NE(root.GetNodeList("a>0>b"), nullptr);
    EXPECT_EQ(root.GetNodeList("a>0>b")->Count(), 2);
    EXPECT_EQ(root.GetNodeList("a>0"), nullptr);  // a node
    ASSERT_NE(root.GetNode("a>0>b>0"), nullptr);
    EXPECT_EQ(root.GetNode("a>0>b>0")->GetValue("_name"), "b");
    EXPECT_EQ(root.GetNode("a>0>b"), nullptr);  // a list
    EXPECT_EQ(root.GetNode("a>0>b>2"), nullptr);
}

TEST(XMLNodeListTest, PushAndPopAtTheEnd) {
    XMLNodeList list;
    EXPECT_EQ(list.Pop(), std::nullopt);
    XMLNode first, second;
    // The values are made as std::string because a bare literal is a pointer, which some standard
    // libraries would turn into the variant's bool.
    first.values["_name"] = std::string("first");
    second.values["_name"] = std::string("second");
    // Push answers with the new count, so the first call gives 1.
    EXPECT_EQ(list.Push(first), 1);
    EXPECT_EQ(list.Push(second), 2);
    const auto popped = list.Pop();
    ASSERT_TRUE(popped.has_value());
    EXPECT_EQ(popped->GetValue("_name"), "second");
    EXPECT_EQ(list.Count(), 1);
}

}  // namespace
