#pragma once
// Where the art gets the shapes of letters from: the window's fonts, or
// nothing (then the art leaves its texts out).
#include <string_view>

#include "window/Pixmap.h"

namespace window {

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // The text on one line, white, its alpha the glyph coverage; about
    // pixelHeight pixels high. Empty when it cannot be drawn.
    virtual Pixmap RenderText(std::string_view utf8, int pixelHeight, bool bold) const = 0;
};

}  // namespace window
