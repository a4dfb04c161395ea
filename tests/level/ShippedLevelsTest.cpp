// The shipped episode ("LevelData.txt", "MapData.txt"): it loads through the
// table loader, every level builds and reads without a rejected value and
// writes back to its own text, and every level is playable as it is drawn:
// pieces reach every cell, the first fill leaves a move, the goals can be
// reached and the star scores fit the goals and moves.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "data/ServerDataTable.h"
#include "engine/Random.h"
#include "foundation/Utils.h"
#include "LevelFixture.h"

namespace leveltest {
namespace {

using game::CollectBlockType;
using game::DropDirection;
using game::GoalTarget;
using game::IBlockType;
using game::MapBoardData;
using game::MapData;

constexpr int kLevels = 45;

// --- cells, links and piece flow, as the board builds and moves them --------

struct Side {
    int dx, dy;
    bool straight;
};
constexpr Side kTop{0, 1, true}, kBottom{0, -1, true}, kRight{1, 0, true}, kLeft{-1, 0, true};
constexpr Side kTopLeft{-1, 1, false}, kTopRight{1, 1, false}, kBottomRight{1, -1, false},
    kBottomLeft{-1, -1, false};
constexpr Side kSides[] = {kTop, kBottom, kRight, kLeft, kTopLeft, kTopRight, kBottomRight, kBottomLeft};

bool Same(Side a, Side b) { return a.dx == b.dx && a.dy == b.dy; }
Side Opposite(Side s) { return {-s.dx, -s.dy, s.straight}; }

Side DownOf(DropDirection d) {
    switch (d) {
        case DropDirection::Right: return kRight;
        case DropDirection::Left: return kLeft;
        case DropDirection::Up: return kTop;
        default: return kBottom;
    }
}

// The two diagonal cells a piece may slide to, by its cell's drop direction.
std::pair<Side, Side> SlidesOf(DropDirection d) {
    switch (d) {
        case DropDirection::Right: return {kBottomRight, kTopRight};
        case DropDirection::Left: return {kTopLeft, kBottomLeft};
        case DropDirection::Up: return {kTopRight, kTopLeft};
        default: return {kBottomLeft, kBottomRight};
    }
}

// A tunnel cell keeps no diagonal link and cuts two straight sides by its code.
bool TunnelCuts(int code, Side s) {
    if (code == 0) return false;
    if (!s.straight) return true;
    const std::map<int, std::pair<Side, Side>> cuts{{1, {kTop, kBottom}}, {2, {kLeft, kRight}},
                                                    {3, {kTop, kRight}},  {4, {kTop, kLeft}},
                                                    {5, {kLeft, kBottom}}, {6, {kRight, kBottom}}};
    const auto it = cuts.find(code);
    return it != cuts.end() && (Same(s, it->second.first) || Same(s, it->second.second));
}

using Cell = std::pair<int, int>;
using CutSet = std::set<std::pair<Cell, Cell>>;

void AddCut(CutSet& cuts, Cell a, Cell b) {
    cuts.insert({std::min(a, b), std::max(a, b)});
}

// Links the walls cut: a wall between two cells also cuts the diagonals
// that cross it, and a wall next to a missing cell cuts nothing.
CutSet WallCuts(const MapBoardData& b) {
    CutSet cuts;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            if (b.wallsH[x][y] && b.GetSlot(x, y) && b.GetSlot(x, y + 1))
                for (int dx : {0, -1, 1}) AddCut(cuts, {x, y}, {x + dx, y + 1});
            if (b.wallsV[x][y] && b.GetSlot(x, y) && b.GetSlot(x + 1, y))
                for (int dy : {0, 1, -1}) AddCut(cuts, {x, y + dy}, {x + 1, y});
        }
    return cuts;
}

bool Linked(const MapBoardData& b, const CutSet& cuts, int x, int y, Side s) {
    const int nx = x + s.dx, ny = y + s.dy;
    if (!b.GetSlot(x, y) || !b.GetSlot(nx, ny)) return false;
    if (TunnelCuts(b.tunnel[x][y], s) || TunnelCuts(b.tunnel[nx][ny], Opposite(s))) return false;
    return !cuts.contains({std::min(Cell{x, y}, Cell{nx, ny}), std::max(Cell{x, y}, Cell{nx, ny})});
}

bool IsGenerator(const MapBoardData& b, int x, int y) {
    const game::BoardPosition p(x, y);
    return b.dicGeneratorDropBlock.ContainsKey(p) || b.dicGeneratorSpecialDropBlock.ContainsKey(p);
}

// Obstacles that nothing in play removes: they never hold or pass a piece.
bool IsPermanent(IBlockType k) {
    const int v = game::ToInt(k);
    return (v >= 3 && v <= 8) || k == IBlockType::PastryBag || k == IBlockType::GreenSlime || k == IBlockType::Pocket;
}

// Cells whose pieces fall straight or slide diagonally into (x, y).
std::vector<Cell> Feeders(const MapBoardData& b, const CutSet& cuts, int x, int y) {
    std::vector<Cell> found;
    for (Side s : kSides) {
        if (!Linked(b, cuts, x, y, s)) continue;
        const int nx = x + s.dx, ny = y + s.dy;
        const Side back = Opposite(s);
        const DropDirection d = b.dropDirection[nx][ny];
        const auto [slideA, slideB] = SlidesOf(d);
        if (s.straight ? Same(DownOf(d), back) : !b.dropLock[nx][ny] && (Same(slideA, back) || Same(slideB, back)))
            found.push_back({nx, ny});
    }
    return found;
}

// Cells that can hold a piece but that no generator ever sends one to.
std::vector<Cell> UnreachedCells(const MapBoardData& b) {
    const CutSet cuts = WallCuts(b);
    const auto open = [&](int x, int y) { return b.GetSlot(x, y) && !IsPermanent(b.blocks[x][y]); };
    std::set<Cell> reached;
    std::vector<Cell> todo;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (open(x, y) && IsGenerator(b, x, y)) todo.push_back({x, y});
    reached.insert(todo.begin(), todo.end());
    while (!todo.empty()) {
        const Cell from = todo.back();
        todo.pop_back();
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                if (!open(x, y) || reached.contains({x, y})) continue;
                const auto feeders = Feeders(b, cuts, x, y);
                if (std::find(feeders.begin(), feeders.end(), from) == feeders.end()) continue;
                reached.insert({x, y});
                todo.push_back({x, y});
            }
    }
    std::vector<Cell> unreached;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (open(x, y) && !reached.contains({x, y})) unreached.push_back({x, y});
    return unreached;
}

