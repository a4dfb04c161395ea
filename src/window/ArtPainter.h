#pragma once
// Paints a sprite's art (SpriteArt) into a pixmap of a given pixel size.
//
// The art is laid out in a box of -1..1 on the sprite's short side, y up,
// centred; tiles stretch to the whole sprite, so a stretched panel keeps its
// corners. Edges are anti-aliased from signed distances, so the same art
// looks clean at every size: the window paints each size it draws once and
// keeps the texture.
#include "window/GlyphSource.h"
#include "window/Pixmap.h"
#include "window/SpriteArt.h"

namespace window {

class ArtPainter {
public:
    // Texts are left out when glyphs is null.
    static Pixmap Paint(const ArtStyle& style, int width, int height, const GlyphSource* glyphs = nullptr);
};

}  // namespace window
