/*
 * Splits marked-up text into runs of uniform style. ParseRichText scans the source once,
 * collecting literal characters in a buffer; ParseTag judges each bracketed piece, and an accepted
 * tag flushes the buffer under the old style before changing the open styles. Runs() supplies the
 * component's own style as the base, and PlainText() joins the resulting runs, so both agree on
 * which tags are markup.
 */
#include "engine/Text.h"

#include <charconv>

namespace engine {

namespace {

enum class Tag { None, BoldOpen, BoldClose, ItalicOpen, ItalicClose, SizeOpen, SizeClose, ColorOpen, ColorClose };

// Reads hex digits into 0..1: "ff" gives 255 / 255 = 1, "80" gives 128 / 255, about 0.502. Parsing
// has to reach the end of the piece, so "1g" fails even though its first digit is valid.
bool HexByte(std::string_view s, float& out) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    out = static_cast<float>(v) / 255.f;
    return true;
}

bool ParseColor(std::string_view s, Color& out) {
    if (!s.empty() && s[0] == '#') {
        s.remove_prefix(1);
        if (s.size() != 6 && s.size() != 8) return false;
        // Filled locally and copied out at the end, so a bad digit in a later channel leaves `out`
        // untouched. With six digits alpha keeps Color's default.
        Color c;
        if (!HexByte(s.substr(0, 2), c.r) || !HexByte(s.substr(2, 2), c.g) || !HexByte(s.substr(4, 2), c.b))
            return false;
        if (s.size() == 8 && !HexByte(s.substr(6, 2), c.a)) return false;
        out = c;
        return true;
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"black", {0, 0, 0, 1}},       {"white", {1, 1, 1, 1}},          {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},    {"blue", {0, 0, 1, 1}},           {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},        {"magenta", {1, 0, 1, 1}},        {"orange", {1, 0.647f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    // The match is exact and case-sensitive: "red" is found, "Red" is not and makes the whole tag
    // literal.
    for (const auto& n : kNames)
        if (n.name == s) {
            out = n.color;
            return true;
        }
    return false;
}

// Tag::None means "not markup". `size` and `color` mean something only when the matching open tag
// is returned: "size=12px" writes 12 to `size` and still gives None because of the trailing
// letters. "size=0" and numbers too large for int are rejected as well.
Tag ParseTag(std::string_view tag, int& size, Color& color) {
    if (tag == "b") return Tag::BoldOpen;
    if (tag == "/b") return Tag::BoldClose;
    if (tag == "i") return Tag::ItalicOpen;
    if (tag == "/i") return Tag::ItalicClose;
    if (tag == "/size") return Tag::SizeClose;
    if (tag == "/color") return Tag::ColorClose;
    if (tag.starts_with("size=")) {
        std::string_view v = tag.substr(5);
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
        return ec == std::errc() && p == v.data() + v.size() && size > 0 ? Tag::SizeOpen : Tag::None;
    }
    if (tag.starts_with("color=")) return ParseColor(tag.substr(6), color) ? Tag::ColorOpen : Tag::None;
    return Tag::None;
}

bool SameStyle(const TextRun& a, const TextRun& b) {
    return a.color == b.color && a.bold == b.bold && a.italic == b.italic && a.size == b.size;
}

}  // namespace

std::vector<TextRun> Text::ParseRichText(std::string_view source, const TextRun& base) {
    std::vector<TextRun> runs;
    // Bold and italic are depth counters, so in "<b><b>x</b>y</b>" the y is still bold. Sizes and
    // colours are stacks, so a closing tag returns to the enclosing value. Kinds are tracked
    // separately and may overlap: in "<b><i>x</b>y</i>" the y is italic only.
    int bold = 0, italic = 0;
    std::vector<int> sizes;
    std::vector<Color> colors;
    std::string pending;
    // Emits the buffered text in the style open at this moment, so it has to run before a tag
    // changes the counters or stacks. Text whose style equals the last run's is appended to it:
    // "a<b></b>b" ends as the single run "ab".
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun r = base;
        // Tags can add bold or italic to the base but cannot remove what the base already has.
        r.bold = base.bold || bold > 0;
        r.italic = base.italic || italic > 0;
        if (!sizes.empty()) r.size = sizes.back();
        if (!colors.empty()) r.color = colors.back();
        if (!runs.empty() && SameStyle(runs.back(), r)) {
            runs.back().text += pending;
        } else {
            r.text = std::move(pending);
            runs.push_back(std::move(r));
        }
        // A moved-from string has unspecified contents; clearing it makes the buffer empty again
        // for the next run.
        pending.clear();
    };
    size_t i = 0;
    while (i < source.size()) {
        if (source[i] == '<') {
            // The nearest '>' ends the candidate. In "a < b <i>" the first candidate is " b <i",
            // which is no tag.
            size_t close = source.find('>', i + 1);
            if (close != std::string_view::npos) {
                int size = 0;
                Color color;
                Tag tag = ParseTag(source.substr(i + 1, close - i - 1), size, color);
                // A closing tag with nothing open to close is literal text.
                bool valid = tag != Tag::None && !(tag == Tag::BoldClose && bold == 0) &&
                             !(tag == Tag::ItalicClose && italic == 0) && !(tag == Tag::SizeClose && sizes.empty()) &&
                             !(tag == Tag::ColorClose && colors.empty());
                if (valid) {
                    flush();
                    switch (tag) {
                        case Tag::BoldOpen: ++bold; break;
                        case Tag::BoldClose: --bold; break;
                        case Tag::ItalicOpen: ++italic; break;
                        case Tag::ItalicClose: --italic; break;
                        case Tag::SizeOpen: sizes.push_back(size); break;
                        case Tag::SizeClose: sizes.pop_back(); break;
                        case Tag::ColorOpen: colors.push_back(color); break;
                        case Tag::ColorClose: colors.pop_back(); break;
                        case Tag::None: break;
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        // Reached for ordinary characters, for '<' without a '>', and for rejected tags. Only one
        // character is consumed, so a real tag inside a rejected candidate is still found when the
        // scan gets there.
        pending += source[i++];
    }
    // Emits the tail; a tag left unclosed styles everything up to the end.
    flush();
    return runs;
}

std::vector<TextRun> Text::Runs() const {
    TextRun base;
    base.color = color;
    base.size = fontSize;
    base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    if (supportRichText) return ParseRichText(text, base);
    // Matches the rich path, where empty text also yields no runs.
    if (text.empty()) return {};
    base.text = text;
    return {base};
}

std::string Text::PlainText() const {
    std::string out;
    for (const auto& r : Runs()) out += r.text;
    return out;
}

}  // namespace engine