// --- the first fill's moves ------------------------------------------------

// The colour a cell's piece lines up with, -1 when none: specials without a
// colour, obstacles that replace the piece and yarn (the board lays a yarn
// block there) take part in no line.
int LineColour(const MapBoardData& b, int x, int y) {
    if (!b.GetSlot(x, y) || b.yarn[x][y]) return -1;
    const int colour = b.chips[x][y];
    const IBlockType k = b.blocks[x][y];
    const int p = b.powerUps[x][y];
    if (colour < 0 || colour > 5 || (k != IBlockType::None && !MapData::IsBlockTypeIncludingChip(k))) return -1;
    return p == 3 || p == 10 || p == 11 || p == 13 ? -1 : colour;
}

bool Movable(const MapBoardData& b, int x, int y) {
    return LineColour(b, x, y) >= 0 && b.blocks[x][y] == IBlockType::None;
}

bool MakesLine(const game::BoardGrid<int>& colours, int x, int y) {
    const int c = colours[x][y];
    const auto run = [&](int dx, int dy) {
        int n = 0;
        for (int i = 1; MapBoardData::InBoard(x + i * dx, y + i * dy) && colours[x + i * dx][y + i * dy] == c; ++i) ++n;
        return n;
    };
    return c >= 0 && (run(1, 0) + run(-1, 0) >= 2 || run(0, 1) + run(0, -1) >= 2);
}

// A swap of two linked, movable neighbours that lines up three.
bool HasMove(const MapBoardData& b) {
    game::BoardGrid<int> colours{};
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) colours[x][y] = LineColour(b, x, y);
    const CutSet cuts = WallCuts(b);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            for (Side s : {kRight, kTop}) {
                const int nx = x + s.dx, ny = y + s.dy;
                if (!Movable(b, x, y) || !Movable(b, nx, ny) || !Linked(b, cuts, x, y, s)) continue;
                auto swapped = colours;
                std::swap(swapped[x][y], swapped[nx][ny]);
                if (MakesLine(swapped, x, y) || MakesLine(swapped, nx, ny)) return true;
            }
    return false;
}

// --- level contents ----------------------------------------------------------

// The boards a player plays: every board of a road level, the first board of
// any other (a digging level's later boards are its dig grid).
std::vector<const MapBoardData*> PlayedBoards(const MapData& level) {
    std::vector<const MapBoardData*> boards;
    for (const auto& b : level.listBoardData) {
        boards.push_back(b.get());
        if (level.target != GoalTarget::Marzipath) break;
    }
    return boards;
}

template <class Pred>
int CountCells(const std::vector<const MapBoardData*>& boards, Pred pred) {
    int n = 0;
    for (const MapBoardData* b : boards)
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) n += b->GetSlot(x, y) && pred(*b, x, y);
    return n;
}

auto BlockIn(int lo, int hi) {
    return [=](const MapBoardData& b, int x, int y) {
        const int v = game::ToInt(b.blocks[x][y]);
        return v >= lo && v <= hi;
    };
}

std::map<CollectBlockType, int> Goals(const MapData& level) {
    std::map<CollectBlockType, int> goals;
    for (const auto& g : level.collectBlocks)
        if (g.count > 0 && g.GetCollectBlockType() != CollectBlockType::Null) goals[g.GetCollectBlockType()] = g.count;
    return goals;
}

int GoalObjects(const MapData& level) {
    int n = 0;
    for (const auto& [kind, count] : Goals(level)) n += count;
    return n;
}

bool InPlay(const MapBoardData& b, int colour) {
    return colour >= 1 && colour <= 6 && b.dropBlockProb[static_cast<size_t>(colour - 1)] > 0;
}

