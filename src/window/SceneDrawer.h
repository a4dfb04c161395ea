#pragma once
// Draws what the loaded scenes hold into the current render target, which
// has the engine screen's size.
//
// Order: the target is cleared to black; every active camera by depth
// clears its part of the screen (SolidColor) and draws the active, enabled
// renderers of the layers it sees, in the one drawing order of Renderer
// (sorting layer, order in layer, z, creation), clipped to its rectangle;
// renderers nearer than its near plane or beyond its far plane are left
// out, as a camera does. Then the canvases' draw list goes on top: images,
// raw images and texts, clipped by their masks.
//
// Sprites are procedural art by name (SpriteArt), painted at the size they
// take on screen and kept as textures; colour, alpha, flips, scale and
// rotation (parents' included) apply. Lines and trails are strips whose
// colour and width follow their gradients; particles are soft discs that
// shrink and fade with their age.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Math.h"
#include "window/FontLibrary.h"
#include "window/TextLayout.h"
#include "window/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Camera;
class Image;
class LineRenderer;
class ParticleSystem;
class RawImage;
class Renderer;
class SpriteRenderer;
class Text;
class Texture2D;
class TrailRenderer;
class World;
}  // namespace engine

namespace window {

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, const FontLibrary& fonts);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Draws the world into the current target of width x height pixels.
    void Draw(engine::World& world, int width, int height);

    // Pixel size at which art is painted: rounded up to steps that grow with
    // the size, so a tween does not paint a texture per frame.
    static int ArtSize(float pixels);

    // A corner in SDL target pixels (origin top left) and its texture place.
    struct Corner {
        engine::Vector2 at;
        engine::Vector2 uv;
    };

private:
    struct Strip {
        engine::Vector2 at;
        float halfWidth;
        engine::Color color;
    };

    void DrawCamera(engine::World& world, engine::Camera& camera);
    void DrawRenderer(const engine::Camera& camera, engine::Renderer& r);
    void DrawSprite(const engine::Camera& camera, const engine::SpriteRenderer& sprite);
    void DrawLine(const engine::Camera& camera, const engine::LineRenderer& line);
    void DrawTrail(const engine::Camera& camera, const engine::TrailRenderer& trail);
    void DrawParticles(const engine::Camera& camera, const engine::ParticleSystem& system);
    // Points with a width in world units; t of each point along the path is its share of the length.
    void DrawPath(const engine::Camera& camera, const std::vector<engine::Vector3>& points, bool loop,
                  const std::function<engine::Color(float)>& colorAt, const std::function<float(float)>& widthAt);
    void DrawStrip(const std::vector<Strip>& strip, bool loop);

    void DrawUi(engine::World& world);
    void DrawImage(const engine::UiDrawItem& item, const engine::Image& image);
    void DrawRawImage(const engine::UiDrawItem& item, const engine::RawImage& raw);
    void DrawText(const engine::UiDrawItem& item, const engine::Text& text);
    void SetClip(const engine::UiDrawItem& item);

    SDL_Texture* Art(const std::string& sprite, int width, int height, bool labelled);
    SDL_Texture* TextTexture(const std::string& text, int size, bool bold, bool italic);
    SDL_Texture* SoftDisc();
    void DrawQuad(SDL_Texture* texture, const Corner (&corners)[4], engine::Color color);
    void FillRect(engine::Rect screen, engine::Color color);  // engine screen pixels

    static bool Finite(engine::Rect r) {
        return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
    }
    // A screen point (origin bottom left) in target pixels (origin top left).
    engine::Vector2 ToTarget(engine::Vector3 screen) const {
        return {screen.x, static_cast<float>(height_) - screen.y};
    }
    engine::Vector2 ToTarget(engine::Vector2 screen) const { return {screen.x, static_cast<float>(height_) - screen.y}; }

    struct TextCacheEntry {
        std::string key;
        TextBlock block;
        std::vector<engine::TextRun> runs;
        engine::Color baseColor;  // the text's colour when laid out: runs of it follow the text's colour now
        bool used = false;
    };
    const TextCacheEntry& Layout(const engine::UiDrawItem& item, const engine::Text& text);

    SDL_Renderer* renderer_;
    const FontLibrary& fonts_;
    TextureCache art_;
    TextureCache text_;
    SDL_Texture* disc_ = nullptr;
    struct Uploaded {
        std::weak_ptr<engine::Texture2D> source;  // a new texture at a freed one's address is not mistaken for it
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        bool used = false;
    };
    std::unordered_map<const engine::Texture2D*, Uploaded> raw_;
    std::unordered_map<const engine::Graphic*, TextCacheEntry> layouts_;
    std::vector<engine::UiDrawItem> drawList_;
    int width_ = 1;
    int height_ = 1;
};

}  // namespace window
