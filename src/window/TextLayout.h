#pragma once
// Lines of styled text: breaks runs into lines at spaces and newlines (a
// word wider than the whole line breaks between its characters, which also
// wraps texts without spaces), measuring with the window's fonts.
//
// Sizes and positions are pixels; x runs from a line's left edge.
#include <string>
#include <vector>

#include "engine/Text.h"

namespace window {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual int Width(std::string_view utf8, int pixelSize, bool bold, bool italic) const = 0;
    virtual int LineHeight(int pixelSize, bool bold, bool italic) const = 0;
};

struct TextPiece {
    size_t run = 0;  // index into the runs laid out
    std::string text;
    float x = 0;
    float width = 0;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
    float height = 0;
};

struct TextBlock {
    std::vector<TextLine> lines;
    float width = 0;   // the widest line
    float height = 0;  // all lines
};

class TextLayout {
public:
    // Runs carry their pixel sizes; wrapWidth <= 0 keeps every line whole.
    static TextBlock Lay(const std::vector<engine::TextRun>& runs, float wrapWidth, float lineSpacing,
                         const TextMetrics& metrics);
};

}  // namespace window