// The side of the board a road gate lies on, as the board places it.
char GateSide(int x, int y) { return y == 0 ? 'B' : y == 8 ? 'T' : x == 0 ? 'L' : 'R'; }
bool OnEdge(int x, int y) { return MapBoardData::InBoard(x, y) && (x == 0 || x == 8 || y == 0 || y == 8); }

bool CoversFigure(const MapBoardData& b, int x, int y) {
    const int v = game::ToInt(b.blocks[x][y]);
    return b.rockCandyTile[x][y] > 0 || b.blocks[x][y] == IBlockType::ChocolateJail ||
           b.blocks[x][y] == IBlockType::GreenSlimeChild || (v >= 51 && v <= 68);
}

class ShippedLevelsTest : public LevelFixture {
protected:
    static std::string ReadTable(const char* name) {
        std::ifstream in(engine::Paths::AssetsDir() / "table_decrypt" / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void FillTables() {
        MapData::ReceiveServerGameData(game::LevelTableText::ReadLevelTable(ReadTable("LevelData.txt")));
        MapData::ReceiveServerMapData(game::LevelTableText::ReadBoardTable(ReadTable("MapData.txt")));
    }
    // Every level of the episode, built as level play builds it.
    std::vector<std::shared_ptr<MapData>> BuildAll() {
        FillTables();
        std::vector<std::shared_ptr<MapData>> levels;
        for (int id = 1; id <= kLevels; ++id) levels.push_back(std::make_shared<MapData>(id));
        return levels;
    }
    static int Complaints(const engine::LogCapture& log) {
        return log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning);
    }
};

TEST_F(ShippedLevelsTest, TheTableLoaderLoadsOneWholeEpisode) {
    engine::LogCapture log;
    game::ServerDataTable::Instance()->LoadTableFromLocalFile();
    EXPECT_EQ(Complaints(log), 0);
    EXPECT_EQ(MapData::LevelCount(), kLevels);
    EXPECT_EQ(game::ServerDataTable::MAX_LEVEL, kLevels);
    EXPECT_EQ(MapData::MaxEpisode, 1);
    for (int id = 1; id <= kLevels; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        ASSERT_TRUE(MapData::dicServerGameData.contains(id));
        ASSERT_TRUE(MapData::Boards().contains(id));
        const auto& slots = MapData::Boards().at(id);
        EXPECT_EQ(static_cast<int>(slots.size()), MapData::dicServerGameData.at(id).map_count);
        for (const auto& slot : slots) EXPECT_TRUE(slot.has_value());
    }
}

// Read, built and written again, each record comes out as the text it was
// read from, and so do both files: they are in the game's writer's form.
TEST_F(ShippedLevelsTest, EveryLevelReadsCleanAndWritesBackItsOwnText) {
    engine::LogCapture log;
    const auto built = BuildAll();
    std::vector<game::PacketGameLevelData> levels;
    std::vector<game::PacketGameMapData> boards;
    for (const auto& level : built) {
        SCOPED_TRACE("level " + std::to_string(level->gid));
        levels.push_back(game::LevelTableText::LevelRecordOf(*level));
        EXPECT_EQ(levels.back(), MapData::dicServerGameData.at(level->gid));
        const auto& stored = MapData::Boards().at(level->gid);
        const auto written = game::LevelTableText::BoardRecordsOf(*level);
        ASSERT_EQ(written.size(), stored.size());
        for (size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], *stored[i]) << "board " << i + 1;
        boards.insert(boards.end(), written.begin(), written.end());
    }
    EXPECT_EQ(Complaints(log), 0);
    EXPECT_EQ(game::LevelTableText::WriteLevelTable(levels), ReadTable("LevelData.txt"));
    EXPECT_EQ(game::LevelTableText::WriteBoardTable(boards), ReadTable("MapData.txt"));
}

TEST_F(ShippedLevelsTest, PiecesReachEveryCellAndEveryColourIsInPlay) {
    for (const auto& level : BuildAll())
        for (const MapBoardData* b : PlayedBoards(*level)) {
            SCOPED_TRACE("level " + std::to_string(level->gid));
            EXPECT_GE(b->GetChipCount(), 4);
            EXPECT_LE(b->GetChipCount(), 6);
            EXPECT_EQ(UnreachedCells(*b), std::vector<Cell>{});
            EXPECT_EQ(CountCells({b}, [](const MapBoardData& m, int x, int y) {
                          const int v = game::ToInt(m.blocks[x][y]);
                          const int drink = v >= 51 && v <= 68 ? (v - 51) / 3 + 1 : 0;
                          const int factory = v >= 3 && v <= 8 ? v - 2 : 0;
                          const int chocolate = v >= 70 && v <= 75 ? v - 69 : 0;
                          for (int c : {m.chips[x][y], drink, factory, chocolate})
                              if (c > 0 && !InPlay(m, c)) return true;
                          return false;
                      }),
                      0);
            for (const auto& [cell, list] : b->dicGeneratorSpecialDropBlock)
                for (const auto& drop : list->dropBlocks)
                    if (drop.prob > 0 && drop.chipColor > 0) {
                        EXPECT_TRUE(InPlay(*b, drop.chipColor));
                    }
            for (const auto& [cell, list] : b->dicGeneratorDropBlock)
                for (const auto& drop : list->dropBlocks)
                    if (drop.chipColor > 0) {
                        EXPECT_TRUE(InPlay(*b, drop.chipColor));
                    }
        }
}

