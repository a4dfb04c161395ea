#include "window/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/Log.h"

#ifndef MATCH3_FONT_DIR
#define MATCH3_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace window {
namespace {
constexpr int kMinSize = 4;
constexpr int kMaxSize = 400;
// Counts size and style pairs, failed ones included.
constexpr size_t kMaxOpenFonts = 48;

const char* FileFor(bool bold, bool italic) {
    if (bold && italic) return "DejaVuSans-BoldOblique.ttf";
    if (bold) return "DejaVuSans-Bold.ttf";
    if (italic) return "DejaVuSans-Oblique.ttf";
    return "DejaVuSans.ttf";
}
}  // namespace

FontLibrary::FontLibrary(std::filesystem::path folder) : folder_(folder.empty() ? MATCH3_FONT_DIR : std::move(folder)) {
    started_ = TTF_Init() == 0;
    if (!started_) engine::Log::Error(std::string("FontLibrary: the font library did not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
    if (started_) TTF_Quit();
}

// Tries the regular face at size 16, which also leaves it in the cache.
bool FontLibrary::ok() const { return started_ && Font(16, false, false) != nullptr; }

// The handle stays the library's: a later call may empty the cache and close it, so use it at once
// and do not keep it.
void* FontLibrary::Font(int pixelSize, bool bold, bool italic) const {
    if (!started_) return nullptr;
    // Clamped before the key is made, so sizes 1 and 4 share one entry and 1000 is opened as 400.
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    auto key = std::make_tuple(pixelSize, bold, italic);
    // A cached null is returned as well, which spares a missing file from being tried again for
    // every text.
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (fonts_.size() >= kMaxOpenFonts) {
        // Sizes come and go with best fit and scale tweens; keep the set small.
        for (auto& [k, font] : fonts_)
            if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
        fonts_.clear();
    }
    std::filesystem::path file = folder_ / FileFor(bold, italic);
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!font && (bold || italic)) {
        // A style whose file is missing is drawn in the regular face (its own handle).
        font = TTF_OpenFont((folder_ / FileFor(false, false)).string().c_str(), pixelSize);
    }
    // The flag outlives a cleared cache, so later failures stay silent.
    if (!font && !reportedMissing_) {
        reportedMissing_ = true;
        engine::Log::Error("FontLibrary: cannot open " + file.string() + ": " + TTF_GetError() +
                           "; texts are not drawn");
    }
    fonts_[key] = font;
    return font;
}

int FontLibrary::Width(std::string_view utf8, int pixelSize, bool bold, bool italic) const {
    auto* font = static_cast<TTF_Font*>(Font(pixelSize, bold, italic));
    if (!font || utf8.empty()) return 0;
    int w = 0, h = 0;
    // A string_view need not end in a zero byte, which SDL_ttf expects, hence the copy.
    std::string text(utf8);
    return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

int FontLibrary::LineHeight(int pixelSize, bool bold, bool italic) const {
    auto* font = static_cast<TTF_Font*>(Font(pixelSize, bold, italic));
    // Without a font the requested size stands in, at least 1, so lines of text still move down.
    return font ? TTF_FontLineSkip(font) : std::max(pixelSize, 1);
}

int FontLibrary::Ascent(int pixelSize, bool bold, bool italic) const {
    auto* font = static_cast<TTF_Font*>(Font(pixelSize, bold, italic));
    return font ? TTF_FontAscent(font) : std::max(pixelSize, 1);
}

Pixmap FontLibrary::Render(std::string_view utf8, int pixelSize, bool bold, bool italic) const {
    auto* font = static_cast<TTF_Font*>(Font(pixelSize, bold, italic));
    if (!font || utf8.empty()) return {};
    std::string text(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return {};
    // RGBA32 fixes the byte order as red, green, blue, alpha on every machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, so a failed conversion does not leak it.
    SDL_FreeSurface(surface);
    if (!rgba) return {};
    Pixmap out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Surface rows can be padded, so each row is copied on its own, stepping by the pitch of
    // either side.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.data()[static_cast<size_t>(y) * out.pitch()],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(out.pitch()));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace window
