/*
 * Paints a sprite from a style description by evaluating signed distances per pixel: negative
 * inside a shape, zero on its edge, positive outside. ArtPainter::Paint sets up a centred
 * coordinate box with y pointing up, PaintShape fills the body and applies the marks, PaintText
 * draws the label on top, and opacity is applied last. Three scales are in play: pixels, box units
 * where half the shorter side is 1, and unit-box units where the shape's radius is 1. Distances
 * must be compared with a pixel size in the same scale, or edges turn blurred or jagged.
 */
#include "window/ArtPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "window/Sdf.h"

namespace window {
namespace {

using engine::Color;
using engine::Vector2;
using S = ArtShape;
using M = ArtMark;

constexpr Color kInk{0.10f, 0.08f, 0.12f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Where a pixel lies in the art's box.
struct Box {
    int w = 1, h = 1;
    float s = 1;             // pixels per box unit
    float halfX = 1, halfY = 1;
    Vector2 At(int x, int y) const {
        // Samples the pixel's centre, and flips y because rows count downwards. In a 100 by 50
        // image s is 25, so pixel (0, 0) lies at (-1.98, 0.98).
        return {(static_cast<float>(x) + 0.5f - static_cast<float>(w) * 0.5f) / s,
                (static_cast<float>(h) * 0.5f - (static_cast<float>(y) + 0.5f)) / s};
    }
    float Pixel() const { return 1 / s; }
};

// Antialiases across one pixel: full cover half a pixel inside the edge, one half on the edge,
// none half a pixel outside. Both arguments must use the same unit.
float Coverage(float dist, float pixel) { return engine::Clamp01(0.5f - dist / pixel); }

Color Mix(Color a, Color b, float t) {
    t = engine::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Towards white for amount > 0, towards black below.
Color Shade(Color c, float amount) {
    // The target takes c's own alpha, so shading changes the colour and not the transparency.
    return amount >= 0 ? Mix(c, {1, 1, 1, c.a}, amount) : Mix(c, {0, 0, 0, c.a}, -amount);
}

// The point seen from a shape turned by deg degrees about c.
Vector2 Turn(Vector2 p, Vector2 c, float deg) {
    // The point is rotated the opposite way, which has the same effect as turning the shape. The
    // result is relative to c, so callers pass it to a shape centred on the origin. With 90
    // degrees about the origin, (0, 1) becomes (1, 0).
    float a = -deg * engine::kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    Vector2 d = p - c;
    return {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
}

// ---------------------------------------------------------------- shapes (unit box: radius 1)

float Burst(Vector2 q) {
    float angle = std::atan2(q.y, q.x);
    // Eight points: the radius swings between 1.00 at the tips and 0.56 in the notches.
    float radius = 0.78f + 0.22f * std::cos(8 * angle);
    // The gap along the ray overstates the distance to the slanted sides, so it is scaled down to
    // keep the edge and halo widths closer to the other shapes.
    return (sdf::Len(q) - radius) * 0.7f;
}

float Candy(Vector2 q) {
    // Mirroring x lets one wrapper triangle serve both sides.
    Vector2 side{std::fabs(q.x), q.y};
    // A wrapper end: a triangle pointing in at the sweet.
    float wrapper = sdf::Triangle(Turn(side, {0.76f, 0}, 90), 0.36f) - 0.05f;
    return sdf::Union(sdf::Circle(q, 0.60f), wrapper);
}

float Figure(Vector2 q) {
    // Parts are joined by union, so overlaps leave no inner edge for the rim to follow. From here
    // on: head, torso, arms as one bar across, then the two legs.
    float d = sdf::Circle(q - Vector2{0, 0.52f}, 0.28f);
    d = sdf::Union(d, sdf::RoundBox(q - Vector2{0, 0.02f}, 0.30f, 0.34f, 0.14f));
    d = sdf::Union(d, sdf::Segment(q, {-0.62f, 0.12f}, {0.62f, 0.12f}, 0.12f));
    d = sdf::Union(d, sdf::Segment(q, {-0.08f, -0.2f}, {-0.42f, -0.80f}, 0.13f));
    return sdf::Union(d, sdf::Segment(q, {0.08f, -0.2f}, {0.42f, -0.80f}, 0.13f));
}

float Bird(Vector2 q) {
    float d = sdf::Ellipse(q - Vector2{-0.08f, -0.12f}, 0.66f, 0.48f);
    d = sdf::Union(d, sdf::Circle(q - Vector2{0.36f, 0.30f}, 0.32f));
    return sdf::Union(d, sdf::Triangle(Turn(q, {-0.72f, -0.02f}, 90), 0.22f));  // the tail
}

float Blob(Vector2 q) {
    float d = sdf::Ellipse(q - Vector2{0, -0.18f}, 0.82f, 0.56f);
    d = sdf::Union(d, sdf::Circle(q - Vector2{-0.26f, 0.18f}, 0.40f));
    return sdf::Union(d, sdf::Circle(q - Vector2{0.28f, 0.24f}, 0.34f));
}

float Bell(Vector2 q) {
    // The dome's large corner radius rounds its top; the rim and the clapper are added below it.
    float d = sdf::RoundBox(q - Vector2{0, 0.12f}, 0.50f, 0.55f, 0.45f);
    d = sdf::Union(d, sdf::RoundBox(q - Vector2{0, -0.45f}, 0.72f, 0.11f, 0.08f));
    return sdf::Union(d, sdf::Circle(q - Vector2{0, -0.66f}, 0.15f));
}

// Distance in box units (radius r applied; tiles use the whole box).
float ShapeDistance(S shape, Vector2 p, float r, const Box& b) {
    // Tiles and bars follow the box's real extents instead of the radius, so they return before
    // the division by r and stretch with a wide or tall image.
    if (shape == S::Tile) {
        float inset = 0.05f;
        return sdf::RoundBox(p, b.halfX - inset, b.halfY - inset, 0.2f);
    }
    if (shape == S::Bar) return sdf::RoundBox(p, 0.14f, b.halfY * 0.96f, 0.07f);
    // Shapes are defined at radius 1, so the point is scaled down here and the distance scaled
    // back at the end. With r = 0.8 a circle's edge is at 0.8, and a point at 1.0 gives q = 1.25
    // and a distance of 0.25 * 0.8 = 0.2. r must not be zero.
    Vector2 q = p / r;
    float d = 0;
    switch (shape) {
        case S::Circle: d = sdf::Circle(q, 1); break;
        // Subtracting a constant from a distance moves the edge outwards by that amount and rounds
        // the corners; the star, diamond and triangle do the same.
        case S::Hexagon: d = sdf::Hexagon(q, 0.88f) - 0.03f; break;
        case S::Star: d = sdf::Star5(q - Vector2{0, -0.06f}, 1.08f, 0.52f) - 0.04f; break;
        case S::RoundedSquare: d = sdf::RoundBox(q, 0.84f, 0.84f, 0.26f); break;
        case S::Diamond: d = sdf::Diamond(q, 1.0f) - 0.03f; break;
        case S::Triangle: d = sdf::Triangle(q + Vector2{0, 0.24f}, 0.90f) - 0.06f; break;
        case S::Arrow:
            d = sdf::Union(sdf::RoundBox(q - Vector2{0, 0.30f}, 0.17f, 0.42f, 0.05f),
                           sdf::Triangle(Turn(q, {0, -0.30f}, 180), 0.52f));
            break;
        case S::Bell: d = Bell(q); break;
        case S::Cone:
            d = sdf::Union(sdf::Triangle(Turn(q, {0, -0.05f}, 180), 0.70f), sdf::Ellipse(q - Vector2{0, 0.38f}, 0.70f, 0.26f));
            break;
        case S::Bottle:
            d = sdf::Union(sdf::RoundBox(q - Vector2{0, -0.18f}, 0.46f, 0.62f, 0.20f),
                           sdf::RoundBox(q - Vector2{0, 0.62f}, 0.17f, 0.26f, 0.06f));
            break;
        case S::Carton:
            d = sdf::Union(sdf::RoundBox(q - Vector2{0, -0.14f}, 0.56f, 0.70f, 0.08f),
                           sdf::RoundBox(q - Vector2{0, 0.68f}, 0.44f, 0.13f, 0.04f));
            break;
        case S::Pocket:
            d = sdf::Union(sdf::RoundBox(q - Vector2{0, 0.20f}, 0.80f, 0.58f, 0.08f), sdf::Ellipse(q - Vector2{0, -0.22f}, 0.80f, 0.62f));
            break;
        case S::Figure: d = Figure(q); break;
        case S::Bird: d = Bird(q); break;
        case S::Blob: d = Blob(q); break;
        case S::Burst: d = Burst(q); break;
        case S::Candy: d = Candy(q); break;
        case S::Cookie: d = sdf::Circle(q, 0.96f); break;
        case S::Crystal: d = sdf::Hexagon(Turn(q, {}, 90), 0.86f); break;
        default: d = sdf::Circle(q, 1); break;
    }
    return d * r;
}

// Picks the shapes that receive the glossy highlight in PaintShape.
bool IsPieceShape(S shape) {
    return shape == S::Circle || shape == S::Hexagon || shape == S::Star || shape == S::RoundedSquare ||
           shape == S::Diamond || shape == S::Triangle || shape == S::Candy || shape == S::Cookie;
}

// ---------------------------------------------------------------- marks (unit box)

struct MarkContext {
    // Held by reference, so a context must not outlive the style it was built from.
    const ArtStyle& style;
    float r;         // shape radius in box units (1 for tiles)
    // Already divided by r, because marks measure distances in unit-box units. In a 100 pixel
    // square a pixel is 0.02 box units, which becomes 0.025 at size 0.8, so marks stay as sharp as
    // the outline.
    float pixel;     // one pixel in unit-box units
    Vector2 half;    // half extents of the box in unit-box units
};

// Blends the ink by coverage, alpha and the ink's own alpha, while base keeps its alpha; a mark
// can recolour the body but not make it more or less opaque.
void Paint(Color& base, Color ink, float dist, const MarkContext& m, float alpha = 1) {
    float c = Coverage(dist, m.pixel) * alpha;
    if (c > 0) base = Mix(base, {ink.r, ink.g, ink.b, base.a}, c * ink.a);
}

// Distance to the nearest of several parallel bands centred on zero, negative inside a band. An
// odd count gives that many: 3 with spacing 0.36 puts them at -0.36, 0 and 0.36.
float Bands(float u, float spacing, float halfWidth, int count) {
    float best = 1e9f;
    for (int k = -(count / 2); k <= count / 2; ++k) best = std::min(best, std::fabs(u - k * spacing) - halfWidth);
    return best;
}

Vector2 EyeCentre(S shape) {
    switch (shape) {
        case S::Figure: return {0, 0.56f};
        case S::Bird: return {0.40f, 0.38f};
        case S::Blob: return {0, 0.10f};
        default: return {0, 0.12f};
    }
}

void Eyes(Color& base, Vector2 q, const MarkContext& m) {
    S shape = m.style.shape;
    Vector2 c = EyeCentre(shape);
    // A bird's spacing of zero puts both passes of the loop on the same spot, so it shows a single
    // eye, as in a side view.
    float spacing = shape == S::Figure ? 0.12f : shape == S::Bird ? 0.0f : 0.28f;
    float radius = shape == S::Figure ? 0.07f : shape == S::Bird ? 0.10f : 0.15f;
    for (float side : {-1.f, 1.f}) {
        Vector2 e{c.x + side * spacing, c.y};
        Paint(base, kWhite, sdf::Circle(q - e, radius), m);
        // The pupil is painted after the white it sits on, shifted slightly right and down.
        Paint(base, kInk, sdf::Circle(q - e - Vector2{0.02f, -0.01f}, radius * 0.5f), m);
    }
}

void Rainbow(Color& base, Vector2 q, const MarkContext& m) {
    float angle = std::atan2(q.y, q.x) + engine::kPi;  // 0 .. 2 pi
    // Six wedges of 60 degrees. A point exactly to the left has an angle of 2 pi, which divides to
    // 6, so the clamp brings it back to the last colour, 5.
    int wedge = std::clamp(static_cast<int>(angle / (engine::kPi / 3)), 0, 5);
    Paint(base, SpriteArt::PieceColor(wedge), sdf::Circle(q, 0.80f), m);
    Paint(base, kWhite, sdf::Circle(q, 0.24f), m);
}

void Bomb(Color& base, Vector2 q, const MarkContext& m) {
    // The absolute value turns a circle into a ring: this one runs from radius 0.49 to 0.63 and
    // leaves a gap around the dark core of 0.42.
    Paint(base, kWhite, std::fabs(sdf::Len(q) - 0.56f) - 0.07f, m);
    Paint(base, kInk, sdf::Circle(q, 0.42f), m);
    Paint(base, kWhite, sdf::Circle(q - Vector2{-0.14f, 0.14f}, 0.09f), m);
}

void Cracks(Color& base, Vector2 q, const MarkContext& m) {
    static const std::array<Vector2, 4> a = {{{-0.62f, 0.55f}, {-0.22f, 0.18f}, {-0.38f, -0.18f}, {0.05f, -0.58f}}};
    static const std::array<Vector2, 3> b = {{{0.60f, 0.62f}, {0.26f, 0.22f}, {0.52f, -0.08f}}};
    // Both crack lines are merged into one distance and painted once, so the joints where segments
    // overlap are not blended twice.
    float d = 1e9f;
    for (size_t i = 1; i < a.size(); ++i) d = std::min(d, sdf::Segment(q, a[i - 1], a[i], 0.045f));
    for (size_t i = 1; i < b.size(); ++i) d = std::min(d, sdf::Segment(q, b[i - 1], b[i], 0.045f));
    Paint(base, m.style.accent, d, m);
}

float SmallDiamond(Vector2 q, Vector2 c, float r) { return sdf::Diamond(q - c, r); }

void Sparkle(Color& base, Vector2 q, const MarkContext& m) {
    Vector2 c{0.46f, 0.46f};
    Vector2 d = q - c;
    // Two thin crossed bars form the four-pointed glint.
    float star = std::min(sdf::RoundBox(d, 0.20f, 0.04f, 0.03f), sdf::RoundBox(d, 0.04f, 0.20f, 0.03f));
    Paint(base, kWhite, star, m);
}

void Gem(Color& base, Vector2 q, const MarkContext& m) {
    Paint(base, {0.45f, 0.90f, 1.0f, 1}, SmallDiamond(q, {0, 0}, 0.34f), m);
    Paint(base, kWhite, SmallDiamond(q, {-0.08f, 0.08f}, 0.10f), m, 0.8f);
}

void Icon(Color& base, Vector2 q, const MarkContext& m) {
    const float scale = 0.42f;
    Box unit;
    // The icon reuses the body shapes at 0.42 of the size: the point is divided by the scale and
    // the distance multiplied back, as ShapeDistance does with r. The default box has half extents
    // of 1, so a tile or bar icon spans the scaled unit box.
    float d = ShapeDistance(m.style.iconShape, q / scale, 1, unit) * scale;
    // A darker copy grown by 0.04 goes down first and remains visible as an outline around the
    // icon.
    Paint(base, Shade(m.style.iconColor, -0.35f), d - 0.04f, m);
    Paint(base, m.style.iconColor, d, m);
}

// Paints one mark over the colour built so far. PaintShape calls it in the order of style.marks,
// so a later mark covers an earlier one.
void ApplyMark(M mark, Color& base, Vector2 q, const MarkContext& m) {
    Color accent = m.style.accent;
    switch (mark) {
        case M::StripesH: Paint(base, accent, Bands(q.y, 0.36f, 0.085f, 3), m); break;
        case M::StripesV: Paint(base, accent, Bands(q.x, 0.36f, 0.085f, 3), m); break;
        // The smaller of the two axis distances is the union of a vertical and a horizontal bar,
        // 0.26 wide each.
        case M::Cross: Paint(base, accent, std::min(std::fabs(q.x), std::fabs(q.y)) - 0.13f, m); break;
        // The factor 0.7071, one over the square root of two, turns the coordinate sum or
        // difference into a true distance across the diagonal, so spacing and width match those of
        // straight stripes. Lines of equal x - y rise to the right.
        case M::DiagonalR: Paint(base, accent, Bands((q.x - q.y) * 0.7071f, 0.34f, 0.08f, 3), m); break;
        case M::DiagonalL: Paint(base, accent, Bands((q.x + q.y) * 0.7071f, 0.34f, 0.08f, 3), m); break;
        case M::Bomb: Bomb(base, q, m); break;
        case M::Rainbow: Rainbow(base, q, m); break;
        case M::Swirl: Paint(base, accent, Bands((q.x - q.y) * 0.7071f, 0.30f, 0.06f, 7), m, 0.9f); break;
        case M::Ring: Paint(base, accent, std::fabs(sdf::Len(q) - 0.66f) - 0.07f, m); break;
        case M::Dots: {
            float d = 1e9f;
            for (float gx : {-0.5f, 0.f, 0.5f})
                for (float gy : {-0.5f, 0.f, 0.5f}) d = std::min(d, sdf::Circle(q - Vector2{gx, gy}, 0.085f));
            Paint(base, Shade(accent, -0.1f), d, m);
            break;
        }
        case M::Cracks: Cracks(base, q, m); break;
        case M::Bars: Paint(base, Shade(accent, 0.25f), Bands(q.x, 0.5f, 0.075f, 3), m); break;
        case M::Grid: Paint(base, accent, std::min(Bands(q.x, 0.5f, 0.03f, 3), Bands(q.y, 0.5f, 0.03f, 3)), m); break;
        case M::Rails: {
            float rails = Bands(q.x, 0.56f, 0.04f, 2);
            // Taking the larger distance intersects the bands with the strip where x is within
            // 0.42, which cuts the sleepers to length. They are painted first so the rails lie on
            // top.
            float sleepers = std::max(Bands(q.y, 0.4f, 0.05f, 5), std::fabs(q.x) - 0.42f);
            Paint(base, {0.45f, 0.32f, 0.20f, 1}, sleepers, m);
            Paint(base, {0.80f, 0.82f, 0.88f, 1}, rails, m);
            break;
        }
        case M::Bubbles: {
            float d = 1e9f;
            static const std::array<Vector2, 4> at = {{{-0.40f, 0.35f}, {0.30f, 0.45f}, {0.10f, -0.30f}, {-0.35f, -0.45f}}};
            // Taking the absolute value before subtracting leaves a thin outline of each bubble
            // instead of a disc.
            for (Vector2 c : at) d = std::min(d, std::fabs(sdf::Circle(q - c, 0.12f)) - 0.025f);
            Paint(base, kWhite, d, m, 0.7f);
            break;
        }
        case M::Stitches: {
            // Dashes along the inside of the edge.
            Box box;
            // The extents matter for tiles and bars alone, where r is 1 and unit-box units equal
            // box units, so passing them without conversion is exact.
            box.halfX = m.half.x;
            box.halfY = m.half.y;
            // Multiplying q by r restores the box-unit point that ShapeDistance expects; dividing
            // the result returns it to the unit that Paint needs.
            float edge = ShapeDistance(m.style.shape, q * m.r, m.r, box) / m.r;
            // The sine is positive for half of its period, so along x + y dashes and gaps
            // alternate about every 0.17. The line they break up runs 0.14 inside the edge.
            float dash = std::sin((q.x + q.y) * 18);
            if (dash > 0) Paint(base, accent, std::fabs(edge + 0.14f) - 0.025f, m);
            break;
        }
        case M::Band: Paint(base, accent, std::fabs(q.y + 0.12f) - 0.16f, m); break;
        case M::Eyes: Eyes(base, q, m); break;
        case M::Beak: Paint(base, accent, sdf::Triangle(Turn(q, {0.74f, 0.30f}, -90), 0.16f), m); break;
        case M::Sparkle: Sparkle(base, q, m); break;
        case M::Gem: Gem(base, q, m); break;
        case M::Icon: Icon(base, q, m); break;
        case M::Halo: break;  // outside the shape, see PaintShape
    }
}

// ---------------------------------------------------------------- painting

bool Has(const ArtStyle& style, M mark) { return std::find(style.marks.begin(), style.marks.end(), mark) != style.marks.end(); }

void PaintShape(Pixmap& out, const ArtStyle& style, const Box& box) {
    const bool tile = style.shape == S::Tile || style.shape == S::Bar;
    // The style's size has no effect on tiles and bars; with r at 1 the box and unit-box scales
    // coincide.
    const float r = tile ? 1.f : style.size;
    const bool halo = Has(style, M::Halo);
    const bool shine = IsPieceShape(style.shape) && style.category != ArtCategory::Unknown;
    MarkContext mc{style, r, box.Pixel() / r, {box.halfX / r, box.halfY / r}};
    const Color edge = Shade(style.fill, -0.42f);
    for (int y = 0; y < box.h; ++y) {
        for (int x = 0; x < box.w; ++x) {
            Vector2 p = box.At(x, y);
            float d = ShapeDistance(style.shape, p, r, box);
            // Must come before the coverage test, which skips the pixels outside the shape. The
            // glow fades linearly from 0.7 at the edge through 0.35 at 0.08 to nothing at 0.16.
            if (halo && d > 0 && d < 0.16f) out.Blend(x, y, Shade(style.fill, 0.35f), (1 - d / 0.16f) * 0.7f);
            float cov = Coverage(d, box.Pixel());
            // Marks are evaluated for covered pixels alone, which clips them to the shape and
            // saves the work elsewhere.
            if (cov <= 0) continue;
            Vector2 q = p / r;
            // Runs from about -1 at the bottom to 1 at the top, so the fill is lightened above the
            // middle and darkened below it. Tiles use their own half height, since p.y goes beyond
            // 1 in a tall image.
            float vertical = tile ? p.y / std::max(box.halfY, 0.01f) : q.y;
            Color c = Shade(style.fill, (tile ? 0.06f : 0.14f) * vertical);  // tiles stay flat enough to sit behind pieces
            // A darker rim inside the edge.
            float rim = engine::Clamp01((d + 0.10f * std::min(r, 1.f)) / (0.04f * std::min(r, 1.f)));
            c = Mix(c, edge, rim);
            // Applied after the rim, so marks that reach the edge cover it; the highlight below
            // goes over the marks in turn.
            for (M mark : style.marks) ApplyMark(mark, c, q, mc);
            if (shine) Paint(c, kWhite, sdf::Ellipse(q - Vector2{-0.34f, 0.44f}, 0.22f, 0.13f), mc, 0.45f);
            // Alpha is fixed at 1 and coverage alone softens the outline, so a translucent fill
            // colour still gives a solid body.
            out.Blend(x, y, {c.r, c.g, c.b, 1}, cov);
        }
    }
}

void BlendMask(Pixmap& out, const Pixmap& mask, int left, int top, Color c) {
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            // The mask supplies shape alone: its alpha becomes the blend strength and its colour
            // is ignored.
            float a = mask.Alpha(x, y);
            if (a > 0) out.Blend(left + x, top + y, c, a);
        }
}

// The text centred on (cx, cy) pixels, white with a dark outline; shrinks to fit maxWidth.
void DrawText(Pixmap& out, const std::string& text, int height, float cx, float cy, float maxWidth,
              const GlyphSource& glyphs) {
    Pixmap mask = glyphs.RenderText(text, height, true);
    if (mask.empty()) return;
    if (mask.width() > maxWidth && height > 6) {
        // The text is rendered again at a height scaled by the overshoot, not resampled: height 40
        // and width 100 with a limit of 50 gives 20. The floor of 6 wins over the limit, so long
        // text in a small image can still be wider than maxWidth.
        int smaller = std::max(6, static_cast<int>(static_cast<float>(height) * maxWidth / static_cast<float>(mask.width())));
        mask = glyphs.RenderText(text, smaller, true);
        if (mask.empty()) return;
    }
    int left = static_cast<int>(std::lround(cx - static_cast<float>(mask.width()) * 0.5f));
    int top = static_cast<int>(std::lround(cy - static_cast<float>(mask.height()) * 0.5f));
    // Eight copies shifted by one pixel build the outline. The white text must follow, or the dark
    // copies would cover it.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) BlendMask(out, mask, left + dx, top + dy, {kInk.r, kInk.g, kInk.b, 0.8f});
    BlendMask(out, mask, left, top, kWhite);
}

void PaintText(Pixmap& out, const ArtStyle& style, const GlyphSource& glyphs) {
    if (style.text.empty()) return;
    const float w = static_cast<float>(out.width()), h = static_cast<float>(out.height());
    const float side = std::min(w, h);
    if (!style.textInCorner) {
        size_t n = style.text.size();
        // Longer text gets a smaller share of the shorter side: at 100 pixels, up to two bytes
        // give height 50, three give 36 and more give 28. The size counts bytes, so a character
        // outside ASCII weighs more than one.
        float share = n <= 2 ? 0.50f : n <= 3 ? 0.36f : 0.28f;
        int height = std::max(6, static_cast<int>(side * share));
        DrawText(out, style.text, height, w * 0.5f, h * 0.5f, w * 0.86f, glyphs);
        return;
    }
    // A dark badge at the lower right, sized to the text.
    int height = std::max(8, static_cast<int>(side * 0.30f));
    // Rendered once just to measure the width, since the badge has to be painted before the text
    // that lies on it. An empty result falls back to a square estimate.
    Pixmap probe = glyphs.RenderText(style.text, height, true);
    float tw = probe.empty() ? static_cast<float>(height) : static_cast<float>(probe.width());
    // The width is at least the height, so short text gets a round badge and longer text a pill.
    // With height 30 the badge is 33 high; text 10 wide gives a width of 33, and text 40 wide
    // gives 55.
    float bh = static_cast<float>(height) * 1.1f, bw = std::max(bh, tw + static_cast<float>(height) * 0.5f);
    float cx = w - bw * 0.5f - side * 0.06f, cy = h - bh * 0.5f - side * 0.06f;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            Vector2 d{static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy};
            float dist = sdf::RoundBox(d, bw * 0.5f, bh * 0.5f, bh * 0.5f);
            // These distances are in pixels, hence a pixel size of 1 instead of the box's.
            out.Blend(x, y, {kInk.r, kInk.g, kInk.b, 0.85f}, Coverage(dist, 1));
        }
    DrawText(out, style.text, height, cx, cy, bw, glyphs);
}

}  // namespace

Pixmap ArtPainter::Paint(const ArtStyle& style, int width, int height, const GlyphSource* glyphs) {
    Pixmap out(width, height);
    Box box;
    box.w = out.width();
    box.h = out.height();
    // Half the shorter side becomes one box unit, so a shape of size 1 touches the shorter sides
    // and the longer axis gets a half extent above 1.
    box.s = static_cast<float>(std::min(box.w, box.h)) * 0.5f;
    box.halfX = static_cast<float>(box.w) * 0.5f / box.s;
    box.halfY = static_cast<float>(box.h) * 0.5f / box.s;
    PaintShape(out, style, box);
    // A null glyph source is allowed and leaves the label out.
    if (glyphs) PaintText(out, style, *glyphs);
    if (style.opacity < 1) {
        float o = engine::Clamp01(style.opacity);
        // Scales the alpha byte of each four-byte pixel, at offsets 3, 7, 11 and so on. Doing this
        // after the painting fades body, halo and text as one picture; fading them separately
        // would let the body show through the text.
        for (size_t i = 3; i < out.data().size(); i += 4)
            out.data()[i] = static_cast<uint8_t>(std::lround(static_cast<float>(out.data()[i]) * o));
    }
    return out;
}

}  // namespace window
