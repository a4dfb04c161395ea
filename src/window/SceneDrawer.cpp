/*
 * Draws the world into an SDL renderer: each camera in turn, clipped to its rectangle, then the UI
 * over the whole target. DrawCamera sends every renderer it sees to the draw method for its kind,
 * and these project world points to pixels and end in DrawQuad. Pictures come from two texture
 * caches looked up by string keys. Nothing here tests depth between objects, so the order of
 * drawing alone decides what covers what. Engine screen y runs up and target y down, so rectangles
 * are flipped on the way.
 */
#include "window/SceneDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TrailRenderer.h"
#include "engine/World.h"
#include "window/ArtPainter.h"
#include "window/SpriteArt.h"

namespace window {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr size_t kArtTextures = 768;
constexpr size_t kTextTextures = 512;
// Caps the painted texture, not the quad: a larger sprite shows its texture stretched.
constexpr int kMaxArtSize = 2048;
constexpr float kMaxExtent = 1e5f;  // pixels: anything larger is a broken transform, not art

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Judges one point against the clip planes, so an object tested by its origin is drawn whole or
// not at all.
bool InDepth(const engine::Camera& camera, Vector3 world) {
    if (!std::isfinite(world.x) || !std::isfinite(world.y) || !std::isfinite(world.z)) return false;
    float z = camera.WorldToViewportPoint(world).z;
    return z >= camera.nearClipPlane && z <= camera.farClipPlane;
}

// Screen pixels per world unit at a point (what a width in world units covers).
float PixelsPerUnit(const engine::Camera& camera, Vector3 world) {
    // Measured along the camera's own right axis, so that turning the camera does not foreshorten
    // the unit.
    Vector3 right = camera.transform().rotation() * Vector3{1, 0, 0};
    Vector3 a = camera.WorldToScreenPoint(world), b = camera.WorldToScreenPoint(world + right);
    return Vector2::Distance({a.x, a.y}, {b.x, b.y});
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, const FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts), art_(renderer, kArtTextures), text_(renderer, kTextTextures) {}

// The renderer itself is not destroyed here. SDL frees a renderer's textures along with it, so the
// drawer has to go first.
SceneDrawer::~SceneDrawer() {
    if (disc_) SDL_DestroyTexture(disc_);
    for (auto& [key, up] : raw_)
        if (up.texture) SDL_DestroyTexture(up.texture);
}

int SceneDrawer::ArtSize(float pixels) {
    // Clamped as a float first: a huge or broken size must not overflow the conversion.
    float p = std::isfinite(pixels) ? std::clamp(pixels, 1.f, static_cast<float>(kMaxArtSize)) : 1.f;
    int n = std::clamp(static_cast<int>(std::ceil(p - 1e-3f)), 1, kMaxArtSize);
    // Sizes round up to coarser steps as they grow, so a sprite that changes size slowly reuses
    // textures: 70 becomes 72, 130 becomes 136 and 600 becomes 608. The small amount subtracted
    // above keeps 100.0005 at 100.
    int step = n <= 32 ? 1 : n <= 64 ? 2 : n <= 128 ? 4 : n <= 512 ? 8 : 32;
    return std::min((n + step - 1) / step * step, kMaxArtSize);
}

void SceneDrawer::Draw(engine::World& world, int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);  // untextured shapes blend by their alpha
    for (engine::Camera* camera : engine::Camera::AllCameras()) DrawCamera(world, *camera);
    // Lifts the last camera's clip, which would otherwise cut off the UI.
    SDL_RenderSetClipRect(renderer_, nullptr);
    DrawUi(world);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Uploads of raw textures no longer drawn go.
    for (auto it = raw_.begin(); it != raw_.end();) {
        // An entry stays only if its flag was set by the end of this frame; clearing the flag
        // means the next frame has to set it again.
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = raw_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void SceneDrawer::DrawCamera(engine::World& world, engine::Camera& camera) {
    engine::Rect pr = camera.pixelRect();
    // Checked before the conversions below, since rounding a non-finite value to an integer has no
    // defined result.
    if (!Finite(pr)) return;
    // SDL wants the top edge counted from above: in a target 1000 high, a view at y = 0 with
    // height 250 gets clip.y = 750.
    SDL_Rect clip{static_cast<int>(std::lround(pr.x)), static_cast<int>(std::lround(height_ - pr.y - pr.height)),
                  static_cast<int>(std::lround(pr.width)), static_cast<int>(std::lround(pr.height))};
    if (clip.w <= 0 || clip.h <= 0) return;
    SDL_RenderSetClipRect(renderer_, &clip);
    if (camera.clearFlags == engine::Camera::ClearFlags::SolidColor) {
        Color bg = camera.backgroundColor;
        // Made opaque because FillRect blends; a translucent background would let earlier cameras
        // show through.
        bg.a = 1;
        FillRect(pr, bg);
    }
    for (engine::Renderer* r : engine::Renderer::CollectForDrawing(world))
        if (camera.SeesLayer(r->gameObject().layer())) DrawRenderer(camera, *r);
}

void SceneDrawer::DrawRenderer(const engine::Camera& camera, engine::Renderer& r) {
    // A kind without a branch here is skipped silently, so a new renderer type needs its own.
    if (auto* s = dynamic_cast<engine::SpriteRenderer*>(&r)) DrawSprite(camera, *s);
    else if (auto* l = dynamic_cast<engine::LineRenderer*>(&r)) DrawLine(camera, *l);
    else if (auto* t = dynamic_cast<engine::TrailRenderer*>(&r)) DrawTrail(camera, *t);
    else if (auto* p = dynamic_cast<engine::ParticleSystem*>(&r)) DrawParticles(camera, *p);
}

void SceneDrawer::DrawSprite(const engine::Camera& camera, const engine::SpriteRenderer& sprite) {
    if (sprite.sprite.empty() || !(sprite.color.a > 0)) return;
    const engine::Affine& m = sprite.transform().localToWorld();
    if (!InDepth(camera, m.t)) return;
    Vector2 half = sprite.drawSize() * 0.5f;
    auto at = [&](float x, float y) { return ToTarget(camera.WorldToScreenPoint(m.Point({x, y, 0}))); };
    Vector2 tl = at(-half.x, half.y), tr = at(half.x, half.y), br = at(half.x, -half.y), bl = at(-half.x, -half.y);
    // Measured along the projected edges rather than the bounding box, so a rotated sprite asks
    // for art of its unrotated size.
    float w = Vector2::Distance(tl, tr), h = Vector2::Distance(tl, bl);
    if (!(w >= 0.5f && h >= 0.5f && w <= kMaxExtent && h <= kMaxExtent)) return;  // NaN fails too
    SDL_Texture* tex = Art(sprite.sprite, ArtSize(w), ArtSize(h), true);
    if (!tex) return;
    // Flips swap the texture coordinates and leave the corners where they are.
    float u0 = sprite.flipX ? 1.f : 0.f, u1 = 1 - u0, v0 = sprite.flipY ? 1.f : 0.f, v1 = 1 - v0;
    Corner corners[4] = {{tl, {u0, v0}}, {tr, {u1, v0}}, {br, {u1, v1}}, {bl, {u0, v1}}};
    DrawQuad(tex, corners, sprite.color);
}

void SceneDrawer::DrawParticles(const engine::Camera& camera, const engine::ParticleSystem& system) {
    SDL_Texture* disc = SoftDisc();
    if (!disc) return;
    for (const auto& p : system.particles()) {
        if (!InDepth(camera, p.position)) continue;
        // Runs from 0 at birth to 1 at the end; a lifetime of 0 or less counts as ended, so its
        // alpha becomes 0 and the particle is skipped.
        float life = p.lifetime > 0 ? engine::Clamp01(static_cast<float>(p.age) / p.lifetime) : 1.f;
        Color c = p.color;
        c.a *= 1 - life;
        if (!(c.a > 0)) continue;
        // Shrinks to half size over the lifetime: size 0.4 at half life with 100 pixels per unit
        // gives 0.4 * 0.75 * 0.5 * 100 = 15.
        float radius = p.size * (1 - 0.5f * life) * 0.5f * PixelsPerUnit(camera, p.position);
        if (!(radius > 0.25f)) continue;
        Vector2 o = ToTarget(camera.WorldToScreenPoint(p.position));
        if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(radius)) continue;
        Corner corners[4] = {{{o.x - radius, o.y - radius}, {0, 0}},
                             {{o.x + radius, o.y - radius}, {1, 0}},
                             {{o.x + radius, o.y + radius}, {1, 1}},
                             {{o.x - radius, o.y + radius}, {0, 1}}};
        DrawQuad(disc, corners, c);
    }
}

SDL_Texture* SceneDrawer::Art(const std::string& sprite, int width, int height, bool labelled) {
    // The key has to name everything the painting depends on. Without the L or U prefix, labelled
    // and unlabelled art of one size would share a texture.
    std::string key = (labelled ? "L|" : "U|") + sprite + "|" + std::to_string(width) + "x" + std::to_string(height);
    return art_.Get(key, [&] {
        ArtStyle style = SpriteArt::For(sprite);
        // UI panels of unknown names carry texts of their own: no label on them.
        if (!labelled && style.category == ArtCategory::Unknown) style.text.clear();
        return ArtPainter::Paint(style, width, height, &fonts_);
    });
}

SDL_Texture* SceneDrawer::TextTexture(const std::string& text, int size, bool bold, bool italic) {
    // The free text comes last, after the first bar, so no text can be mistaken for a size or
    // style: bold "Play" at 24 is "24b|Play".
    std::string key = std::to_string(size) + (bold ? "b" : "") + (italic ? "i" : "") + "|" + text;
    return text_.Get(key, [&] { return fonts_.Render(text, size, bold, italic); });
}

SDL_Texture* SceneDrawer::SoftDisc() {
    // Built on first use and then kept; if the upload gives null, the next call tries again.
    if (disc_) return disc_;
    constexpr int n = 64;
    Pixmap p(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = engine::Clamp01(1 - d);
            // A smooth falloff with no visible rim: alpha is 1 at the centre, 0.5 at half the
            // radius and 0 from the edge outwards. White lets the particle's colour tint it.
            p.Set(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
        }
    disc_ = TextureCache::Upload(renderer_, p);
    return disc_;
}

// The corners must go round the quad in order, as the two triangles share the diagonal from corner
// 0 to corner 2. A null texture gives plain colour.
void SceneDrawer::DrawQuad(SDL_Texture* texture, const Corner (&corners)[4], Color color) {
    SDL_Color c = ToSdl(color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{corners[i].at.x, corners[i].at.y}, c, {corners[i].uv.x, corners[i].uv.y}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

void SceneDrawer::FillRect(engine::Rect screen, Color color) {
    // The rectangle's top in screen space is y + height; from there the corners go down by adding
    // to y.
    Vector2 tl = ToTarget(Vector2{screen.x, screen.y + screen.height});
    Corner corners[4] = {{tl, {0, 0}},
                         {{tl.x + screen.width, tl.y}, {1, 0}},
                         {{tl.x + screen.width, tl.y + screen.height}, {1, 1}},
                         {{tl.x, tl.y + screen.height}, {0, 1}}};
    DrawQuad(nullptr, corners, color);
}

}  // namespace window
