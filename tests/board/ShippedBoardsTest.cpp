// Every board record that ships with the game builds, comes to rest, takes
// a row of crushes and comes back to rest with the cells and the chip grid in
// agreement.
#include <map>
#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "engine/Resources.h"
#include "level/PacketGameLevelData.h"

namespace boardtest {
namespace {

class ShippedBoardsTest : public BoardFixture {
protected:
    // Plain pieces without an obstacle in row y, at most `limit` of them.
    int CrushPlainPiecesOfRow(int y, int limit) {
        int crushed = 0;
        for (int x = 0; x < 9 && crushed < limit; ++x) {
            Chip* c = ChipAt(x, y);
            if (!c || c->chipType != ChipType::SimpleChip || At(x, y)->GetBlock()) continue;
            board->SlotCrush(x, y, true, ScoreType::None, true, 0, -1, Side::Null, false, -1);
            ++crushed;
        }
        return crushed;
    }
};

TEST_F(ShippedBoardsTest, EveryShippedBoardBuildsTakesCrushesAndComesBackToRest) {
    auto maps = engine::Resources::LoadText("table_decrypt/MapData");
    auto levels = engine::Resources::LoadText("table_decrypt/LevelData");
    if (!maps || !levels) GTEST_SKIP() << "the level tables are not shipped";
    std::map<int, GoalTarget> goals;
    for (const auto& j : nlohmann::json::parse(*levels)) {
        PacketGameLevelData record = PacketGameLevelData::FromJson(j);
        goals[record.gid] = static_cast<GoalTarget>(record.game_mode);
    }
    const nlohmann::json boards = nlohmann::json::parse(*maps);
    ASSERT_FALSE(boards.empty());
    size_t crushed = 0;
    for (const auto& j : boards) {
        const PacketGameMapData record = PacketGameMapData::FromJson(j);
        SCOPED_TRACE("level " + std::to_string(record.gid) + " board " + std::to_string(record.mid));
        level->target = goals[record.gid];
        level->listBoardData = {std::make_shared<MapBoardData>(record)};
        level->currentBoardDataIndex = 0;
        Build();
        ASSERT_TRUE(StepUntilQuiet(3000));
        ExpectGridMatchesCells();
        crushed += CrushPlainPiecesOfRow(4, 3) + CrushPlainPiecesOfRow(2, 2);
        ASSERT_TRUE(StepUntilQuiet(3000));
        ExpectCountersAtRest();
        ExpectGridMatchesCells();
    }
    EXPECT_GT(crushed, 3 * boards.size()) << "most boards took their crushes";
}

}  // namespace
}  // namespace boardtest
