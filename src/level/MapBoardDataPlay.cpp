// A board prepared for play: the weighted colour lists, the first piece
// colours and the random draws the board engine makes while playing. Every
// draw goes through the engine's seeded source, so a seed replays a game.
#include <algorithm>
#include <array>
#include <string>

#include "engine/Random.h"
#include "level/LevelText.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"

namespace game {
namespace {

constexpr std::string_view kWhere = "MapBoardData.InitForGamePlay";
// Bounds the search for a colour that completes no group, since the neighbours and the weights may
// leave none.
constexpr int kMaxRedraws = 100;
constexpr int kMissingColourEntries = 20;
constexpr int kMissingColourWeight = 30;
constexpr int kMinPlayColours = 3;

// The list must not be empty, as there would be no entry to index; the callers test that first. A
// colour's chance is its share of the entries.
int Draw(const std::vector<int>& list) {
    return list[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(list.size())))];
}

// The ten neighbour groups a new piece must not complete: a line of three
// from either side or across the cell, or a 2 by 2 square.
struct Offset {
    int dx, dy;
};
// A line needs only two neighbours, so its second offset is repeated to fill the third place. A
// square needs all three.
constexpr std::array<std::array<Offset, 3>, 10> kGroups{{
    {{{0, 1}, {0, 2}, {0, 2}}},
    {{{1, 0}, {2, 0}, {2, 0}}},
    {{{0, -1}, {0, -2}, {0, -2}}},
    {{{-1, 0}, {-2, 0}, {-2, 0}}},
    {{{-1, 0}, {1, 0}, {1, 0}}},
    {{{0, -1}, {0, 1}, {0, 1}}},
    {{{-1, 1}, {0, 1}, {-1, 0}}},
    {{{0, 1}, {1, 1}, {1, 0}}},
    {{{-1, 0}, {-1, -1}, {0, -1}}},
    {{{0, -1}, {1, -1}, {1, 0}}},
}};

}  // namespace

// Weights {2, 0, 1} give {0, 0, 2}: index 0 is drawn twice as often as 2, and 1 not at all.
// Clamping here bounds the list whatever the source of the weights, and a negative weight counts
// as 0.
std::vector<int> MapBoardData::GenerateRandomList(std::span<const int> weights) {
    std::vector<int> list;
    for (size_t i = 0; i < weights.size(); ++i) {
        const int weight = std::clamp(weights[i], 0, LevelText::kMaxWeight);
        list.insert(list.end(), static_cast<size_t>(weight), static_cast<int>(i));
    }
    return list;
}

// Has to run before FirstChipGeneration, which draws from the list built here. Without it
// GetRandomChip returns 0 for every draw.
void MapBoardData::InitForGamePlay() {
    chipCount = GetChipCount();
    dropRandomChipColor = GenerateRandomList(dropBlockProb);
    if (chipCount < kMinPlayColours) {
        // With fewer colours nearly every refill completes a line, so the
        // cascade would never settle; with none no piece could be drawn.
        std::string weights;
        for (int w : dropBlockProb) {
            if (!weights.empty()) weights += ',';
            weights += std::to_string(w);
        }
        LevelText::Reject(kWhere, chipCount == 0 ? "the board has no colour weights, playing with the default colours"
                                                 : "the colour weights " + weights + " leave fewer than " +
                                                       std::to_string(kMinPlayColours) +
                                                       " colours, playing with the default colours");
        // Only the list and the count change; dropBlockProb keeps the board's own weights. Weights
        // 50,50,0,0,0,0 count 2 colours, so play uses the default list of 100 entries with 4
        // colours.
        dropRandomChipColor = GenerateRandomList(kDefaultDropBlockProb);
        chipCount = static_cast<int>(std::count_if(kDefaultDropBlockProb.begin(), kDefaultDropBlockProb.end(),
                                                   [](int w) { return w > 0; }));
    }
    // The bring-down list belongs to the current level, not to this board, so it is rebuilt only
    // when a level is set.
    if (MapData* level = MapData::main.get()) {
        level->dropRandomBringDown = GenerateRandomList(level->dropBringDownProb);
        if (level->dropRandomBringDown.empty()) {
            LevelText::Reject(kWhere, "the level has no bring-down weights, every kind is equally likely");
            level->dropRandomBringDown = {0, 1, 2};
        }
    }
    for (auto& area : listMovingSlot) area.InitForGamePlay();
    for (auto& area : listRotationSlot) area.InitForGamePlay();
    if (MapData::main && MapData::main->target == GoalTarget::Digging) MapData::main->InitForDiggingMode();
}

// Works in three passes: settle what each cell may hold, draw the random pieces, then shift the
// colours from 1-based to 0-based. Run it once per board: in a second run a piece already shifted
// to 0 would count as random and be drawn again.
void MapBoardData::FirstChipGeneration() {
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const IBlockType block = blocks[x][y];
            const bool coversPiece = MapData::IsBlockTypeIncludingChip(block);
            if (!slots[x][y] || (block != IBlockType::None && !coversPiece)) chips[x][y] = -1;
            if (coversPiece && chips[x][y] == -1) chips[x][y] = 0;  // such a block always holds a piece
            // Stands after the two checks above so that their -1 or 0 does not replace the colour
            // taken from the block.
            if (MapData::IsNumberChocolate(block) && inOrder[x][y] == 1) chips[x][y] = ToInt(block) - 69;
        }
    // Cells still waiting for a draw hold 0, which cannot equal a drawn colour of 1 or more, so
    // only settled neighbours count towards a group.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (chips[x][y] == 0) NewRandomChipFirstGeneration(x, y, true);
    // The shift waits until all draws are done, because the group test compares 1-based colours. A
    // 3 becomes 2, while -1, 9 and 10 stay.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (chips[x][y] > 0 && chips[x][y] != 9 && chips[x][y] != 10) --chips[x][y];
}

