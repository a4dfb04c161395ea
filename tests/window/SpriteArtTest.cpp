// The procedural art: every sprite the game's templates use has art of its
// own, pieces and obstacles look apart, and the marks mean what they say.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/BoardTemplates.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "level/MapDataCollectBlock.h"
#include "pieces/BlockInterface.h"
#include "pieces/Chip.h"
#include "pieces/ObstacleTemplates.h"
#include "pieces/PieceTemplates.h"
#include "play/CPanelGameUI.h"
#include "window/ArtPainter.h"
#include "window/FontLibrary.h"
#include "window/SpriteArt.h"

namespace {

using engine::Color;
using window::ArtCategory;
using window::ArtPainter;
using window::Pixmap;
using window::SpriteArt;

// The sprite names of the registered templates, with what carries them.
struct SpritesInUse {
    std::map<std::string, std::string> all;  // sprite -> a template using it
    std::set<std::string> pieces;            // on objects with a piece component
    std::set<std::string> obstacles;         // on objects with an obstacle component
};

// Builds each registered template in a scratch world and sorts the sprites found there. The world
// dies on return, but the result holds copies of the names. Two tests call this, so the
// registration functions must bear being run twice in one process.
SpritesInUse CollectSprites() {
    game::RegisterPieceTemplates();
    game::RegisterObstacleTemplates();
    game::RegisterBoardTemplates();
    engine::World world;
    SpritesInUse out;
    for (const std::string& name : engine::Templates::Names()) {
        // Inactive: the components are looked at, not started.
        engine::GameObject* root = engine::Templates::InstantiateInactive(world, name);
        if (!root) continue;
        // A piece is recognised by a Chip on the root alone, an obstacle by a BlockInterface
        // anywhere below it, inactive children included. A sprite can land in both sets.
        bool piece = root->GetComponent<game::Chip>() != nullptr;
        bool obstacle = root->GetComponentInChildren<game::BlockInterface>(true) != nullptr;
        for (auto* r : root->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
            if (r->sprite.empty()) continue;
            // emplace keeps the first template met for a sprite, so a failure message names one
            // user, not all of them.
            out.all.emplace(r->sprite, name);
            if (piece) out.pieces.insert(r->sprite);
            if (obstacle) out.obstacles.insert(r->sprite);
        }
    }
    return out;
}

// Share of pixels that differ clearly (colour and alpha, premultiplied).
float Difference(const Pixmap& a, const Pixmap& b) {
    // Both pixmaps must have the same size: the loops run over a's and read b at the same
    // coordinates.
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // Colour is weighted by alpha, so whatever colour a fully transparent pixel holds
            // doesn't count. Opaque red against full transparency gives 1 for red and 1 for alpha,
            // 2 in all, well over the limit.
            Color p = a.Get(x, y), q = b.Get(x, y);
            float d = std::fabs(p.r * p.a - q.r * q.a) + std::fabs(p.g * p.a - q.g * q.a) +
                      std::fabs(p.b * p.a - q.b * q.a) + std::fabs(p.a - q.a);
            if (d > 0.3f) ++differ;
        }
    return static_cast<float>(differ) / static_cast<float>(a.width() * a.height());
}

TEST(SpriteArt, EverySpriteTheGameUsesHasArtOfItsOwn) {
    SpritesInUse used = CollectSprites();
    // Without these floors, a registration that yields nothing would let the loop below pass with
    // nothing checked.
    ASSERT_GT(used.pieces.size(), 20u);
    ASSERT_GT(used.obstacles.size(), 20u);
    for (const auto& [sprite, templ] : used.all)
        EXPECT_NE(SpriteArt::For(sprite).category, ArtCategory::Unknown) << sprite << " (template " << templ << ")";
    // The numbered chocolate swaps its sprite at run time, by colour and number.
    for (const char* sprite : {"NumberChocolate_Red_1", "NumberChocolate_Purple_9"})
        EXPECT_EQ(SpriteArt::For(sprite).category, ArtCategory::Piece) << sprite;
}