// The first fill is random; over several seeds every played board still
// starts with a swap that lines up three.
TEST_F(ShippedLevelsTest, TheFirstFillLeavesAMove) {
    FillTables();
    for (int id = 1; id <= kLevels; ++id)
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            engine::Random::Global().Seed(seed);
            MapData::main = std::make_shared<MapData>(id);
            const auto board = MapData::main->CurrentMapBoardData();
            board->InitForGamePlay();
            board->FirstChipGeneration();
            EXPECT_TRUE(HasMove(*board)) << "level " << id << ", seed " << seed;
        }
}

// A tutorial names two neighbours whose drawn pieces line up three when swapped.
TEST_F(ShippedLevelsTest, TheFirstLevelsTeachSwappingWithATutorialSwap) {
    const auto levels = BuildAll();
    for (int id = 1; id <= 6; ++id) EXPECT_EQ(levels[static_cast<size_t>(id - 1)]->target, GoalTarget::Score) << id;
    int tutorials = 0;
    for (const auto& level : levels) {
        const MapBoardData& b = *level->listBoardData.front();
        if (b.tutorial1X < 0) continue;
        SCOPED_TRACE("level " + std::to_string(level->gid));
        ++tutorials;
        const int x1 = b.tutorial1X, y1 = b.tutorial1Y, x2 = b.tutorial2X, y2 = b.tutorial2Y;
        ASSERT_EQ(std::abs(x1 - x2) + std::abs(y1 - y2), 1);
        game::BoardGrid<int> drawn{};
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) drawn[x][y] = b.GetSlot(x, y) && b.chips[x][y] > 0 ? b.chips[x][y] : -1;
        ASSERT_GT(drawn[x1][y1], 0);
        ASSERT_GT(drawn[x2][y2], 0);
        std::swap(drawn[x1][y1], drawn[x2][y2]);
        EXPECT_TRUE(MakesLine(drawn, x1, y1) || MakesLine(drawn, x2, y2));
    }
    EXPECT_GE(tutorials, 3);
    EXPECT_GE(levels.front()->listBoardData.front()->tutorial1X, 0);
}

void ExpectBringDownReachable(const MapData& level, const MapBoardData& b) {
    const CutSet cuts = WallCuts(b);
    EXPECT_GT(CountCells({&b}, [](const MapBoardData& m, int x, int y) { return m.bringDownGenerator[x][y]; }), 0);
    EXPECT_EQ(CountCells({&b}, [](const MapBoardData& m, int x, int y) {
                  return m.bringDownGenerator[x][y] && !IsGenerator(m, x, y);
              }),
              0);
    if (level.target == GoalTarget::BringDown) {  // objects leave wherever they come to rest
        EXPECT_EQ(CountCells({&b}, [&](const MapBoardData& m, int x, int y) {
                      return !Linked(m, cuts, x, y, DownOf(m.dropDirection[x][y])) && !m.bringDownGoal[x][y];
                  }),
                  0);
    }
    EXPECT_GE(level.keepShowBringDownObjectCount, 1);
}

// Crackers come once milk cartons have raised the milk from its highest
// tile row to the cow bells' row.
void ExpectCrackersReachable(const MapBoardData& b) {
    int milk = 0, bells = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            if (b.GetSlot(x, y) && b.milkTile[x][y]) milk = std::max(milk, y);
            if (b.GetSlot(x, y) && b.bringDownGoal[x][y]) bells = std::max(bells, y);
        }
    EXPECT_LT(milk, bells);
    EXPECT_GT(CountCells({&b}, BlockIn(39, 39)), 0);
}

void ExpectRoadReachable(const MapData& level) {
    for (size_t i = 0; i < level.listBoardData.size(); ++i) {
        SCOPED_TRACE("board " + std::to_string(i + 1));
        const MapBoardData& b = *level.listBoardData[i];
        ASSERT_TRUE(OnEdge(b.gateEnterX, b.gateEnterY));
        EXPECT_EQ(b.rockCandyTile[b.gateEnterX][b.gateEnterY], 0);
        if (i + 1 == level.listBoardData.size()) continue;
        ASSERT_TRUE(OnEdge(b.gateExitX, b.gateExitY));
        const MapBoardData& next = *level.listBoardData[i + 1];
        const std::map<char, char> across{{'T', 'B'}, {'B', 'T'}, {'L', 'R'}, {'R', 'L'}};
        EXPECT_EQ(GateSide(next.gateEnterX, next.gateEnterY), across.at(GateSide(b.gateExitX, b.gateExitY)));
    }
    // Play starts held on a road level; the opening turn of an area hands it back.
    const MapBoardData& first = *level.listBoardData.front();
    EXPECT_FALSE(first.listMovingSlot.empty() && first.listRotationSlot.empty());
}

