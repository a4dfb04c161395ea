#pragma once
// A small XML reader for the shipped string table: elements, attributes in
// either kind of quotes, text, character-data sections; declarations and
// comments are skipped. Entities are not decoded, and a closing tag is not
// compared with the element it closes. Any text gives a tree; nothing in it
// can make the reader fail.
#include <string_view>

#include "data/XMLNode.h"

namespace game {

class XMLParser {
public:
    static constexpr char LT = '<';
    static constexpr char GT = '>';
    static constexpr char SLASH = '/';
    static constexpr char SPACE = ' ';
    static constexpr char DASH = '-';
    static constexpr char EQUALS = '=';
    static constexpr char EXCLAMATION = '!';
    static constexpr char QMARK = '?';
    static constexpr char QUOTE = '"';
    static constexpr char QUOTE2 = '\'';
    static constexpr char SQR = ']';

    // The document's root node: it has no name, its lists hold the top-level
    // elements and its "_text" the text outside them.
    static XMLNode Parse(std::string_view content);
};

}  // namespace game