void MapBoardData::NewRandomChipFirstGeneration(int x, int y, bool unmatching) {
    if (!InBoard(x, y)) return;
    // A reference into the grid, so the group test sees each redraw at once. The groups leave out
    // the cell itself.
    int& value = chips[x][y];
    value = GetRandomChip() + 1;
    if (!unmatching) return;
    const auto completesGroup = [&] {
        for (const auto& group : kGroups) {
            bool all = true;
            for (const auto& o : group) all = all && GetChip(x + o.dx, y + o.dy) == value;
            if (all) return true;
        }
        return false;
    };
    // After the last redraw the colour stays, even if it still completes a group.
    for (int redraw = 0; redraw < kMaxRedraws && completesGroup(); ++redraw) value = GetRandomChip() + 1;
}

int MapBoardData::GetRandomChip() const {
    if (dropRandomChipColor.empty()) return 0;  // not prepared for play
    return Draw(dropRandomChipColor);
}

int MapBoardData::GetRandomChipExceptOneColor(int color) const {
    if (dropRandomChipColor.size() <= 1) return color;
    // Makes sure the loop below can end: a list such as {2, 2, 2} holds nothing but colour 2, so
    // asking for another colour returns 2.
    const bool other = std::any_of(dropRandomChipColor.begin(), dropRandomChipColor.end(),
                                   [&](int c) { return c != color; });
    if (!other) return color;
    int drawn = color;
    while (drawn == color) drawn = Draw(dropRandomChipColor);
    return drawn;
}

int MapBoardData::GetRandomBringDown() const {
    const MapData* level = MapData::main.get();
    if (!level || level->dropRandomBringDown.empty()) return 0;
    return Draw(level->dropRandomBringDown);
}

// The bonus phase needs every colour: one missing colour is added to the
// refill list and to every probability generator.
void MapBoardData::AddChipTypeInRandomList() {
    std::vector<int> missing;
    for (int c = 0; c < MapData::MaxBlockColor; ++c)
        if (std::find(dropRandomChipColor.begin(), dropRandomChipColor.end(), c) == dropRandomChipColor.end())
            missing.push_back(c);
    // One of the missing colours is picked and added. With the default weights, 4 and 5 are
    // missing; the one drawn gets 20 of then 120 entries.
    if (!missing.empty()) dropRandomChipColor.insert(dropRandomChipColor.end(), kMissingColourEntries, Draw(missing));

    if (dicGeneratorSpecialDropBlock.empty()) return;
    // Generator entries count colours from 1, unlike the refill list, so they are searched
    // separately and the two picks may differ. A colour is missing only if no generator gives it a
    // weight.
    std::vector<int> missingLevelColours;
    for (int c = 1; c <= MapData::MaxBlockColor; ++c) {
        bool used = false;
        for (const auto& [cell, list] : dicGeneratorSpecialDropBlock)
            for (const auto& entry : list->dropBlocks) used = used || (entry.prob > 0 && entry.chipColor == c);
        if (!used) missingLevelColours.push_back(c);
    }
    if (missingLevelColours.empty()) return;
    const int c = Draw(missingLevelColours);
    // Entry c - 1 is the plain piece of colour c ("N1" is entry 0).
    for (auto& [cell, list] : dicGeneratorSpecialDropBlock) {
        auto& entry = list->dropBlocks[static_cast<size_t>(c - 1)];
        entry.chipType = ChipType::SimpleChip;
        entry.chipColor = c;
        entry.prob = kMissingColourWeight;
        // The stored sum has to follow the changed weight.
        list->totalProb = list->SumOfProb();
    }
}

int MapBoardData::GetChipCount() const {
    return static_cast<int>(std::count_if(dropBlockProb.begin(), dropBlockProb.end(), [](int w) { return w > 0; }));
}

bool MapBoardData::GetSlot(int x, int y) const {
    // The width and height limit the playable part; InBoard also keeps the index inside the 9 by 9
    // grid should they be larger.
    return x >= 0 && x < width && y >= 0 && y < height && InBoard(x, y) && slots[x][y];
}

int MapBoardData::GetChip(int x, int y) const {
    // Off the board this gives 0, which matches no colour drawn in the first generation, so groups
    // reaching over the edge do not count.
    return x >= 0 && x < width && y >= 0 && y < height && InBoard(x, y) ? chips[x][y] : 0;
}

int MapBoardData::GetChipDig(int x, int y) const {
    const MapData* level = MapData::main.get();
    if (!level || x < 0 || y < 0 || x >= level->widthDig || y >= level->heightDig) return 0;
    // The stated dig size and the stored columns are checked separately, so a short column reads
    // as 0 instead of being indexed past its end.
    if (static_cast<size_t>(x) >= level->chipsDig.size() || static_cast<size_t>(y) >= level->chipsDig[x].size())
        return 0;
    return level->chipsDig[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

}  // namespace game
