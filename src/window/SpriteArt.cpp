/*
 * Turns a sprite name into a description of procedural art: a shape, its colours, marks, text,
 * opacity and size; nothing is painted here. SpriteArt::For cuts the name at its underscores,
 * looks the first part up in one ordered table of rules and hands the parsed name to the builder
 * it finds. The builders put their styles together from a few shared helpers, and goal icons go
 * back through For with the name of the thing they stand for. A name without a rule, or without
 * the colour its rule asks for, gets a tile whose colour and label are worked out from the name.
 * The table is built on the first lookup and not changed afterwards, so a name gives the same
 * style throughout.
 */
#include "window/SpriteArt.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

namespace window {
namespace {

using engine::Color;
using M = ArtMark;
using S = ArtShape;

// The position in this list is the colour number used throughout: "Red" is 0 and "Purple" is 5.
// kColours and kShapes are read with the same number, so the three lists must keep the same order
// and length.
constexpr std::array<std::string_view, 6> kColourNames = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
constexpr std::array<Color, 6> kColours = {{{0.92f, 0.18f, 0.20f, 1},
                                            {1.00f, 0.50f, 0.05f, 1},
                                            {1.00f, 0.86f, 0.10f, 1},
                                            {0.22f, 0.74f, 0.24f, 1},
                                            {0.16f, 0.46f, 0.95f, 1},
                                            {0.62f, 0.28f, 0.86f, 1}}};
// Six different shapes, one per colour number, so pieces can be told apart by outline as well as
// by colour.
constexpr std::array<ArtShape, 6> kShapes = {S::Circle, S::Hexagon, S::Star, S::RoundedSquare, S::Diamond, S::Triangle};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kChocolate{0.42f, 0.24f, 0.13f, 1};
constexpr Color kEarth{0.52f, 0.34f, 0.18f, 1};
// Coloured also returns this for a name without a colour, so a change here shows in those effects
// as well as in the gold art.
constexpr Color kGold{0.98f, 0.76f, 0.20f, 1};

Color Rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }

// A name split into its head and the tokens after it.
struct ParsedName {
    // The text before the first underscore, or the whole name if it has none; FindRule looks at
    // this part alone.
    std::string head;
    int colour = -1;          // a colour token, -1 none
    std::string number;       // hit points ("HP2", "lv2") or a bare number
    // Tokens that find their field already taken can land here too, such as a second colour. Once
    // this is filled, further leftovers are dropped.
    std::string rest;         // the first token that is neither
};

// An empty string is not a number, so the empty token left by a doubled or trailing underscore
// does not pass as one. The cast is needed because isdigit is undefined for negative char values.
bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Sorts the tokens after the head by what they look like, not by where they stand, and the first
// of a kind wins. "NumberChocolate_Red_1" gives head "NumberChocolate", colour 0 and number "1";
// "Crunky_HP2" gives head "Crunky" and number "2".
ParsedName Parse(std::string_view name) {
    ParsedName out;
    size_t at = name.find('_');
    // Without an underscore find returns npos, substr then takes the whole name, and the loop
    // below does not run.
    out.head = std::string(name.substr(0, at));
    while (at != std::string_view::npos) {
        size_t next = name.find('_', at + 1);
        // For the last token npos is passed on as the length, which takes everything up to the
        // end.
        std::string_view token = name.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
        at = next;
        int c = SpriteArt::ColourIndex(token);
        // Colour is tried first. A second colour token fails this test and the number tests after
        // it, and so ends up in rest if that is still free.
        if (c >= 0 && out.colour < 0) {
            out.colour = c;
        } else if (AllDigits(token) && out.number.empty()) {
            out.number = std::string(token);
        } else if (token.size() > 2 && (token.starts_with("HP") || token.starts_with("lv")) &&
                   AllDigits(token.substr(2)) && out.number.empty()) {
            // The two-letter prefix is cut off, so builders see "2" for both "HP2" and "lv2" and
            // cannot tell which form the name used.
            out.number = std::string(token.substr(2));
        } else if (out.rest.empty()) {
            out.rest = std::string(token);
        }
    }
    return out;
}

// Sets the fields nearly all builders need. Text, opacity, size and the icon fields keep the
// defaults of ArtStyle until a builder or WithText changes them.
ArtStyle Make(ArtCategory cat, ArtShape shape, Color fill, Color accent, std::vector<ArtMark> marks = {}) {
    ArtStyle s;
    s.category = cat;
    s.shape = shape;
    s.fill = fill;
    s.accent = accent;
    s.marks = std::move(marks);
    return s;
}

// Takes the style by value and returns the changed copy, so calls can be nested around Make, Burst
// or Piece.
ArtStyle WithText(ArtStyle s, std::string text, bool corner) {
    s.text = std::move(text);
    s.textInCorner = corner;
    return s;
}

// ---------------------------------------------------------------- pieces

// The plain piece of a colour; specials build on it.
ArtStyle Piece(int colour, ArtCategory cat = ArtCategory::Piece, std::vector<ArtMark> marks = {}) {
    // A colour of -1 is allowed here: PieceShape and PieceColor answer it with a circle and a
    // grey. The rules for coloured kinds ask for a colour beforehand, so they do not get that far
    // without one.
    return Make(cat, SpriteArt::PieceShape(colour), SpriteArt::PieceColor(colour), kWhite, std::move(marks));
}

// The mark alone sets one special apart from another of the same colour; shape and fill stay those
// of the plain piece.
ArtStyle Special(const ParsedName& n, ArtMark mark) { return Piece(n.colour, ArtCategory::Special, {mark}); }

// The "being made" flash of a special: the special with a halo around it.
ArtStyle Making(int colour, ArtMark mark) { return Piece(colour, ArtCategory::Effect, {ArtMark::Halo, mark}); }

ArtStyle Rainbow(ArtCategory cat) {
    ArtStyle s = Make(cat, S::Circle, Rgb(0.95f, 0.95f, 0.95f), kWhite, {M::Rainbow});
    // The halo goes in front of the other marks, the same order that Making uses for the coloured
    // specials.
    if (cat == ArtCategory::Effect) s.marks.insert(s.marks.begin(), M::Halo);
    return s;
}

// Serves both the resting special and its effects: as an Effect it gains a halo at the front of
// its marks, and the rolling variants add their own mark behind through WithMark.
ArtStyle Candy(ArtCategory cat) {
    ArtStyle s = Make(cat, S::Candy, Rgb(1.0f, 0.42f, 0.70f), kWhite, {M::Swirl});
    if (cat == ArtCategory::Effect) s.marks.insert(s.marks.begin(), M::Halo);
    return s;
}

ArtStyle WithMark(ArtStyle s, ArtMark mark) {
    s.marks.push_back(mark);
    return s;
}

ArtStyle BringDown(const ParsedName& n) {
    // Any other third word, or none at all, gives "GO", so a bare "BringDown" still carries a
    // label.
    std::string label = n.rest == "Shoes" ? "SHOE" : n.rest == "Bag" ? "BAG" : n.rest == "Hat" ? "HAT" : "GO";
    return WithText(Make(ArtCategory::Piece, S::Circle, kGold, Rgb(0.55f, 0.30f, 0.05f), {M::Gem}), label, false);
}

ArtStyle NumberChocolate(const ParsedName& n) {
    // The same head covers two things, told apart by the colour token. Without a colour this
    // returns early, since the icon below needs one to take its shape and fill from.
    if (n.colour < 0)  // the block: a plain bar of chocolate
        return Make(ArtCategory::Obstacle, S::Tile, kChocolate, Rgb(0.28f, 0.15f, 0.07f), {M::Grid});
    ArtStyle s = Make(ArtCategory::Piece, S::RoundedSquare, kChocolate, SpriteArt::PieceColor(n.colour), {M::Icon});
    // The piece to match is shown as an icon on the chocolate, in the shape and colour Piece would
    // use, so the two stay alike if the tables change.
    s.iconShape = SpriteArt::PieceShape(n.colour);
    s.iconColor = SpriteArt::PieceColor(n.colour);
    // A missing number is shown as "?" so that the gap can be seen on the board.
    return WithText(s, n.number.empty() ? "?" : n.number, true);
}

// ---------------------------------------------------------------- obstacles

// A block with hit points: each point more makes it a shade darker, and the number says how many.
ArtStyle HitTile(Color fill, Color accent, std::vector<ArtMark> marks, const std::string& hp) {
    // The text has to be one digit from 1 to 9; anything else, an empty or two-digit text
    // included, is shaded like one point.
    int points = hp.size() == 1 && hp[0] >= '1' && hp[0] <= '9' ? hp[0] - '0' : 1;
    // Each point above the first takes 12 percent off the brightness, up to the fourth: 1 point
    // gives 1, 3 points give 0.76, and 4 or more give 0.64. Beyond four points only the number
    // tells blocks apart.
    float dark = 1 - 0.12f * static_cast<float>(std::min(points, 4) - 1);
    // Only the three colour channels are darkened; scaling alpha as well would make stronger
    // blocks more transparent.
    Color shaded{fill.r * dark, fill.g * dark, fill.b * dark, fill.a};
    return WithText(Make(ArtCategory::Obstacle, S::Tile, shaded, accent, std::move(marks)), hp, true);
}

// Earth of one to three hit points; its variants hide a candy, a bomb ("?" and
// the bomb kind) or a treasure (its grade) under it.
ArtStyle Dig(const ParsedName& n) {
    const std::string& h = n.head;
    // All dig variants start as the same cracked earth tile, shaded by hit points and with the
    // number in the corner. The branches below add marks or replace the text, and the corner
    // placing stays.
    ArtStyle s = HitTile(kEarth, Rgb(0.30f, 0.18f, 0.08f), {M::Cracks}, n.number);
    if (h == "DigCandy") {
        s.marks.push_back(M::Icon);
        s.iconShape = S::Candy;
        s.iconColor = Rgb(1.0f, 0.42f, 0.70f);
    } else if (h.starts_with("DigBomb")) {
        // Seven is the length of "DigBomb", so what follows it in the head is the kind:
        // "DigBombH_HP2" is labelled "?H/2".
        s.text = "?" + h.substr(7) + "/" + n.number;
    } else if (h.starts_with("DigTreasure")) {
        // Eleven is the length of "DigTreasure", which must be changed together with the prefix
        // tested above.
        s.marks.push_back(M::Gem);
        s.text = h.substr(11) + "/" + n.number;  // grade and hit points: "G2/3"
    }
    return s;
}

// What a broken dig block held, on its way to the goal icon: the candy, or
// a treasure gem with its grade.
ArtStyle DigCollect(const ParsedName& n) {
    // The longer prefix has to be tested here because one rule, "DigCollect*", sends both kinds to
    // this builder. Eighteen is its length, so "DigCollectTreasureG1" is labelled "G1". Any other
    // head falls through to the candy.
    if (n.head.starts_with("DigCollectTreasure"))
        return WithText(Make(ArtCategory::Effect, S::Diamond, kGold, kWhite, {M::Gem, M::Sparkle}),
                        n.head.substr(18), false);
    return Make(ArtCategory::Effect, S::Candy, Rgb(1.0f, 0.42f, 0.70f), kWhite, {M::Swirl, M::Sparkle});
}

ArtStyle CandyFactory(const ParsedName& n) {
    ArtStyle s = Make(ArtCategory::Obstacle, S::Tile, Rgb(0.62f, 0.64f, 0.70f), Rgb(0.30f, 0.32f, 0.38f),
                     {M::Band, M::Icon});
    // The rule for this head asks for a colour, so a name that reaches this point through For has
    // one, and the icon matches the piece of that colour.
    s.iconShape = SpriteArt::PieceShape(n.colour);
    s.iconColor = SpriteArt::PieceColor(n.colour);
    // The jams it holds, once it holds any.
    if (!n.number.empty()) s = WithText(s, n.number, true);
    return s;
}

ArtStyle SpriteDrink(const ParsedName& n) {
    // Unlike the candy factory, this kind has no colour requirement in its rule; without one the
    // bottle is a pale blue instead of the grey of PieceColor.
    Color c = n.colour >= 0 ? SpriteArt::PieceColor(n.colour) : Rgb(0.6f, 0.8f, 0.9f);
    ArtStyle s = Make(ArtCategory::Obstacle, S::Bottle, c, kWhite, {M::Bubbles});
    if (!n.number.empty()) s = WithText(s, n.number, true);
    return s;
}

ArtStyle Bird(bool magical) {
    // Both birds share shape, accent, beak and eyes; the magical one differs in its purple fill
    // and the sparkle added below. CrowEffect builds on this, so a change here reaches the moving,
    // hit and removed birds too.
    ArtStyle s = Make(ArtCategory::Obstacle, S::Bird, magical ? Rgb(0.36f, 0.16f, 0.50f) : Rgb(0.18f, 0.18f, 0.22f),
                     Rgb(1.0f, 0.62f, 0.10f), {M::Beak, M::Eyes});
    if (magical) s.marks.push_back(M::Sparkle);
    return s;
}

// A crow in flight, hit or pecking: the bird drawn as an effect, with the mark of the moment.
ArtStyle CrowEffect(bool magical, std::vector<ArtMark> marks) {
    ArtStyle s = Bird(magical);
    // Only the category changes; the bird's own marks stay and the extra ones are put after them.
    s.category = ArtCategory::Effect;
    s.marks.insert(s.marks.end(), marks.begin(), marks.end());
    return s;
}

// ---------------------------------------------------------------- cells and effects

ArtStyle CellTile(Color fill, std::vector<ArtMark> marks = {}, float opacity = 1) {
    // The accent is the fill at 70 percent, so a cell's second colour follows from its first: a
    // channel of 0.5 gives 0.35.
    ArtStyle s = Make(ArtCategory::Cell, S::Tile, fill, Rgb(fill.r * 0.7f, fill.g * 0.7f, fill.b * 0.7f), marks);
    s.opacity = opacity;
    return s;
}

ArtStyle Burst(Color c, std::vector<ArtMark> marks = {}) {
    ArtStyle s = Make(ArtCategory::Effect, S::Burst, c, kWhite, std::move(marks));
    // Bursts share a slightly see-through look, set here after Make. A caller that needs another
    // value has to change the returned style, as ChameleonIdle does with size.
    s.opacity = 0.85f;
    return s;
}

// Used by effects whose rule does not ask for a colour, such as "ChipCrush": with a colour token
// they match the piece, without one they are gold and not a fallback tile.
Color Coloured(const ParsedName& n) { return n.colour >= 0 ? SpriteArt::PieceColor(n.colour) : kGold; }

// A rainbow combination at work: rainbow-ringed, with its short name.
ArtStyle RainbowMix(const ParsedName& n) {
    // The label is built from the head's capitals, at most four: "RainbowChipMixEffect" becomes
    // "RCME" and "RainbowHBombMixEffect" becomes "RHBM", so the mixes can be told apart though
    // their burst is the same.
    return WithText(Burst(Rgb(0.85f, 0.60f, 1.0f), {M::Rainbow}), SpriteArt::ShortLabel(n.head), false);
}

// The number chocolate before its turn: a plain bar with its number.
ArtStyle NumberChocolateBlock(const ParsedName& n) {
    // The tile repeats the colourless case of NumberChocolate; change both to keep the two bars
    // alike. The number goes in the middle here and not in the corner.
    ArtStyle s = Make(ArtCategory::Obstacle, S::Tile, kChocolate, Rgb(0.28f, 0.15f, 0.07f), {M::Grid});
    return WithText(s, n.number.empty() ? "?" : n.number, false);
}

// The candy dropping into a pocket, from the side the name says.
ArtStyle PocketGoalIn(const ParsedName& n) {
    ArtStyle s = Burst(Rgb(1.0f, 0.42f, 0.70f), {M::Swirl});
    // The stripes run along the line of movement: upright for the top and bottom, level for the
    // left and right. Without a side in the name the burst keeps just its swirl.
    if (n.rest == "Top" || n.rest == "Bottom") s.marks.push_back(M::StripesV);
    if (n.rest == "Left" || n.rest == "Right") s.marks.push_back(M::StripesH);
    return s;
}

// The rock-candy layer: more levels, a denser crystal, and the level in a badge.
ArtStyle RockCandy(const ParsedName& n) {
    // Just the level "2" counts as thick; any other number, or none, gets the lighter and more
    // transparent look.
    const bool thick = n.number == "2";
    ArtStyle s = Make(ArtCategory::Cell, S::Crystal, thick ? Rgb(0.40f, 0.74f, 0.92f) : Rgb(0.62f, 0.90f, 0.98f),
                      kWhite, {M::Sparkle});
    s.opacity = thick ? 0.85f : 0.75f;
    // A bare "RockCandy", which the goal icons use, gets no badge.
    return n.number.empty() ? s : WithText(s, n.number, true);
}

using Builder = std::function<ArtStyle(const ParsedName&)>;
// ---------------------------------------------------------------- panel

ArtStyle Fallback(std::string_view name);

// A goal icon of the panel ("UI/CollectIcon/" + goal token) shows the art of
// what the goal collects; a graded token ("O2.3") without its own entry
// takes its kind's ("O2").
ArtStyle GoalIcon(const ParsedName& n) {
    // The right-hand side holds full sprite names that go through For again, so colour and number
    // tokens in them are parsed as usual. A new entry needs a name that has a rule, or the icon
    // becomes a fallback tile.
    static constexpr std::pair<std::string_view, std::string_view> kIcons[] = {
        {"N1", "Chip_Red"},          {"N2", "Chip_Orange"},       {"N3", "Chip_Yellow"},
        {"N4", "Chip_Green"},        {"N5", "Chip_Blue"},         {"N6", "Chip_Purple"},
        {"RB", "RescueFigure"},      {"N0D", "BringDown_Hat"},    {"B", "RockCandy"},
        {"B1", "RockCandy"},         {"B2", "RockCandy"},         {"O4", "Crow"},
        {"O5", "RescueFriend"},      {"O2", "Crunky_HP1"},        {"O1", "ChocolateJail"},
        {"J", "JellyTile"},          {"N0R", "Chameleon"},        {"O6", "PastryBag"},
        {"O7", "MagicalCrow"},       {"N0B", "SimpleBomb_Red"},   {"N0H", "HBomb_Red"},
        {"N0V", "VBomb_Red"},        {"N0L", "Candy"},            {"N0W", "RainbowBomb"},
        {"O8", "DigCandy"},          {"O8.3", "DigTreasureG3_HP1"}, {"O8.2", "DigTreasureG2_HP1"},
        {"O8.1", "DigTreasureG1_HP1"}, {"N0O", "OreoCracker"},    {"O11", "SpriteDrink_Blue"},
        {"N0P", "PocketCollect"},    {"O13", "NumberChocolate_Red_1"},
    };
    // The rule leading here matches heads that start with this prefix, so the cut stays within the
    // head. The text before the slash is repeated in that rule and both must change together.
    const std::string_view token = std::string_view(n.head).substr(std::string_view("UI/CollectIcon/").size());
    // Returns an empty view when the token is not listed, which the callers below use as the sign
    // to try the next choice.
    auto find = [](std::string_view t) -> std::string_view {
        for (const auto& [key, sprite] : kIcons)
            if (key == t) return sprite;
        return {};
    };
    // The full token is tried first, so "O8.2" finds its own entry and shows "DigTreasureG2_HP1".
    std::string_view sprite = find(token);
    // "O2.3" has no entry of its own and is cut at the dot to "O2", which gives "Crunky_HP1". A
    // token without a dot is looked up whole once more and misses again.
    if (sprite.empty()) sprite = find(token.substr(0, token.find('.')));
    // A goal nobody listed still gets an icon, a grey circle with "?", and does not reach the
    // fallback tile.
    if (sprite.empty()) return WithText(Make(ArtCategory::Effect, S::Circle, Rgb(0.6f, 0.6f, 0.6f), kWhite), "?", false);
    // This calls back into the table that led here, but the names in kIcons do not start with the
    // goal prefix, so it goes one level deep and ends.
    ArtStyle s = SpriteArt::For(sprite);
    s.category = ArtCategory::Effect;  // an icon keeps its marks and text on a UI image
    return s;
}

// The booster pictures, by the server item number they share.
ArtStyle BoosterItem(const ParsedName& n) {
    const Color steel = Rgb(0.62f, 0.66f, 0.74f), dark = Rgb(0.20f, 0.22f, 0.30f);
    ArtStyle s;
    // The number is compared as text, so "07" is not "7". A number not listed leaves through
    // Fallback with the name put together again, which gives it the same tile as any unknown
    // sprite of that name.
    if (n.number == "7") s = Make(ArtCategory::Effect, S::Diamond, steel, dark, {M::Cracks});
    else if (n.number == "8") s = Make(ArtCategory::Effect, S::Candy, Rgb(1.0f, 0.42f, 0.70f), kWhite, {M::Bomb});
    else if (n.number == "16") s = Make(ArtCategory::Effect, S::Circle, Rgb(0.30f, 0.75f, 0.95f), kWhite, {M::Swirl});
    else if (n.number == "17") s = Make(ArtCategory::Effect, S::RoundedSquare, Rgb(0.95f, 0.55f, 0.15f), kWhite, {M::StripesH});
    else if (n.number == "18") s = Make(ArtCategory::Effect, S::RoundedSquare, Rgb(0.95f, 0.55f, 0.15f), kWhite, {M::StripesV});
    else return Fallback("Item_" + n.number);
    return s;
}

// One line of the table: which heads it takes and how their style is made. The head is a view, so
// it has to point at text that outlives the table, as the string literals in Rules do.
struct Rule {
    std::string_view head;  // exact head; a prefix when it ends in '*', a suffix when it starts with one
    Builder build;
    bool needsColour = false;  // a coloured kind: without a colour in the name it is not one we know
};

// The order matters, because FindRule takes the first match. An exact head must stand before a
// pattern that also covers it: "ChameleonIdle" before "Chameleon*", and "RainbowChipMixEffect"
// before "*MixEffect". The static list is filled on the first call and returned by reference, so
// later lookups copy nothing.
const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        // Plain pieces and specials (by colour).
        {"Chip", [](const ParsedName& n) { return Piece(n.colour); }, true},
        {"SimpleBomb", [](const ParsedName& n) { return Special(n, M::Bomb); }, true},
        {"HBomb", [](const ParsedName& n) { return Special(n, M::StripesH); }, true},
        {"VBomb", [](const ParsedName& n) { return Special(n, M::StripesV); }, true},
        {"CrossBomb", [](const ParsedName& n) { return Special(n, M::Cross); }, true},
        {"DiagonalRBomb", [](const ParsedName& n) { return Special(n, M::DiagonalR); }, true},
        {"DiagonalLBomb", [](const ParsedName& n) { return Special(n, M::DiagonalL); }, true},
        {"PlusMoveChip", [](const ParsedName& n) { return WithText(Piece(n.colour, ArtCategory::Special), "+5", false); }, true},
        {"BombMake", [](const ParsedName& n) { return Making(n.colour, M::Bomb); }, true},
        {"HBombMake", [](const ParsedName& n) { return Making(n.colour, M::StripesH); }, true},
        {"VBombMake", [](const ParsedName& n) { return Making(n.colour, M::StripesV); }, true},
        {"RainbowBomb", [](const ParsedName&) { return Rainbow(ArtCategory::Special); }},
        {"RainbowBombMake", [](const ParsedName&) { return Rainbow(ArtCategory::Effect); }},
        {"Candy", [](const ParsedName&) { return Candy(ArtCategory::Special); }},
        {"CandyRolling", [](const ParsedName&) { return Candy(ArtCategory::Effect); }},  // glows as it rolls
        {"CandyMake", [](const ParsedName&) { return Candy(ArtCategory::Effect); }},
        // Candy rolls: the decorated ones show what they set off where they stop.
        {"CandyRollingHV", [](const ParsedName&) { return WithMark(Candy(ArtCategory::Effect), M::Cross); }},
        {"CandyRollingBomb", [](const ParsedName&) { return WithMark(Candy(ArtCategory::Effect), M::Bomb); }},
        {"CandyRollingRainbow", [](const ParsedName&) { return WithMark(Candy(ArtCategory::Effect), M::Rainbow); }},
        {"LargeCandyRolling", [](const ParsedName&) { return WithMark(Candy(ArtCategory::Effect), M::Ring); }},
        {"LargeCandyMake", [](const ParsedName&) { return WithMark(Candy(ArtCategory::Effect), M::Sparkle); }},
        {"CandyAfterBomb", [](const ParsedName&) { return Make(ArtCategory::Special, S::Circle, kGold, kWhite, {M::Bomb}); }},
        {"CandyAfterHVBomb", [](const ParsedName&) { return Make(ArtCategory::Special, S::Circle, kGold, kWhite, {M::Cross}); }},
        {"CandyRainbowDecoration", [](const ParsedName&) { return Burst(Rgb(0.95f, 0.95f, 0.95f, 0.6f), {M::Rainbow}); }},
        {"OreoCracker",
         [](const ParsedName&) { return Make(ArtCategory::Piece, S::Cookie, Rgb(0.22f, 0.14f, 0.10f), Rgb(0.96f, 0.93f, 0.85f), {M::Ring, M::Dots}); }},
        {"BringDown", BringDown},
        {"NumberChocolate", NumberChocolate},
        {"NumberChocolateBlock", NumberChocolateBlock},
        {"Mouse",
         [](const ParsedName&) { return Make(ArtCategory::Piece, S::Blob, Rgb(0.70f, 0.70f, 0.74f), Rgb(0.95f, 0.6f, 0.7f), {M::Eyes}); }},
        // Obstacles.
        {"ChocolateJail", [](const ParsedName&) { return Make(ArtCategory::Obstacle, S::Tile, kChocolate, Rgb(0.25f, 0.13f, 0.06f), {M::Bars}); }},
        {"ChocolateJailCrush", [](const ParsedName&) { return Burst(kChocolate, {M::Bars, M::Sparkle}); }},
        {"Crunky", [](const ParsedName& n) { return HitTile(Rgb(0.90f, 0.74f, 0.46f), Rgb(0.62f, 0.42f, 0.18f), {M::Dots}, n.number); }},
        {"Dig", Dig},
        {"DigCandy", Dig},
        {"DigBomb*", Dig},
        {"DigTreasure*", Dig},
        {"DigBlank", [](const ParsedName&) { return Make(ArtCategory::Obstacle, S::Tile, Rgb(0.10f, 0.08f, 0.07f), Rgb(0.22f, 0.18f, 0.15f)); }},
        {"DigCollect*", DigCollect},
        {"DigGiftMoves", [](const ParsedName&) { return WithText(Burst(Rgb(0.30f, 0.85f, 0.35f), {M::Sparkle}), "+5", false); }},
        {"CandyFactory", CandyFactory, true},
        {"SpriteDrink", SpriteDrink},
        {"RescueFriend", [](const ParsedName&) { return Make(ArtCategory::Obstacle, S::Figure, Rgb(0.80f, 0.52f, 0.26f), kWhite, {M::Eyes}); }},
        {"RescueFriendTile",
         [](const ParsedName&) {
             // The tile over a waiting friend: glassy, so the friend shows through.
             ArtStyle s = Make(ArtCategory::Obstacle, S::Tile, Rgb(0.86f, 0.92f, 0.98f), Rgb(0.55f, 0.66f, 0.80f), {M::Grid});
             // Set after Make, which has no parameter for opacity; the same step is used by the
             // other see-through tiles in this table.
             s.opacity = 0.45f;
             return s;
         }},
        // A rescue figure lying under the tiles: the friend's figure, big and drawn a little faded.
        {"RescueFigure",
         [](const ParsedName&) {
             // Shape, fill and eyes repeat those of "RescueFriend" and "RescueFriendCollect", so
             // the hidden, waiting and collected figure look like one; change the colour in all
             // three. Here the category is Cell, because the figure lies under the tiles.
             ArtStyle s = Make(ArtCategory::Cell, S::Figure, Rgb(0.80f, 0.52f, 0.26f), kWhite, {M::Eyes, M::Stitches});
             s.opacity = 0.9f;
             return s;
         }},
        {"RescueFriendCrush", [](const ParsedName&) { return Burst(Rgb(0.86f, 0.92f, 0.98f), {M::Grid, M::Sparkle}); }},
        {"RescueFriendCollect", [](const ParsedName&) { return Make(ArtCategory::Effect, S::Figure, Rgb(0.80f, 0.52f, 0.26f), kWhite, {M::Eyes, M::Halo}); }},
        {"Crow", [](const ParsedName&) { return Bird(false); }},
        {"MagicalCrow", [](const ParsedName&) { return Bird(true); }},
        {"CrowMove", [](const ParsedName&) { return CrowEffect(false, {}); }},
        {"CrowHit", [](const ParsedName&) { return CrowEffect(false, {M::Cracks}); }},
        {"CrowRemove", [](const ParsedName&) { return CrowEffect(false, {M::Halo}); }},
        {"MagicalCrowMove", [](const ParsedName&) { return CrowEffect(true, {}); }},
        {"MagicalCrowHit", [](const ParsedName&) { return CrowEffect(true, {M::Cracks}); }},
        {"MagicalCrowRemove", [](const ParsedName&) { return CrowEffect(true, {M::Halo}); }},
        {"MagicalCrowAttack", [](const ParsedName&) { return CrowEffect(true, {M::Bomb}); }},
        {"MagicalCrowMagic", [](const ParsedName&) { return Burst(Rgb(0.62f, 0.30f, 0.90f), {M::Sparkle, M::Swirl}); }},
        {"PastryBag", [](const ParsedName&) { return Make(ArtCategory::Obstacle, S::Cone, Rgb(0.98f, 0.90f, 0.94f), Rgb(0.92f, 0.40f, 0.62f), {M::Band}); }},
        {"PastryBagTray",
         [](const ParsedName&) {
             // The tray is a separate sprite from the bag: a grey grid tile, a little see-through,
             // where the bag is an opaque cone.
             ArtStyle s = Make(ArtCategory::Obstacle, S::Tile, Rgb(0.78f, 0.80f, 0.84f), Rgb(0.50f, 0.52f, 0.58f), {M::Grid});
             s.opacity = 0.8f;
             return s;
         }},
        {"GreenSlime", [](const ParsedName&) { return Make(ArtCategory::Obstacle, S::Blob, Rgb(0.45f, 0.86f, 0.30f), Rgb(0.18f, 0.45f, 0.10f), {M::Eyes}); }},
        // Yarn and ribbons: the block, its thread, its button or knot with the levels left.
        {"Yarn", [](const ParsedName&) { return Make(ArtCategory::Obstacle, S::Tile, Rgb(0.93f, 0.86f, 0.74f), Rgb(0.72f, 0.30f, 0.36f), {M::Stitches}); }},
        {"YarnThread", [](const ParsedName&) { return Make(ArtCategory::Obstacle, S::Bar, Rgb(0.80f, 0.28f, 0.36f), Rgb(0.50f, 0.12f, 0.18f)); }},
        {"ClothButton", [](const ParsedName& n) { return WithText(Make(ArtCategory::Obstacle, S::Circle, Rgb(0.36f, 0.62f, 0.86f), kWhite, {M::Dots}), n.number, true); }},
        {"Ribbon", [](const ParsedName&) { return Make(ArtCategory::Obstacle, S::Tile, Rgb(0.96f, 0.40f, 0.56f), kGold, {M::Band, M::StripesH}); }},
        {"Knot", [](const ParsedName& n) { return WithText(Make(ArtCategory::Obstacle, S::Diamond, Rgb(0.85f, 0.16f, 0.32f), kGold, {M::Ring}), n.number, true); }},
        {"GreenSlimeChild",
         [](const ParsedName&) {
             // A film over the piece it covers: the piece shows through.
             ArtStyle s = Make(ArtCategory::Obstacle, S::Tile, Rgb(0.50f, 0.90f, 0.34f), Rgb(0.18f, 0.45f, 0.10f), {M::Bubbles});
             s.opacity = 0.6f;
             return s;
         }},
        {"MilkCarton", [](const ParsedName&) { return Make(ArtCategory::Obstacle, S::Carton, Rgb(0.97f, 0.97f, 0.99f), Rgb(0.20f, 0.48f, 0.90f), {M::Band}); }},
        {"Pocket", [](const ParsedName&) { return Make(ArtCategory::Obstacle, S::Pocket, Rgb(0.25f, 0.40f, 0.66f), Rgb(0.95f, 0.80f, 0.40f), {M::Stitches}); }},
        {"PocketGoalIn", PocketGoalIn},
        {"PocketCollectFinish", [](const ParsedName&) { return Burst(Rgb(1.0f, 0.42f, 0.70f), {M::Ring, M::Sparkle}); }},
        {"RockCandy", RockCandy},
        {"BlockCrush", [](const ParsedName&) { return Burst(Rgb(0.90f, 0.90f, 0.92f), {M::Cracks}); }},
        // Cells and their layers.
        {"SlotBackground",
         [](const ParsedName& n) { return CellTile(n.number == "1" ? Rgb(0.25f, 0.31f, 0.52f) : Rgb(0.16f, 0.20f, 0.36f)); }},
        {"SlotRail", [](const ParsedName&) { return CellTile(Rgb(0.20f, 0.24f, 0.40f), {M::Rails}); }},
        // A rail's picture by its code, and the portal marks where a rail jumps (by colour).
        {"Rail", [](const ParsedName&) { return CellTile(Rgb(0.55f, 0.58f, 0.66f), {M::Rails}, 0.6f); }},
        {"Portal", [](const ParsedName& n) { return Make(ArtCategory::Cell, S::Circle, Coloured(n), kWhite, {M::Ring, M::Swirl}); }, true},
        {"JellyTile", [](const ParsedName&) { return CellTile(Rgb(1.0f, 0.45f, 0.72f), {M::Bubbles}, 0.55f); }},
        {"MilkTile", [](const ParsedName&) { return CellTile(Rgb(0.96f, 0.96f, 0.92f), {}, 0.35f); }},
        {"MilkFill", [](const ParsedName&) { return CellTile(Rgb(0.98f, 0.98f, 0.95f), {M::Bubbles}, 0.85f); }},
        {"FilledMilk", [](const ParsedName&) { return CellTile(Rgb(0.99f, 0.99f, 0.96f), {M::Bubbles}, 0.9f); }},
        {"MilkFlow*",
         [](const ParsedName& n) {
             // Milk running in from a neighbour; the diagonal flow leans.
             const bool diagonal = n.head == "MilkFlowDiagonal";
             // The pattern lets through any head starting with "MilkFlow", but only the exact
             // "MilkFlowDiagonal" gets the leaning stripes; the others get bubbles.
             ArtStyle s = Make(ArtCategory::Effect, S::Arrow, Rgb(0.98f, 0.98f, 0.95f), Rgb(0.78f, 0.78f, 0.72f),
                               {diagonal ? M::DiagonalR : M::Bubbles});
             s.opacity = 0.7f;
             return s;
         }},
        {"MarzipathGate",
         [](const ParsedName&) { return Make(ArtCategory::Cell, S::RoundedSquare, Rgb(0.95f, 0.55f, 0.70f), kWhite, {M::StripesV}); }},
        {"MarzipathGateArrow", [](const ParsedName&) { return Make(ArtCategory::Cell, S::Arrow, Rgb(0.98f, 0.98f, 0.95f), Rgb(0.20f, 0.48f, 0.90f)); }},
        {"MarzipathGateMilk", [](const ParsedName&) { return Burst(Rgb(0.98f, 0.98f, 0.95f), {M::Bubbles}); }},
        {"Wall", [](const ParsedName&) { return Make(ArtCategory::Cell, S::Bar, Rgb(0.86f, 0.64f, 0.32f), Rgb(0.45f, 0.28f, 0.10f)); }},
        {"DropWall", [](const ParsedName&) { return Make(ArtCategory::Cell, S::Bar, Rgb(0.70f, 0.72f, 0.78f), Rgb(0.35f, 0.36f, 0.42f), {M::Stitches}); }},
        {"BringDownExitArrow", [](const ParsedName&) { return Make(ArtCategory::Cell, S::Arrow, Rgb(0.30f, 0.85f, 0.35f), kWhite); }},
        {"BringDownEntryArrow", [](const ParsedName&) { return Make(ArtCategory::Cell, S::Arrow, Rgb(0.40f, 0.75f, 1.0f), kWhite); }},
        {"CowBell", [](const ParsedName&) { return Make(ArtCategory::Cell, S::Bell, kGold, Rgb(0.55f, 0.35f, 0.05f)); }},
        // The board's frame (square, rounded and dig-edge pieces), section edges, the tutorial outline and hand.
        {"BoardFrame", [](const ParsedName&) { return Make(ArtCategory::Cell, S::Tile, Rgb(0.95f, 0.84f, 0.62f), Rgb(0.70f, 0.52f, 0.30f)); }},
        {"BoardFrameRound",
         [](const ParsedName&) {
             ArtStyle s = Make(ArtCategory::Cell, S::Circle, Rgb(0.95f, 0.84f, 0.62f), Rgb(0.70f, 0.52f, 0.30f));
             // Make leaves the size at its default, which the straight "BoardFrame" piece keeps;
             // the round piece sets its own. Both use the same two colours so that they join into
             // one frame, and need to be changed together.
             s.size = 1;
             return s;
         }},
        {"BoardFrameEdge", [](const ParsedName&) { return Make(ArtCategory::Cell, S::Tile, kEarth, Rgb(0.30f, 0.18f, 0.08f)); }},
        {"BoardSectionEdge", [](const ParsedName&) { return Make(ArtCategory::Effect, S::Bar, Rgb(0.55f, 0.90f, 1.0f), kWhite); }},
        {"TutorialOutline", [](const ParsedName&) { return Make(ArtCategory::Effect, S::Bar, Rgb(1.0f, 0.92f, 0.30f), kWhite); }},
        {"TutorialHand", [](const ParsedName&) { return Make(ArtCategory::Effect, S::Arrow, kWhite, Rgb(0.20f, 0.20f, 0.25f)); }},
        {"DragLine", [](const ParsedName&) { return Make(ArtCategory::Effect, S::Bar, kWhite, Rgb(0.6f, 0.6f, 0.6f)); }},
        // Effects.
        {"ChipCrush", [](const ParsedName& n) { return Burst(Coloured(n)); }},
        {"BombCrush", [](const ParsedName& n) { return Burst(Coloured(n), {M::Bomb}); }},
        {"HBombCrush", [](const ParsedName& n) { return Burst(Coloured(n), {M::StripesH}); }},
        {"VBombCrush", [](const ParsedName& n) { return Burst(Coloured(n), {M::StripesV}); }},
        {"CandyBombRemove", [](const ParsedName& n) { return Burst(Coloured(n), {M::Swirl}); }},
        {"CandyCrush", [](const ParsedName&) { return Burst(Rgb(1.0f, 0.42f, 0.70f), {M::Swirl}); }},
        {"LargeCandyCrush", [](const ParsedName&) { return Burst(Rgb(1.0f, 0.42f, 0.70f), {M::Ring, M::Swirl}); }},
        {"CandyHVMake", [](const ParsedName& n) { return Burst(Coloured(n), {M::Halo, M::Cross}); }},
        {"CandyHVLine", [](const ParsedName& n) { return Burst(Coloured(n), {M::Cross}); }},
        {"CandyHVRemove", [](const ParsedName& n) { return Burst(Coloured(n), {M::Cross, M::Swirl}); }},
        {"CandyBombMake", [](const ParsedName& n) { return Burst(Coloured(n), {M::Halo, M::Bomb}); }},
        {"CandyBombLine", [](const ParsedName& n) { return Burst(Coloured(n), {M::Bomb}); }},
        {"RibbonBurst", [](const ParsedName&) { return Burst(Rgb(0.96f, 0.40f, 0.56f), {M::Band}); }},
        {"YarnBurst", [](const ParsedName&) { return Burst(Rgb(0.93f, 0.80f, 0.60f), {M::Stitches}); }},
        {"PocketCollect", [](const ParsedName&) { return Make(ArtCategory::Effect, S::Circle, Rgb(1.0f, 0.42f, 0.70f), kWhite, {M::Swirl}); }},
        // Breeding obstacles at work.
        {"JamShoot", [](const ParsedName& n) { return Make(ArtCategory::Effect, S::Blob, Coloured(n), kWhite, {M::Sparkle}); }, true},
        {"JamSpread", [](const ParsedName& n) { return Burst(Coloured(n), {M::Bubbles}); }, true},
        {"PastryBagAction", [](const ParsedName&) { return Burst(Rgb(0.98f, 0.62f, 0.80f), {M::Sparkle}); }},
        {"PastryBagStun", [](const ParsedName&) { return Burst(Rgb(1.0f, 0.90f, 0.30f), {M::Ring}); }},
        {"PastryBagStunEnd", [](const ParsedName&) { return Burst(Rgb(1.0f, 0.90f, 0.30f), {M::Sparkle}); }},
        {"PastryBagDamaged", [](const ParsedName&) { return Burst(Rgb(0.70f, 0.66f, 0.68f), {M::Cracks}); }},
        {"PastryBagCrushed", [](const ParsedName&) { return Make(ArtCategory::Effect, S::Cone, Rgb(0.62f, 0.58f, 0.60f), Rgb(0.30f, 0.28f, 0.30f), {M::Cracks}); }},
        {"ChocolateDrop", [](const ParsedName&) { return Make(ArtCategory::Effect, S::Blob, kChocolate, Rgb(0.25f, 0.13f, 0.06f)); }},
        {"ChocolateJailMake", [](const ParsedName&) { return Burst(kChocolate, {M::Bars}); }},
        {"GreenSlimeBreed", [](const ParsedName&) { return Burst(Rgb(0.45f, 0.86f, 0.30f), {M::Bubbles}); }},
        {"GreenSlimePop", [](const ParsedName&) { return Burst(Rgb(0.45f, 0.86f, 0.30f), {M::Sparkle}); }},
        {"GreenSlimeStretch",
         [](const ParsedName&) {
             // Fill, accent and bubbles repeat "GreenSlimeChild", so the slime on the move matches
             // the film it becomes. The shape is a blob and the category Effect, and at 0.8 it
             // covers more than the film's 0.6.
             ArtStyle s = Make(ArtCategory::Effect, S::Blob, Rgb(0.50f, 0.90f, 0.34f), Rgb(0.18f, 0.45f, 0.10f), {M::Bubbles});
             s.opacity = 0.8f;
             return s;
         }},
        {"GreenSlimeDeath", [](const ParsedName&) { return Make(ArtCategory::Effect, S::Blob, Rgb(0.52f, 0.56f, 0.50f), Rgb(0.25f, 0.28f, 0.24f), {M::Cracks}); }},
        {"GreenSlimeStun", [](const ParsedName&) { return Burst(Rgb(1.0f, 0.90f, 0.30f), {M::Ring, M::Eyes}); }},
        {"GreenSlimeStunEnd", [](const ParsedName&) { return Burst(Rgb(0.80f, 0.95f, 0.40f), {M::Sparkle}); }},
        {"ChameleonIdle",
         [](const ParsedName&) {
             // Behind the chameleon piece: its spikes reach out past the piece's edge.
             ArtStyle s = Burst(Rgb(0.35f, 0.85f, 0.70f), {M::Rainbow});
             // This is the one chameleon sprite with a size of its own, which is why it needs an
             // exact rule ahead of the "Chameleon*" pattern below; without it the pattern would
             // give it the ordinary burst.
             s.size = 1;
             return s;
         }},
        {"Chameleon*", [](const ParsedName&) { return Burst(Rgb(0.35f, 0.85f, 0.70f), {M::Rainbow}); }},
        {"BringDownLight", [](const ParsedName&) { return Burst(kGold, {M::Sparkle}); }},
        {"BringDownSwallow", [](const ParsedName&) { return Burst(kGold, {M::Gem}); }},
        {"BombBombMix", [](const ParsedName&) { return Burst(Rgb(1.0f, 0.55f, 0.15f), {M::Bomb, M::Sparkle}); }},
        {"HBombBombMix", [](const ParsedName&) { return Burst(Rgb(1.0f, 0.55f, 0.15f), {M::StripesH, M::Bomb}); }},
        {"VBombBombMix", [](const ParsedName&) { return Burst(Rgb(1.0f, 0.55f, 0.15f), {M::StripesV, M::Bomb}); }},
        {"HVBombMix", [](const ParsedName&) { return Burst(Rgb(1.0f, 0.80f, 0.30f), {M::Cross}); }},
        {"RainbowUse", [](const ParsedName&) { return Burst(kGold, {M::Rainbow, M::Sparkle}); }},
        {"RainbowThrow", [](const ParsedName&) { return Burst(kWhite, {M::Rainbow}); }},
        {"RainbowRainbowMixMake", [](const ParsedName&) { return Burst(Rgb(0.85f, 0.60f, 1.0f), {M::Rainbow, M::Ring}); }},
        {"RainbowRainbowMixRemove", [](const ParsedName&) { return Burst(Rgb(0.85f, 0.60f, 1.0f), {M::Rainbow, M::Sparkle}); }},
        {"RainbowChipMixEffect", RainbowMix},
        {"RainbowRainbowMixEffect", RainbowMix},
        {"RainbowSimpleMixEffect", RainbowMix},
        {"RainbowHBombMixEffect", RainbowMix},
        {"RainbowVBombMixEffect", RainbowMix},
        // The in-level panel.
        {"UI/CollectIcon/*", GoalIcon},
        {"UI/StarFull", [](const ParsedName&) { return Make(ArtCategory::Effect, S::Star, kGold, kWhite, {M::Sparkle}); }},
        {"UI/Check", [](const ParsedName&) { return WithText(Make(ArtCategory::Effect, S::Circle, Rgb(0.22f, 0.74f, 0.24f), kWhite), "OK", false); }},
        {"Item", BoosterItem},
        {"*MixEffect",
         [](const ParsedName& n) { return WithText(Burst(Rgb(1.0f, 0.92f, 0.55f), {M::Sparkle}), SpriteArt::ShortLabel(n.head), false); }},
    };
    return rules;
}