void ExpectFiguresCovered(const MapBoardData& b) {
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const auto size = b.rescueGinerManSize[x][y];
            if (size == game::RescueGingerManSize::Null) continue;
            for (int i = 0; i < game::Utils::GetRescueGingerManSizeWidth(size); ++i)
                for (int k = 0; k < game::Utils::GetRescueGingerManSizeHeight(size); ++k) {
                    ASSERT_TRUE(b.GetSlot(x + i, y - k)) << x + i << "," << y - k;
                    EXPECT_TRUE(CoversFigure(b, x + i, y - k)) << x + i << "," << y - k;
                }
        }
}

// Number chocolates wake one order at a time from 1, so the orders on the
// board run 1, 2, 3 ... without a gap.
void ExpectChocolatesInOrder(const MapBoardData& b) {
    std::set<int> orders;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (b.GetSlot(x, y) && MapData::IsNumberChocolate(b.blocks[x][y])) orders.insert(b.inOrder[x][y]);
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(*orders.begin(), 1);
    EXPECT_EQ(*orders.rbegin(), static_cast<int>(orders.size()));
}

// How many goal objects of a kind the played boards hold (the dig goals on
// the first board alone, which is dug without waiting for later lines); -1
// for kinds whose objects come from play itself.
int Available(const MapData& level, CollectBlockType kind) {
    const auto boards = PlayedBoards(level);
    const auto has = [&](auto pred) { return CountCells(boards, pred); };
    switch (kind) {
        case CollectBlockType::RescueGingerMan:
            return has([](const MapBoardData& b, int x, int y) {
                return b.rescueGinerManSize[x][y] != game::RescueGingerManSize::Null;
            });
        case CollectBlockType::RockCandy:
            return has([](const MapBoardData& b, int x, int y) { return b.rockCandyTile[x][y] > 0; });
        case CollectBlockType::Crow: return has(BlockIn(16, 16));
        case CollectBlockType::MagicalCrow: return has(BlockIn(17, 17));
        case CollectBlockType::RescueFriend: return has(BlockIn(15, 15));
        case CollectBlockType::Crunky: return has(BlockIn(9, 11));
        case CollectBlockType::ChocolateJail: return has(BlockIn(18, 18)) > 0 ? -1 : has(BlockIn(1, 1));
        case CollectBlockType::Jelly:
            return has([](const MapBoardData& b, int x, int y) { return !b.jellyTile[x][y] && !b.rail[x][y]; });
        case CollectBlockType::DiggingCandy: return CountCells({boards.front()}, BlockIn(24, 26));
        case CollectBlockType::DiggingTreasure_G1: return CountCells({boards.front()}, BlockIn(42, 44));
        case CollectBlockType::DiggingTreasure_G2: return CountCells({boards.front()}, BlockIn(45, 47));
        case CollectBlockType::DiggingTreasure_G3: return CountCells({boards.front()}, BlockIn(48, 50));
        case CollectBlockType::CarbonatedDrink: return has(BlockIn(51, 68));
        case CollectBlockType::NumberChocolate: return has(BlockIn(69, 75));
        default: return -1;
    }
}

// Kinds that no event of play counts, so a goal of them is never done.
bool NeverCounted(CollectBlockType kind) {
    return kind == CollectBlockType::Chameleon || kind == CollectBlockType::PastryBag ||
           kind == CollectBlockType::MakeCandyChip || kind == CollectBlockType::MarzipathConnect;
}

void ExpectPocketsFillable(const MapBoardData& b) {
    EXPECT_GT(CountCells({&b}, BlockIn(40, 40)), 0);
    int candies = CountCells({&b}, [](const MapBoardData& m, int x, int y) { return m.powerUps[x][y] == 10; });
    for (const auto& [cell, list] : b.dicGeneratorSpecialDropBlock)
        candies += list->dropBlocks[25].prob;  // the "N0L" entry
    EXPECT_GT(candies, 0);
}

void ExpectGoalReachable(const MapData& level, CollectBlockType kind, int count) {
    SCOPED_TRACE("goal " + std::to_string(static_cast<int>(kind)));
    EXPECT_FALSE(NeverCounted(kind));
    const MapBoardData& first = *level.listBoardData.front();
    const int available = Available(level, kind);
    if (available >= 0) {
        EXPECT_LE(count, available);
    }
    if (kind == CollectBlockType::RescueGingerMan || kind == CollectBlockType::RescueFriend) {
        EXPECT_EQ(count, available);  // every figure and friend on the boards is needed
    }
    if (static_cast<int>(kind) <= 5) {
        EXPECT_TRUE(InPlay(first, static_cast<int>(kind) + 1));
    }
    if (kind == CollectBlockType::RescueGingerMan) ExpectFiguresCovered(first);
    if (kind == CollectBlockType::NumberChocolate) ExpectChocolatesInOrder(first);
    if (kind == CollectBlockType::PocketCandy) ExpectPocketsFillable(first);
}

