// SceneDrawer: the canvases' draw list (images, raw images, texts).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RawImage.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "window/ImageFill.h"
#include "window/SceneDrawer.h"

namespace window {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A rectangle kept to its sprite's aspect, centred.
Rect KeepAspect(Rect r, Vector2 size) {
    if (!(size.x > 0 && size.y > 0 && r.width > 0 && r.height > 0)) return r;
    // The smaller ratio makes the sprite fit both ways: a 50 x 50 sprite in a 200 x 100 rectangle
    // gets scale 2 and becomes 100 x 100, moved in by 50 on the left.
    float scale = std::min(r.width / size.x, r.height / size.y);
    float w = size.x * scale, h = size.y * scale;
    return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

// Everything the lines of a text depend on.
std::string LayoutKey(const engine::Text& text, const Rect& r, float scale) {
    // The text's colour and the rectangle's position are not in the key, so a fade or a move
    // reuses the lines already laid out; DrawText applies both afresh.
    std::string key = text.text;
    key += '\x1f';
    for (float v : {static_cast<float>(text.fontSize), static_cast<float>(text.fontStyle), r.width, r.height, scale,
                    text.lineSpacing, static_cast<float>(text.resizeTextMinSize), static_cast<float>(text.resizeTextMaxSize)})
        key += std::to_string(v) + "/";
    key += text.supportRichText ? "r" : "-";
    key += text.resizeTextForBestFit ? "f" : "-";
    key += text.horizontalOverflow == engine::HorizontalWrapMode::Wrap ? "w" : "-";
    return key;
}

}  // namespace

void SceneDrawer::DrawUi(engine::World& world) {
    engine::Canvas::CollectDrawList(world, drawList_);
    // Layout sets the mark again on the entries this frame uses; the rest are erased after the
    // loop, so the cache does not grow with texts that are gone or hidden.
    for (auto& [graphic, entry] : layouts_) entry.used = false;
    for (const engine::UiDrawItem& item : drawList_) {
        // The comparisons are negated so that a NaN alpha or size is skipped too.
        if (!(item.color.a > 0) || !(item.screenRect.width > 0) || !(item.screenRect.height > 0)) continue;
        if (!Finite(item.screenRect) || (item.clipped && !Finite(item.clipRect))) continue;
        if (item.screenRect.width > 1e5f || item.screenRect.height > 1e5f) continue;  // a broken layout, not a widget
        if (item.clipped && !(item.clipRect.width > 0 && item.clipRect.height > 0)) continue;
        SetClip(item);
        if (auto* image = dynamic_cast<const engine::Image*>(item.graphic)) DrawImage(item, *image);
        else if (auto* raw = dynamic_cast<const engine::RawImage*>(item.graphic)) DrawRawImage(item, *raw);
        else if (auto* text = dynamic_cast<const engine::Text*>(item.graphic)) DrawText(item, *text);
    }
    std::erase_if(layouts_, [](const auto& kv) { return !kv.second.used; });
}

void SceneDrawer::SetClip(const engine::UiDrawItem& item) {
    // The renderer keeps the last clip it was given, so an unclipped item has to clear the one
    // left by the item before it.
    if (!item.clipped) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& c = item.clipRect;
    // The engine's y counts from the bottom, so the top edge is the target height minus the
    // rectangle's upper end: with 720 rows, y = 100 and a height of 200 it is row 420.
    SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(height_ - c.y - c.height)),
               static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SceneDrawer::DrawImage(const engine::UiDrawItem& item, const engine::Image& image) {
    const std::string& sprite = image.activeSprite();
    Rect r = item.screenRect;
    if (image.preserveAspect && !sprite.empty() && engine::SpriteSizes::Has(sprite))
        r = KeepAspect(r, engine::SpriteSizes::Get(sprite));
    // An image without a sprite goes on with a null texture; a named sprite whose art cannot be
    // had draws nothing.
    SDL_Texture* tex = sprite.empty() ? nullptr : Art(sprite, ArtSize(r.width), ArtSize(r.height), false);
    if (!sprite.empty() && !tex) return;
    // The unit square (v up) on the target.
    auto place = [&](Vector2 u) {
        return Corner{ToTarget(Vector2{r.x + u.x * r.width, r.y + u.y * r.height}), {u.x, 1 - u.y}};
    };
    if (image.type != engine::ImageType::Filled) {
        Corner corners[4] = {place({0, 1}), place({1, 1}), place({1, 0}), place({0, 0})};
        DrawQuad(tex, corners, item.color);
        return;
    }
    // The filled part comes as a polygon in the unit square, so place maps its points just as it
    // does the corners of a full image. Fewer than three points enclose nothing.
    std::vector<Vector2> fan = ImageFill::Region(image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount());
    if (fan.size() < 3) return;
    SDL_Color c{static_cast<Uint8>(std::lround(engine::Clamp01(item.color.r) * 255)),
                static_cast<Uint8>(std::lround(engine::Clamp01(item.color.g) * 255)),
                static_cast<Uint8>(std::lround(engine::Clamp01(item.color.b) * 255)),
                static_cast<Uint8>(std::lround(engine::Clamp01(item.color.a) * 255))};
    std::vector<SDL_Vertex> v;
    for (Vector2 u : fan) {
        Corner k = place(u);
        v.push_back({{k.at.x, k.at.y}, c, {k.uv.x, k.uv.y}});
    }
    std::vector<int> idx;
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void SceneDrawer::DrawRawImage(const engine::UiDrawItem& item, const engine::RawImage& raw) {
    const std::shared_ptr<engine::Texture2D>& source = raw.texture;
    if (!source) return;
    Uploaded& up = raw_[source.get()];
    bool stale = up.source.lock() != source;
    // A new entry, another texture at the same address or a changed version leads to a fresh
    // upload. A failed upload leaves the texture null, so the next draw tries again.
    if (!up.texture || stale || up.version != source->version()) {
        if (up.texture) SDL_DestroyTexture(up.texture);
        // Rows go up from the bottom in the engine, down from the top here; masks are white.
        Pixmap p(source->width(), source->height());
        const int bpp = engine::Texture2D::BytesPerPixel(source->format());
        for (int y = 0; y < source->height(); ++y)
            for (int x = 0; x < source->width(); ++x) {
                const uint8_t* s = &source->data()[(static_cast<size_t>(y) * source->width() + x) * bpp];
                uint8_t* d = &p.data()[(static_cast<size_t>(source->height() - 1 - y) * p.width() + x) * 4];
                if (bpp == 4) std::memcpy(d, s, 4);
                else d[0] = d[1] = d[2] = 255, d[3] = s[0];
            }
        up.texture = TextureCache::Upload(renderer_, p);
        up.source = source;
        up.version = source->version();
    }
    up.used = true;
    if (!up.texture) return;
    const Rect& r = item.screenRect;
    // A uvRect of (0, 0.5, 1, 0.5) picks the upper half of the source: its top maps to v = 0 and
    // its bottom to v = 0.5.
    const Rect& uv = raw.uvRect;
    auto place = [&](float fx, float fy) {
        return Corner{ToTarget(Vector2{r.x + fx * r.width, r.y + fy * r.height}),
                      {uv.x + fx * uv.width, 1 - (uv.y + fy * uv.height)}};
    };
    Corner corners[4] = {place(0, 1), place(1, 1), place(1, 0), place(0, 0)};
    DrawQuad(up.texture, corners, item.color);
}

const SceneDrawer::TextCacheEntry& SceneDrawer::Layout(const engine::UiDrawItem& item, const engine::Text& text) {
    const engine::UiFrame frame = engine::RectTransform::FrameOf(text.gameObject());
    const float scale = frame.scale.y > 0 ? frame.scale.y : 1.f;
    const Rect& r = item.screenRect;
    std::string key = LayoutKey(text, r, scale);
    TextCacheEntry& entry = layouts_[&text];
    entry.used = true;
    // A new entry has an empty key, which LayoutKey cannot return because of its separator, so a
    // text met for the first time is laid out.
    if (entry.key == key) return entry;
    entry.key = key;
    entry.baseColor = text.color;
    const std::vector<engine::TextRun> base = text.Runs();
    const bool wrap = text.horizontalOverflow == engine::HorizontalWrapMode::Wrap;
    // Each try starts from the untouched runs, so rounding does not add up from one size to the
    // next. A run of 20 with factor 0.5 and scale 1.5 becomes 15.
    auto layAt = [&](float factor) {
        entry.runs = base;
        for (engine::TextRun& run : entry.runs)
            run.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.size) * factor * scale)));
        entry.block = TextLayout::Lay(entry.runs, wrap ? r.width : 0, text.lineSpacing, fonts_);
    };
    // Best fit divides by fontSize, so a size of zero or less has to take the plain path.
    if (!text.resizeTextForBestFit || text.fontSize <= 0) {
        layAt(1);
        return entry;
    }
    // The largest size in the allowed range at which the text fits its rectangle.
    int hi = std::max(text.resizeTextMaxSize, 1), lo = std::clamp(text.resizeTextMinSize, 1, hi);
    // If no size fits, the layout of the smallest one stays in the entry. The factor shrinks runs
    // of differing sizes in proportion: trying 30 for a fontSize of 40 scales them by 0.75.
    for (int size = hi; size >= lo; --size) {
        layAt(static_cast<float>(size) / static_cast<float>(text.fontSize));
        bool fits = entry.block.height <= r.height + 0.5f && (wrap || entry.block.width <= r.width + 0.5f);
        if (fits) break;
    }
    return entry;
}

