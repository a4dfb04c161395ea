// Lines of styled text: wrapping, newlines, long words and runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/TextLayout.h"

namespace {

using engine::TextRun;
using window::TextBlock;
using window::TextLayout;

// Every byte is `size` pixels wide; a line is size + 2 high.
class FixedMetrics : public window::TextMetrics {
public:
    // Counts bytes rather than characters, so the expected widths can be worked out by hand: "aa
    // bb" at size 10 is 50.
    int Width(std::string_view s, int size, bool, bool) const override { return static_cast<int>(s.size()) * size; }
    int LineHeight(int size, bool, bool) const override { return size + 2; }
};

TextRun MakeRun(std::string text, int size = 10) {
    TextRun r;
    r.text = std::move(text);
    r.size = size;
    return r;
}

// Joins the pieces of each line, so the comparison ignores how a line is split into pieces. A line
// without pieces still gives an empty string and keeps its place.
std::vector<std::string> Lines(const TextBlock& b) {
    std::vector<std::string> out;
    for (const auto& line : b.lines) {
        std::string s;
        for (const auto& p : line.pieces) s += p.text;
        out.push_back(s);
    }
    return out;
}

TEST(TextLayout, BreaksLinesAtSpacesNewlinesAndInsideWordsTooLong) {
    struct Case {
        const char* text;
        float wrap;
        std::vector<std::string> lines;
    };
    FixedMetrics m;
    // The limit is inclusive: "aa bb" measures exactly 50 and stays whole. At 35, three letters
    // take 30 and a fourth would make 40, so the long word breaks after each third letter.
    for (const Case& c : {Case{"aa bb cc", 50, {"aa bb", "cc"}},
                          Case{"aa bb cc", 0, {"aa bb cc"}},            // no wrapping
                          Case{"aa    bb", 30, {"aa", "bb"}},           // the spaces at a break go
                          Case{"a\n\nb", 100, {"a", "", "b"}},          // an empty line stays
                          Case{"abcdefgh", 35, {"abc", "def", "gh"}},   // a word wider than the line
                          Case{"x abcdefgh", 35, {"x", "abc", "def", "gh"}},
                          Case{"", 50, {""}}}) {
        TextBlock b = TextLayout::Lay({MakeRun(c.text)}, c.wrap, 1, m);
        EXPECT_EQ(Lines(b), c.lines) << '"' << c.text << "\" in " << c.wrap;
        for (const auto& line : b.lines) {
            // Size 10 plus 2, times a spacing of 1. Lines without text must have this height too.
            EXPECT_FLOAT_EQ(line.height, 12) << c.text;
            // A wrap of 0 means no limit, so there is no width to hold the line to.
            if (c.wrap > 0 && !line.pieces.empty()) {
                EXPECT_LE(line.width, c.wrap) << c.text;
            }
        }
    }
}

TEST(TextLayout, RunsKeepTheirSizesAndPlaceOnOneLine) {
    FixedMetrics m;
    TextBlock b = TextLayout::Lay({MakeRun("ab "), MakeRun("cd", 20)}, 0, 1.5f, m);
    ASSERT_EQ(b.lines.size(), 1u);
    const auto& pieces = b.lines[0].pieces;
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text, "ab ");
    // The second run starts where the first ends, its trailing space included: 3 bytes at size 10.
    EXPECT_FLOAT_EQ(pieces[1].x, 30);
    EXPECT_FLOAT_EQ(pieces[1].width, 40);
    EXPECT_FLOAT_EQ(b.width, 70);
    EXPECT_FLOAT_EQ(b.height, 22 * 1.5f);  // the taller run sets the line
}

}  // namespace