TEST(SpriteArt, PiecesAndObstaclesLookApartAtAGlance) {
    SpritesInUse used = CollectSprites();
    // Merging into one set keeps a sprite used by both kinds from being compared with itself,
    // which would give a difference of 0 and fail.
    std::set<std::string> names(used.pieces.begin(), used.pieces.end());
    names.insert(used.obstacles.begin(), used.obstacles.end());
    for (const char* extra : {"NumberChocolate_Red_1", "NumberChocolate_Red_2", "NumberChocolate_Blue_1"})
        names.insert(extra);
    window::FontLibrary fonts;
    ASSERT_TRUE(fonts.ok());
    std::vector<std::pair<std::string, Pixmap>> art;
    // The fonts are passed so that written text counts as a difference too, for sprites that
    // differ by their number.
    for (const std::string& n : names) art.emplace_back(n, ArtPainter::Paint(SpriteArt::For(n), 64, 64, &fonts));
    for (size_t i = 0; i < art.size(); ++i)
        for (size_t j = i + 1; j < art.size(); ++j)
            EXPECT_GT(Difference(art[i].second, art[j].second), 0.01f) << art[i].first << " vs " << art[j].first;
}

TEST(SpriteArt, EachColourHasItsOwnColourAndShape) {
    std::vector<Pixmap> silhouettes;
    for (int c = 0; c < 6; ++c) {
        // Painted without fonts, so no lettering can add to the silhouette.
        Pixmap p = ArtPainter::Paint(SpriteArt::For("Chip_" + std::string(game::PieceColourName(c))), 64, 64);
        // Shape alone: white where the piece is.
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) p.Set(x, y, {1, 1, 1, p.Alpha(x, y)});
        silhouettes.push_back(p);
    }
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) {
            // With all pixels white, Difference sees alpha alone, counted four times: a pixel
            // differs once its alpha is more than 0.075 apart. At least 205 of the 4096 pixels
            // must do so.
            EXPECT_GT(Difference(silhouettes[static_cast<size_t>(a)], silhouettes[static_cast<size_t>(b)]), 0.05f)
                << "shapes " << a << " and " << b;
            Color p = SpriteArt::PieceColor(a), q = SpriteArt::PieceColor(b);
            float d = std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
            EXPECT_GT(d, 0.35f) << "colours " << a << " and " << b;
        }
}

// Colour changes met along a line through the middle.
int Changes(const Pixmap& p, bool horizontal) {
    // Scans the middle half of the line, pixels 16 to 47 of a 64-pixel tile, which keeps the
    // outline and background out of the count. The pixmap must be square, because the width bounds
    // the vertical scan as well.
    int changes = 0;
    Color last = horizontal ? p.Get(p.width() / 4, p.height() / 2) : p.Get(p.width() / 2, p.height() / 4);
    for (int k = p.width() / 4; k < p.width() * 3 / 4; ++k) {
        Color c = horizontal ? p.Get(k, p.height() / 2) : p.Get(p.width() / 2, k);
        // Compares neighbouring pixels, so a gentle gradient adds nothing however far it runs; a
        // single step must exceed 0.5 over the three channels. Alpha is ignored.
        if (std::fabs(c.r - last.r) + std::fabs(c.g - last.g) + std::fabs(c.b - last.b) > 0.5f) ++changes;
        last = c;
    }
    return changes;
}

TEST(SpriteArt, LineBombsAreStripedInTheirDirection) {
    struct Case {
        const char* sprite;
        bool stripesAcross;  // horizontal stripes: colour changes going up, none going across
    };
    for (Case c : {Case{"HBomb_Red", true}, Case{"VBomb_Red", false}, Case{"HBomb_Blue", true}, Case{"VBomb_Green", false}}) {
        Pixmap p = ArtPainter::Paint(SpriteArt::For(c.sprite), 64, 64);
        // A stripe crossed by the line counts twice, on entering and on leaving, so the 4 changes
        // asked for below amount to two full stripes.
        int alongX = Changes(p, true), alongY = Changes(p, false);
        if (c.stripesAcross) {
            EXPECT_GE(alongY, 4) << c.sprite;
            EXPECT_EQ(alongX, 0) << c.sprite;
        } else {
            EXPECT_GE(alongX, 4) << c.sprite;
            EXPECT_EQ(alongY, 0) << c.sprite;
        }
    }
}

