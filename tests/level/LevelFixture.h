#pragma once
// A world with a fresh data folder and a fixed seed, empty level tables,
// no level in play, no editor hooks and a quiet log; plus the fixture board
// text that uses every token of the board format.
#include <string>
#include <vector>

#include "engine/Log.h"
#include "level/LevelTableText.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "level/PacketGameMapData.h"
#include "support/GameDataFixture.h"

namespace leveltest {

class LevelFixture : public testsupport::GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        game::MapData::main.reset();
        game::MapData::onMapBoardDataLost = nullptr;
        game::MapData::editorChangeLevel = nullptr;
    }
    void TearDown() override {
        game::MapData::main.reset();
        game::MapData::ClearTables();
        GameDataFixture::TearDown();
    }

    static game::PacketGameLevelData Level(int gid, int mapCount, game::GoalTarget goal = game::GoalTarget::Score) {
        game::PacketGameLevelData r;
        r.gid = gid;
        r.map_count = mapCount;
        r.game_mode = static_cast<int>(goal);
        r.move_count = 20;
        r.star_point_1 = 100;
        r.star_point_2 = 200;
        r.star_point_3 = 300;
        return r;
    }
    static game::PacketGameMapData Board(int gid, int mid, std::string boardData = "") {
        game::PacketGameMapData r;
        r.gid = gid;
        r.mid = mid;
        r.board_data = std::move(boardData);
        return r;
    }
    static game::MapBoardData ReadBoard(std::string boardData) {
        game::PacketGameMapData r;
        r.board_data = std::move(boardData);
        return game::MapBoardData(r);
    }
    static int Errors(const engine::LogCapture& log) { return log.Count(engine::LogLevel::Error); }
};

// Cells of the fixture board, row 0 first, in the writer's own form. The
// last rows are plain so that the tokens above are easy to find.
inline const std::vector<std::string> kFixtureCells = {
    // y = 0: generators, drop directions and locks, pieces under a jail
    "R:GS", "N1:G", "N2:DR", "N3:DU", "N4:DL", "N5:DDL", "N6:DRL", "E:O1", "R:O1",
    // y = 1: specials and floor flags
    "N2H:RB24", "N3V:B1", "N4B:B2", "N0W:J", "N0L:MK", "N0D:BDS", "N0R:BDE", "N0O:RAIL34", "R:RAIL7812:SAFE",
    // y = 2: tunnel, ribbon, yarn, walls, a missing cell
    "R:TN1", "R:RBN05", "R:RBN07.2", "R:YARN", "R:YARN.3", "R:WH", "R:WV", "0", "N1",
    // y = 3: block contents, a pastry bag with its counts
    "O2.1", "O2.2", "O2.3", "O3.1", "O3.6", "O4", "O5", "O6:O6.3.2", "O7",
    // y = 4: dig blocks, slime, milk carton, drink
    "O8.H1", "O8.H2.C1", "O8.H3.B2", "O8.G1.T1", "O8.S2.T1", "O8.B3.T1", "O9", "O10", "O11.3.H2",
    // y = 5: pocket, number chocolates, a cell with every flag at once
    "O12", "O13.0:3", "O13.4:1", "O4:J:MK", "N1:GS:G:DUL",
    "R:G:DR:RB42:B2:J:MK:BDS:BDE:RAIL5612:SAFE:TN3:RBN11.4:YARN.2:WH:WV", "N3:O1:J", "E:J", "N5B:DL",
    // y = 6..8
    "R", "N1", "N2", "N3", "N4", "N5", "N6", "R", "R",
    "R", "R", "R", "R", "R", "R", "R", "R", "R",
    "N6", "N5", "N4", "N3", "N2", "N1", "R", "R", "R",
};

inline std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) text += (i ? separator : "") + parts[i];
    return text;
}

// The fixture board record, every field in the writer's form. The
// probability generator of (4, 5) has no weights, so its list is an empty
// entry after the last comma.
inline game::PacketGameMapData FixtureRecord() {
    game::PacketGameMapData r;
    r.gid = 7;
    r.mid = 1;
    r.board_data = Join(kFixtureCells, ",");
    r.road = "03:85";
    r.moving = "2623:32,0818:11";
    r.rotation = "44:3C,11:2R";
    r.drop_block_prob = "10,20,30,40,50,0";
    r.drop = "10=N1:0:N2B:N3H:N4V:N0W:E,45=0:0:0:0:0:0:N0D,55=N6:N0L:N0R:N0O:0:0:0,"
             "GS|00=N1-30:N2-5:N3H-1:N6V-2:N1B-7:N0W-5:N0L-4:N0R-3,";
    r.map_param = "Tutorial:1,2,3,4";
    return r;
}

}  // namespace leveltest