TEST_F(ShippedLevelsTest, EveryGoalCanBeReached) {
    for (const auto& level : BuildAll()) {
        SCOPED_TRACE("level " + std::to_string(level->gid));
        const auto goals = Goals(*level);
        ASSERT_FALSE(goals.empty());  // only collect goals win a level
        for (const auto& [kind, count] : goals) ExpectGoalReachable(*level, kind, count);
        const MapBoardData& first = *level->listBoardData.front();
        switch (level->target) {
            case GoalTarget::Score: break;
            case GoalTarget::BringDown:
                EXPECT_TRUE(goals.contains(CollectBlockType::BringDown));
                ExpectBringDownReachable(*level, first);
                break;
            case GoalTarget::CollectCracker:
                EXPECT_TRUE(goals.contains(CollectBlockType::OreoCracker));
                ExpectBringDownReachable(*level, first);
                ExpectCrackersReachable(first);
                break;
            case GoalTarget::Marzipath:
                EXPECT_TRUE(goals.contains(CollectBlockType::RescueFriend));
                ExpectRoadReachable(*level);
                break;
            case GoalTarget::Jelly:
                EXPECT_TRUE(goals.contains(CollectBlockType::Jelly));
                // The opening jelly flight is what lets the first turn start.
                EXPECT_GT(CountCells({&first}, [](const MapBoardData& b, int x, int y) { return b.jellyTile[x][y]; }), 0);
                break;
            case GoalTarget::Digging:
                EXPECT_GE(level->SubMapCount(), 2);
                EXPECT_GE(level->diggingScrollDirection, 1);
                EXPECT_LE(level->diggingScrollDirection, 4);
                break;
            case GoalTarget::RescueGingerMan: EXPECT_TRUE(goals.contains(CollectBlockType::RescueGingerMan)); break;
            default: ADD_FAILURE() << "goal " << static_cast<int>(level->target) << " is not played";
        }
        // Only the road moves on to a later board, and digging reads its later boards as lines.
        if (level->SubMapCount() > 1) {
            EXPECT_TRUE(level->target == GoalTarget::Marzipath || level->target == GoalTarget::Digging);
        }
    }
}

// --- moving sections and rotating areas ---------------------------------------

std::set<Cell> PlaceOf(int left, int top, int w, int h) {
    std::set<Cell> cells;
    for (int x = left; x < left + w; ++x)
        for (int y = top - h + 1; y <= top; ++y) cells.insert({x, y});
    return cells;
}

std::set<Cell> SquareOf(const game::MapDataRotationSlot& a) { return PlaceOf(a.Left(), a.Top(), a.size, a.size); }

// The board once every moving section has made its opening move, cell by
// cell from the front edge as play moves them: a cell takes its piece,
// obstacle, tunnel, floor of rock candy and drop direction along, and a
// generator follows its cell onto a position that has none.
MapBoardData AfterOpeningMoves(const MapBoardData& b) {
    MapBoardData m = b.Clone();
    for (const auto& s : b.listMovingSlot) {
        const int dx = s.targetX - s.startX, dy = s.targetY - s.startY;
        for (int col = 0; col < s.width; ++col)
            for (int row = 0; row < s.height; ++row) {
                const int fx = dx >= 1 ? s.startX + s.width - 1 - col : s.startX + col;
                const int fy = dy >= 0 ? s.startY - row : s.startY - s.height + 1 + row;
                const int tx = fx + dx, ty = fy + dy;
                if (!m.GetSlot(fx, fy) || (dx == 0 && dy == 0)) continue;
                const auto carry = [&](auto& grid, auto empty) {
                    grid[tx][ty] = grid[fx][fy];
                    grid[fx][fy] = empty;
                };
                carry(m.slots, false);
                carry(m.blocks, IBlockType::None);
                carry(m.tunnel, 0);
                carry(m.rockCandyTile, 0);
                carry(m.dropDirection, DropDirection::Down);
                carry(m.dropLock, false);
                m.slots[tx][ty] = true;
                const auto follow = [&](auto& generators) {
                    const game::BoardPosition from(fx, fy), to(tx, ty);
                    if (const auto* list = generators.Find(from); list && !generators.ContainsKey(to)) {
                        auto moved = *list;
                        generators.Remove(from);
                        generators.Add(to, moved);
                    }
                };
                follow(m.dicGeneratorDropBlock);
                follow(m.dicGeneratorSpecialDropBlock);
            }
    }
    return m;
}