void SceneDrawer::DrawText(const engine::UiDrawItem& item, const engine::Text& text) {
    if (text.text.empty()) return;
    const TextCacheEntry& entry = Layout(item, text);
    const Rect& r = item.screenRect;
    const bool truncate = text.verticalOverflow == engine::VerticalWrapMode::Truncate;
    size_t shown = 0;
    float height = 0;
    for (const TextLine& line : entry.block.lines) {
        // Whole lines are dropped: of three lines of 20 in a height of 50 two are shown, as the
        // third would reach 60. The height summed here is also what gets aligned below.
        if (truncate && height + line.height > r.height + 0.5f) break;
        height += line.height;
        ++shown;
    }
    // Runs in the text's own colour follow it (fades); tagged runs keep theirs,
    // under the text's alpha. The tint and the canvas groups' alpha come on top.
    const float own = text.color.a * text.tint.a;
    // The item's alpha already holds the text's own; dividing that out leaves the groups' share,
    // so colourOf does not apply it twice. With own = 0.5 and an item alpha of 0.4 the share is
    // 0.8.
    const float groups = own > 0 ? item.color.a / own : 0.f;
    auto colourOf = [&](const engine::TextRun& run) {
        Color c = run.color == entry.baseColor ? text.color : Color{run.color.r, run.color.g, run.color.b, run.color.a * text.color.a};
        c = Times(c, text.tint);
        c.a *= groups;
        return c;
    };
    Vector2 align = engine::AnchorFraction(text.alignment);
    // The space left over is shared out by align.y, 0 at the top and 1 at the bottom: 40 of text
    // in a height of 100 with 0.5 starts 30 below the top edge. Text taller than its rectangle
    // makes the space negative and sticks out by the same shares.
    float top = static_cast<float>(height_) - (r.y + r.height) + (r.height - height) * align.y;
    for (size_t i = 0; i < shown; ++i) {
        const TextLine& line = entry.block.lines[i];
        float left = r.x + (r.width - line.width) * align.x;
        // The largest ascent in the line sets the common baseline; a run of ascent 12 beside one
        // of 20 is drawn 8 pixels lower.
        int ascent = 0;
        for (const TextPiece& p : line.pieces) {
            const engine::TextRun& run = entry.runs[p.run];
            ascent = std::max(ascent, fonts_.Ascent(run.size, run.bold, run.italic));
        }
        for (const TextPiece& p : line.pieces) {
            const engine::TextRun& run = entry.runs[p.run];
            SDL_Texture* tex = TextTexture(p.text, run.size, run.bold, run.italic);
            if (!tex) continue;
            int w = 0, h = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
            float x = left + p.x, y = top + static_cast<float>(ascent - fonts_.Ascent(run.size, run.bold, run.italic));
            float fw = static_cast<float>(w), fh = static_cast<float>(h);
            Corner corners[4] = {{{x, y}, {0, 0}}, {{x + fw, y}, {1, 0}}, {{x + fw, y + fh}, {1, 1}}, {{x, y + fh}, {0, 1}}};
            DrawQuad(tex, corners, colourOf(run));
        }
        top += line.height;
    }
}

}  // namespace window
