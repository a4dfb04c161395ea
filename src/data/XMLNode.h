#pragma once
// One element of a document read by XMLParser, as a map from text to value:
//   "_text"        the element's text content (a text)
//   "_name"        the element name (absent on the document root)
//   "@" + name     an attribute value (a text, or true for a valueless
//                  attribute of a self-closed element)
//   child name     an XMLNodeList of the child elements of that name
// Paths name a value from a node: parts split at '>' alternate between a key
// and a decimal index into the list found there ("table>0>StrIndex").
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "data/XMLNodeList.h"

namespace game {

class XMLNode {
public:
    using Value = std::variant<std::string, bool, XMLNodeList>;
    // What a path names: nothing, a node, a list, a text or a flag.
    using Object = std::variant<std::monostate, const XMLNode*, const XMLNodeList*, const std::string*, bool>;

    std::map<std::string, Value, std::less<>> values;

    // Walks the path: a key that gives a list takes the next part as an index
    // into it; a key that gives anything else (a text, a flag, nothing) is the
    // answer at once, whatever parts remain. When the parts run out the answer
    // is the list (after a key) or the node (after an index). An index that is
    // not a number or lies outside the list answers nothing.
    Object GetObject(std::string_view path) const;
    // The answer when it is of the kind asked for; none otherwise.
    const XMLNode* GetNode(std::string_view path) const;
    const XMLNodeList* GetNodeList(std::string_view path) const;
    // A text answer without white space at either end.
    std::optional<std::string> GetValue(std::string_view path) const;

    const Value* Find(std::string_view key) const;
    // The value under the key as a list, made (in place of anything else) when missing.
    XMLNodeList& ListAt(const std::string& key);
    // Adds to "_text" (which becomes a text when it held anything else).
    void AppendText(std::string_view text);
};

}  // namespace game