// What a section or area must keep whole when it moves or turns.
void ExpectSectionsSound(const MapData& level, const MapBoardData& b) {
    std::vector<std::set<Cell>> places;
    for (const auto& s : b.listMovingSlot) {
        SCOPED_TRACE("moving section " + s.GetJsonFormat());
        ASSERT_TRUE(s.FitsBoard());
        const auto start = PlaceOf(s.startX, s.startY, s.width, s.height);
        const auto target = PlaceOf(s.targetX, s.targetY, s.width, s.height);
        for (const Cell& c : start) EXPECT_TRUE(b.GetSlot(c.first, c.second)) << "a hole at " << c.first << "," << c.second;
        // A section replaces whatever cell stands where it arrives.
        for (const Cell& c : target)
            if (!start.contains(c)) {
                EXPECT_FALSE(b.GetSlot(c.first, c.second)) << "a cell is lost at " << c.first << "," << c.second;
            }
        std::set<Cell> both = start;
        both.insert(target.begin(), target.end());
        places.push_back(both);
    }
    for (const auto& a : b.listRotationSlot) {
        SCOPED_TRACE("rotating area " + a.GetJsonFormat());
        ASSERT_TRUE(a.FitsBoard());
        const auto square = SquareOf(a);
        // A full square of movable cells turns without changing how pieces flow.
        for (const auto& [x, y] : square) {
            EXPECT_TRUE(b.GetSlot(x, y)) << "a hole at " << x << "," << y;
            EXPECT_FALSE(IsPermanent(b.blocks[x][y])) << "a fixed obstacle at " << x << "," << y;
        }
        places.push_back(square);
    }
    // Areas that share cells would move them twice in one phase.
    for (size_t i = 0; i < places.size(); ++i)
        for (size_t k = i + 1; k < places.size(); ++k)
            for (const Cell& c : places[i]) EXPECT_FALSE(places[k].contains(c)) << "a shared cell " << c.first << "," << c.second;
    // Gates, rails and rescue figures stay at their board positions, and a
    // rescue friend must stay on its road: no section or area carries one.
    for (const auto& place : places)
        for (const auto& [x, y] : place) {
            const bool gate = (x == b.gateEnterX && y == b.gateEnterY) || (x == b.gateExitX && y == b.gateExitY);
            EXPECT_FALSE(gate && level.target == GoalTarget::Marzipath) << "a gate at " << x << "," << y;
            EXPECT_FALSE(b.rail[x][y]) << "a rail at " << x << "," << y;
            EXPECT_NE(b.blocks[x][y], IBlockType::RescueFriend) << "a friend at " << x << "," << y;
        }
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const auto size = b.rescueGinerManSize[x][y];
            if (size == game::RescueGingerManSize::Null) continue;
            for (const Cell& c : PlaceOf(x, y, game::Utils::GetRescueGingerManSizeWidth(size),
                                         game::Utils::GetRescueGingerManSizeHeight(size)))
                for (const auto& place : places) EXPECT_FALSE(place.contains(c)) << "a figure at " << c.first << "," << c.second;
        }
    // The opening phase moves every section once: the board is played from there.
    if (!b.listMovingSlot.empty()) {
        EXPECT_EQ(UnreachedCells(AfterOpeningMoves(b)), std::vector<Cell>{});
    }
}

TEST_F(ShippedLevelsTest, MovingSectionsAndRotatingAreasKeepTheBoardWhole) {
    int sections = 0;
    for (const auto& level : BuildAll())
        for (size_t i = 0; i < level->listBoardData.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(level->gid) + " board " + std::to_string(i + 1));
            const MapBoardData& b = *level->listBoardData[i];
            sections += static_cast<int>(b.listMovingSlot.size() + b.listRotationSlot.size());
            ExpectSectionsSound(*level, b);
        }
    EXPECT_GT(sections, 0);
}

// Every goal object that arrives scores 4000, every spent move at least a
// plain match's 60 and every move left 3000: one star for every win, three
// within what a win with moves to spare can score.
TEST_F(ShippedLevelsTest, StarScoresFitTheGoalsAndMoves) {
    for (const auto& level : BuildAll()) {
        SCOPED_TRACE("level " + std::to_string(level->gid));
        const int goals = GoalObjects(*level), moves = level->orgMoveCount;
        const auto& stars = level->scorePoint;
        EXPECT_GE(moves, 15);
        EXPECT_LE(moves, 40);
        EXPECT_GT(stars[0], 0);
        EXPECT_LE(stars[0], 4000 * goals + 60 * moves);
        EXPECT_LT(stars[0], stars[1]);
        EXPECT_LT(stars[1], stars[2]);
        EXPECT_LE(stars[2], 4000 * goals + 3000 * moves);
    }
}

