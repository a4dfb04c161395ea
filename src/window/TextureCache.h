#pragma once
// Textures made from pixmaps, kept by key and dropped least recently used
// first once the cache is full (sizes change with every scale tween, so the
// set of keys never stops growing on its own).
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

#include "window/Pixmap.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace window {

class TextureCache {
public:
    // At most `capacity` textures and `budget` bytes of pixels.
    TextureCache(SDL_Renderer* renderer, size_t capacity, size_t budget = size_t{256} << 20)
        : renderer_(renderer), capacity_(capacity), budget_(budget) {}
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture under key, painted by make() on a miss; null when make
    // gives an empty pixmap or the texture cannot be made.
    SDL_Texture* Get(const std::string& key, const std::function<Pixmap()>& make);
    void Clear();
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }

    // A texture from a pixmap, blending with straight alpha; null on failure.
    static SDL_Texture* Upload(SDL_Renderer* renderer, const Pixmap& pixels);

private:
    struct Entry {
        SDL_Texture* texture;
        size_t bytes;
        std::list<std::string>::iterator use;
    };
    void DropOldest();

    SDL_Renderer* renderer_;
    size_t capacity_;
    size_t budget_;
    size_t bytes_ = 0;
    std::list<std::string> order_;  // most recently used first
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace window