TEST(SpriteArt, NamesWithoutArtGetALabelledTile) {
    struct Case {
        const char* name;
        const char* label;
    };
    // The expected labels fit one pattern: capitals and digits where a name has at least two of
    // them, otherwise its first four letters with the underscore skipped. HBomb_Pink belongs here
    // because a known prefix with an unknown colour still has no art.
    for (Case c : {Case{"PopupBackground", "PB"}, Case{"btn_ok", "btno"}, Case{"Chip", "Chip"},
                   Case{"HBomb_Pink", "HBP"}, Case{"Icon2x", "I2"}}) {
        window::ArtStyle style = SpriteArt::For(c.name);
        EXPECT_EQ(style.category, ArtCategory::Unknown) << c.name;
        EXPECT_EQ(style.shape, window::ArtShape::Tile) << c.name;
        EXPECT_EQ(style.text, c.label) << c.name;
    }
    // Two unknown names get their own colours; the label is drawn.
    EXPECT_NE(SpriteArt::For("PopupBackground").fill, SpriteArt::For("PopupFrame").fill);
    window::FontLibrary fonts;
    window::ArtStyle style = SpriteArt::For("PopupBackground");
    // The same style painted twice, differing just in the fonts, so the measured difference is the
    // label itself.
    Pixmap plain = ArtPainter::Paint(style, 64, 64), labelled = ArtPainter::Paint(style, 64, 64, &fonts);
    EXPECT_GT(Difference(plain, labelled), 0.02f);
}

TEST(SpriteArt, HitPointsAndNumbersAreWrittenOnTheArt) {
    struct Case {
        const char* sprite;
        const char* text;
    };
    // Where a sprite has both a kind and hit points, the text puts the kind before the slash and
    // the hit points after it: DigTreasureG3_HP2 reads G3/2.
    for (Case c : {Case{"Crunky_HP3", "3"}, Case{"Dig_HP2", "2"}, Case{"DigBomb2_HP1", "?2/1"},
                   Case{"DigTreasureG3_HP2", "G3/2"}, Case{"NumberChocolate_Green_7", "7"}, Case{"SpriteDrink_Red_2", "2"}})
        EXPECT_EQ(SpriteArt::For(c.sprite).text, c.text) << c.sprite;
}

}  // namespace

namespace {

// Every goal token's panel icon shows what the goal collects, the booster
// pictures tell the boosters apart, and neither falls back to a name label.
TEST(SpriteArtTest, PanelIconsShowTheirGoalsAndBoosters) {
    // Goes through the game's own token list and naming function, so a newly added token without
    // art fails here without an edit to the test.
    for (std::string_view token : game::MapDataCollectBlock::Tokens()) {
        const std::string name = game::CPanelGameUI::GetCollectIconNormalBlockName(std::string(token));
        EXPECT_NE(SpriteArt::For(name).category, ArtCategory::Unknown) << name;
    }
    // Icon numbers start at 1 and colour indexes at 0, so N1 pairs with colour 0 and N5 with shape
    // 4.
    EXPECT_EQ(SpriteArt::For("UI/CollectIcon/N1").fill, SpriteArt::PieceColor(0));
    EXPECT_EQ(SpriteArt::For("UI/CollectIcon/N5").shape, SpriteArt::PieceShape(4));
    // Compares what gets painted and leaves the category out.
    const auto same = [](std::string_view a, std::string_view b) {
        const window::ArtStyle x = SpriteArt::For(a), y = SpriteArt::For(b);
        return x.shape == y.shape && x.fill == y.fill && x.marks == y.marks && x.text == y.text;
    };
    EXPECT_TRUE(same("UI/CollectIcon/O2.3", "UI/CollectIcon/O2")) << "a graded token takes its kind's icon";
    EXPECT_FALSE(same("UI/CollectIcon/O8.3", "UI/CollectIcon/O8")) << "a treasure is no buried candy";
    // An unknown goal token gets a question mark, not the initials other unknown names are given.
    EXPECT_EQ(SpriteArt::For("UI/CollectIcon/Nonsense").text, "?");
    // The set drops equal entries, so it reaches five only if no two boosters share the same list
    // of marks.
    std::set<std::vector<window::ArtMark>> marks;
    for (const char* item : {"Item_7", "Item_8", "Item_16", "Item_17", "Item_18"}) {
        const window::ArtStyle s = SpriteArt::For(item);
        EXPECT_NE(s.category, ArtCategory::Unknown) << item;
        marks.insert(s.marks);
    }
    EXPECT_EQ(marks.size(), 5u) << "each booster its own mark";
}

}  // namespace