// What the episode sets out to show: every goal mode, every collect kind
// that can be won, every obstacle family and special drop, and the board
// features of the format.
TEST_F(ShippedLevelsTest, TheEpisodeUsesEveryGoalObstacleAndSpecialDrop) {
    std::set<GoalTarget> modes;
    std::set<CollectBlockType> kinds;
    std::set<int> blocks, powers, tunnels, hardLevels, multiBoard;
    std::set<std::string> flags, drops;
    bool scripted = false, moving = false, clockwise = false, counter = false, gridTurn = false;
    for (const auto& level : BuildAll()) {
        modes.insert(level->target);
        for (const auto& [kind, count] : Goals(*level)) kinds.insert(kind);
        if (MapData::IsHardLevel(level->gid)) hardLevels.insert(level->gid);
        if (level->SubMapCount() > 1) multiBoard.insert(static_cast<int>(level->target));
        for (const auto& board : level->listBoardData) {
            const MapBoardData& b = *board;
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y) {
                    if (!b.GetSlot(x, y)) continue;
                    blocks.insert(game::ToInt(b.blocks[x][y]));
                    powers.insert(b.powerUps[x][y]);
                    tunnels.insert(b.tunnel[x][y]);
                    const std::pair<bool, const char*> marks[] = {
                        {b.dropDirection[x][y] == DropDirection::Right, "DR"},
                        {b.dropDirection[x][y] == DropDirection::Left, "DL"},
                        {b.dropDirection[x][y] == DropDirection::Up, "DU"},
                        {b.dropLock[x][y], "lock"}, {b.wallsH[x][y], "WH"}, {b.wallsV[x][y], "WV"},
                        {b.rail[x][y] && b.railImage[x][y] > 0, "RAIL"}, {b.yarn[x][y] && b.clothButton[x][y] > 0, "YARN"},
                        {b.safeObsSlot[x][y], "SAFE"}, {b.milkTile[x][y], "MK"}, {b.jellyTile[x][y], "J"},
                        {b.rockCandyTile[x][y] == 1, "B1"}, {b.rockCandyTile[x][y] == 2, "B2"},
                        {b.bringDownGenerator[x][y], "BDS"}, {b.bringDownGoal[x][y], "BDE"},
                        {b.chips[x][y] == -1 && b.blocks[x][y] == IBlockType::None, "E"},
                        {b.blocks[x][y] == IBlockType::PastryBag && b.param1[x][y] > 0, "O6.t.c"},
                        {b.rescueGinerManSize[x][y] != game::RescueGingerManSize::Null, "RB"}};
                    for (const auto& [set, name] : marks)
                        if (set) flags.insert(name);
                }
            for (const auto& [cell, list] : b.dicGeneratorSpecialDropBlock)
                for (size_t i = 0; i < list->dropBlocks.size(); ++i)
                    if (list->dropBlocks[i].prob > 0) drops.insert(std::string(game::MapDataGeneratorSpecialDrop::blockListNames[i]));
            for (const auto& [cell, list] : b.dicGeneratorDropBlock) scripted = scripted || !list->IsAllRandomValue();
            moving = moving || !b.listMovingSlot.empty();
            for (const auto& area : b.listRotationSlot) {
                (area.isClockwork ? clockwise : counter) = true;
                gridTurn = gridTurn || area.isGrid;
            }
            if (b.tutorial1X >= 0) flags.insert("Tutorial");
        }
    }
    EXPECT_EQ(modes, (std::set<GoalTarget>{GoalTarget::Score, GoalTarget::BringDown, GoalTarget::Marzipath,
                                           GoalTarget::RescueGingerMan, GoalTarget::Jelly, GoalTarget::Digging,
                                           GoalTarget::CollectCracker}));
    for (int k = 0; k < static_cast<int>(CollectBlockType::Max); ++k)
        if (!NeverCounted(static_cast<CollectBlockType>(k))) {
            EXPECT_TRUE(kinds.contains(static_cast<CollectBlockType>(k))) << "collect kind " << k;
        }
    // One of each obstacle family: jail, crunky 1-3, factory, friend, crow,
    // magical crow, pastry bag, dig blocks (plain, candy, the three question
    // blocks, the three treasures), slime, milk carton, drink, pocket, and
    // number chocolate with and without a colour.
    const std::pair<int, int> families[] = {{1, 1},   {9, 9},   {10, 10}, {11, 11}, {3, 8},   {15, 15},
                                            {16, 16}, {17, 17}, {18, 18}, {21, 23}, {24, 26}, {27, 29},
                                            {30, 32}, {33, 35}, {42, 44}, {45, 47}, {48, 50}, {36, 36},
                                            {39, 39}, {51, 68}, {40, 40}, {69, 69}, {70, 75}};
    for (const auto& [lo, hi] : families)
        EXPECT_NE(blocks.lower_bound(lo), blocks.upper_bound(hi)) << "block kinds " << lo << ".." << hi;
    // Drinks take one to three hits, as crunky does.
    for (int hits = 1; hits <= 3; ++hits)
        EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(), [hits](int v) { return v >= 51 && v <= 68 && (v - 51) % 3 + 1 == hits; }))
            << "a drink of " << hits << " hits";
    for (int p : {1, 3, 4, 5, 10, 12}) EXPECT_TRUE(powers.contains(p)) << "special " << p;
    for (int code = 1; code <= 6; ++code) EXPECT_TRUE(tunnels.contains(code)) << "tunnel " << code;
    // No board starts with an empty cell ("E"): its first fill could match
    // before the player's first swap.
    for (const char* name : {"DR", "DL", "DU", "lock", "WH", "WV", "RAIL", "YARN", "SAFE", "MK", "J", "B1", "B2",
                             "BDS", "BDE", "O6.t.c", "RB", "Tutorial"})
        EXPECT_TRUE(flags.contains(name)) << name;
    for (std::string_view name : game::MapDataGeneratorSpecialDrop::blockListNames)
        EXPECT_TRUE(drops.contains(std::string(name))) << "special drop " << name;
    EXPECT_TRUE(scripted);
    EXPECT_TRUE(moving && clockwise && counter && gridTurn);
    EXPECT_EQ(multiBoard, (std::set<int>{static_cast<int>(GoalTarget::Marzipath), static_cast<int>(GoalTarget::Digging)}));
    EXPECT_GE(hardLevels.size(), 3u);
    EXPECT_GT(*hardLevels.begin(), 10);  // the first levels stay gentle
}

}  // namespace
}  // namespace leveltest
