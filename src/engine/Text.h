#pragma once
// A UI text: string, font by name, size, colour, spacing, alignment.
//
// With supportRichText the string may carry <b>, <i>, <size=N> and
// <color=#RRGGBB[AA]|name> tags; Runs() splits it into styled runs for the
// window to draw (anything that is not a well-formed known tag stays literal
// text, as does every tag when rich text is off). Best fit asks the window to
// shrink the size between resizeTextMinSize and resizeTextMaxSize until the
// text fits.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Canvas.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextRun {
    std::string text;
    Color color = Color::White();
    bool bold = false;
    bool italic = false;
    int size = 14;
    bool operator==(const TextRun&) const = default;
};

class Text : public Graphic {
public:
    std::string text;
    std::string font;  // empty: the window's default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    // The text in styled runs, starting from this component's colour, size and style.
    std::vector<TextRun> Runs() const;
    // The text as shown, without markup.
    std::string PlainText() const;

    static std::vector<TextRun> ParseRichText(std::string_view source, const TextRun& base);
};

}  // namespace engine