// Goes through the table from the top and returns the first rule that fits, or null. The pointer
// stays good after the call because it points into the static list, which is not changed once
// built.
const Rule* FindRule(std::string_view head) {
    for (const Rule& r : Rules()) {
        std::string_view h = r.head;
        // The star is cut off before comparing. "DigBomb*" takes "DigBombH" and also the bare
        // "DigBomb", while a leading star needs at least one character in its place: "*MixEffect"
        // takes "FooMixEffect" but not "MixEffect" itself.
        bool match = h.ends_with('*')     ? head.starts_with(h.substr(0, h.size() - 1))
                     : h.starts_with('*') ? head.size() > h.size() - 1 && head.ends_with(h.substr(1))
                                          : head == h;
        if (match) return &r;
    }
    return nullptr;
}

// The 32-bit FNV-1a hash: xor in a byte, then multiply, with unsigned overflow wrapping as the
// method intends. Unlike std::hash it gives the same value in each run and with each standard
// library, so an unknown name keeps its colour.
uint32_t Fnv(std::string_view s) {
    uint32_t h = 2166136261u;
    // The cast to an unsigned byte keeps characters above 127 from being sign-extended where char
    // is signed, which would change the hash from platform to platform.
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// A muted colour of the name's own, dark enough for white text and light enough to see on the board.
Color NameColour(std::string_view name) {
    // The hash picks one of 360 degrees, and dividing by 60 gives a sector from 0 to 5 with a
    // fraction inside it.
    float hue = static_cast<float>(Fnv(name) % 360u) / 60.f;
    // Saturation and value are fixed, so only the hue differs between names. The brightest channel
    // is then 0.58 and the darkest 0.348, whatever the hash.
    float s = 0.40f, v = 0.58f;
    // The usual HSV to RGB steps: c is the spread of the channels, x the middle one and m the base
    // added to all three. At 210 degrees hue is 3.5, c = 0.232, x = 0.116 and m = 0.348.
    float c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    // The whole part of hue says which channel gets c and which x; the third stays 0. Continuing
    // with 3.5, case 3 gives red 0.348, green 0.464 and blue 0.58 once m is added. Hue stays below
    // 6, so default means sector 5.
    switch (static_cast<int>(hue)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return {r + m, g + m, b + m, 1};
}

// The last resort for a name the table cannot serve. Colour and label both come from the text it
// is given, so an unknown sprite is easy to spot and two unknown names usually look different.
ArtStyle Fallback(std::string_view name) {
    Color fill = NameColour(name);
    // The accent is the fill at 60 percent, which keeps the hue of the name in the darker parts
    // too.
    ArtStyle s = Make(ArtCategory::Unknown, S::Tile, fill, Rgb(fill.r * 0.6f, fill.g * 0.6f, fill.b * 0.6f));
    s.text = SpriteArt::ShortLabel(name);
    return s;
}

}  // namespace

// The comparison is exact and case-sensitive: "Red" gives 0, while "red" and "Reddish" give -1.
// Parse relies on -1 to go on and try the token as a number.
int SpriteArt::ColourIndex(std::string_view name) {
    for (size_t i = 0; i < kColourNames.size(); ++i)
        if (kColourNames[i] == name) return static_cast<int>(i);
    return -1;
}

Color SpriteArt::PieceColor(int colour) {
    // A number outside 0 to 5, the -1 of a colourless name included, gives grey and does not read
    // past the table. The 6 here and in PieceShape has to follow the length of the lists when a
    // colour is added.
    return colour >= 0 && colour < 6 ? kColours[static_cast<size_t>(colour)] : Rgb(0.6f, 0.6f, 0.6f);
}

// Out-of-range numbers give the circle, which is also the shape of colour 0; the grey from
// PieceColor is what tells the two apart.
ArtShape SpriteArt::PieceShape(int colour) {
    return colour >= 0 && colour < 6 ? kShapes[static_cast<size_t>(colour)] : S::Circle;
}

std::string SpriteArt::ShortLabel(std::string_view name) {
    std::string label;
    // The first pass collects capitals and digits, at most four, which suits names of joined
    // words: "BombBombMix" becomes "BBM".
    for (char c : name)
        if ((std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c))) && label.size() < 4)
            label.push_back(c);
    // A single capital says too little, so names with fewer than two such characters start over
    // with their first four letters or digits: "Barrel" finds just "B" and becomes "Barr".
    if (label.size() >= 2) return label;
    label.clear();
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) && label.size() < 4) label.push_back(c);
    // A name with no letter or digit at all still gets a visible label.
    return label.empty() ? "?" : label;
}

// The way in from outside. "Chip_Red" is parsed to head "Chip" and colour 0, finds the rule for
// "Chip" and comes back as a red circle; "Chip" alone has a rule but no colour, and gets the
// fallback tile.
ArtStyle SpriteArt::For(std::string_view spriteName) {
    ParsedName parsed = Parse(spriteName);
    const Rule* rule = FindRule(parsed.head);
    // The colour is checked before the builder runs, so builders marked as needing one can use the
    // number without a test of their own. Fallback gets the full name and not the head, so unknown
    // names that differ in a later token can still differ in colour.
    if (!rule || (rule->needsColour && parsed.colour < 0)) return Fallback(spriteName);
    return rule->build(parsed);
}

}  // namespace window
