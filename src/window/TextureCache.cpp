/*
 * Textures are looked up by key; on a miss the pixmap is painted, uploaded, and room is made by
 * dropping entries from the back of the use list. The list, the map and the byte total describe
 * the same textures, so they have to change together.
 */
#include "window/TextureCache.h"

#include <SDL.h>

namespace window {

SDL_Texture* TextureCache::Upload(SDL_Renderer* renderer, const Pixmap& pixels) {
    if (!renderer || pixels.empty()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width(),
                                       pixels.height());
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data().data(), pixels.pitch());
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

SDL_Texture* TextureCache::Get(const std::string& key, const std::function<Pixmap()>& make) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        // splice relinks the node without copying it, so the iterator kept in the entry stays
        // valid.
        order_.splice(order_.begin(), order_, it->second.use);
        return it->second.texture;
    }
    Pixmap pixels = make();
    SDL_Texture* t = Upload(renderer_, pixels);
    if (!t) return nullptr;
    // A texture bigger than the budget empties the cache and is then kept alone.
    const size_t size = pixels.data().size();
    while (!order_.empty() && (entries_.size() >= capacity_ || bytes_ + size > budget_)) DropOldest();
    order_.push_front(key);
    entries_[key] = {t, size, order_.begin()};
    bytes_ += size;
    return t;
}

void TextureCache::DropOldest() {
    auto old = entries_.find(order_.back());
    SDL_DestroyTexture(old->second.texture);
    bytes_ -= old->second.bytes;
    entries_.erase(old);
    order_.pop_back();
}

void TextureCache::Clear() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    entries_.clear();
    order_.clear();
    bytes_ = 0;
}

}  // namespace window
