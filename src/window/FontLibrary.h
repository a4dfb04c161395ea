#pragma once
// The window's fonts: DejaVu Sans in four styles, opened per pixel size on
// first use and kept. Needs no display, so the art can be painted headless.
//
// A missing font file is logged once and its texts are left out (the game
// goes on without them).
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "window/GlyphSource.h"
#include "window/TextLayout.h"

namespace window {

class FontLibrary final : public GlyphSource, public TextMetrics {
public:
    // The folder of the font files; empty: the one the build names.
    explicit FontLibrary(std::filesystem::path folder = {});
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when the font library could not start or no font file opens.
    bool ok() const;

    // The text's width in pixels at a size (0 when it cannot be measured).
    int Width(std::string_view utf8, int pixelSize, bool bold, bool italic) const override;
    // Distance from one line to the next at a size.
    int LineHeight(int pixelSize, bool bold, bool italic) const override;
    // From the top of a rendered text to its baseline.
    int Ascent(int pixelSize, bool bold, bool italic) const;
    // White text with the glyph coverage in alpha; empty for an empty text or a missing font.
    Pixmap Render(std::string_view utf8, int pixelSize, bool bold, bool italic) const;

    Pixmap RenderText(std::string_view utf8, int pixelHeight, bool bold) const override {
        return Render(utf8, pixelHeight, bold, false);
    }

private:
    void* Font(int pixelSize, bool bold, bool italic) const;  // a TTF_Font, null when missing

    std::filesystem::path folder_;
    bool started_ = false;
    mutable std::map<std::tuple<int, bool, bool>, void*> fonts_;
    mutable bool reportedMissing_ = false;
};

}  // namespace window
