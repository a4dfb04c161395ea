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
        order_.splice(order_.begin(), order_, it->second.use);
        return it->second.texture;
    }
    SDL_Texture* t = Upload(renderer_, make());
    if (!t) return nullptr;
    while (entries_.size() >= capacity_ && !order_.empty()) {
        auto old = entries_.find(order_.back());
        SDL_DestroyTexture(old->second.texture);
        entries_.erase(old);
        order_.pop_back();
    }
    order_.push_front(key);
    entries_[key] = {t, order_.begin()};
    return t;
}

void TextureCache::Clear() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    entries_.clear();
    order_.clear();
}

}  // namespace window
