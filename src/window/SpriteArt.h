#pragma once
// What a sprite looks like, chosen by its name. No art ships with the game,
// so every sprite is drawn from a short description: a shape, its colours,
// marks on top and an optional text (hit points, numbers, a label).
//
// Names are read as tokens separated by '_': a head ("Chip", "HBomb",
// "Crunky", "DigBomb2"), then an optional colour name ("Red" .. "Purple"),
// hit points ("HP2", "lv2") or a number ("3"). The table in SpriteArt.cpp
// maps heads to art:
//   - the six colours each have their own colour AND shape (Red circle,
//     Orange hexagon, Yellow star, Green rounded square, Blue diamond,
//     Purple triangle), so colour-blind players tell them apart too;
//   - specials keep their colour's shape and add a mark: line bombs stripes
//     in their direction, cross bombs a plus, diagonal bombs slanted stripes,
//     simple bombs a dark core in a ring, rainbow pieces six coloured wedges,
//     candies a wrapped sweet; "...Make" variants add a halo;
//   - obstacles and cell layers are tiles or figures with their hit points
//     in a corner badge;
//   - combination effects ("...MixEffect") are bursts with a short label;
//   - every other name is a rounded tile in a colour of its own (from the
//     name) with a short label made from the name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace window {

enum class ArtCategory { Piece, Special, Obstacle, Cell, Effect, Unknown };

enum class ArtShape {
    Circle, Hexagon, Star, RoundedSquare, Diamond, Triangle,  // the six piece shapes
    Tile,     // fills the whole sprite, rounded corners (cells, blocks, fallbacks)
    Bar,      // a thin upright bar along the middle (walls)
    Arrow,    // points down
    Bell, Cone, Bottle, Carton, Pocket, Figure, Bird, Blob, Burst, Candy, Cookie, Crystal
};

enum class ArtMark {
    StripesH, StripesV, Cross, DiagonalR, DiagonalL,  // line directions
    Bomb, Rainbow, Halo, Swirl, Ring,
    Dots, Cracks, Bars, Grid, Rails, Bubbles, Stitches, Band,
    Eyes, Beak, Sparkle, Gem, Icon
};

struct ArtStyle {
    ArtCategory category = ArtCategory::Unknown;
    ArtShape shape = ArtShape::Tile;
    engine::Color fill = engine::Color::White();
    engine::Color accent = engine::Color::Black();  // outlines, stripes, marks
    std::vector<ArtMark> marks;
    // Drawn in the middle (large) or, with textInCorner, in a badge at the lower right.
    std::string text;
    bool textInCorner = false;
    float size = 0.82f;   // the shape's radius in the -1..1 box (tiles ignore it)
    float opacity = 1;    // of the whole sprite (translucent layers)
    // The small piece shown by the Icon mark (candy factories).
    ArtShape iconShape = ArtShape::Circle;
    engine::Color iconColor = engine::Color::White();
};

class SpriteArt {
public:
    static ArtStyle For(std::string_view spriteName);

    // Colour id 0..5 (Red .. Purple); out of range gives grey and a circle.
    static engine::Color PieceColor(int colour);
    static ArtShape PieceShape(int colour);
    // "Red" .. "Purple" to 0..5, -1 for anything else.
    static int ColourIndex(std::string_view name);
    // The label of a name without art of its own: its capitals and digits
    // (up to four), else its first four characters.
    static std::string ShortLabel(std::string_view name);
};

}  // namespace window
