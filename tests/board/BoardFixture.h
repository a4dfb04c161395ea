#pragma once
// A game scene reduced to what the board needs: the level controller, the
// board, the board animator and the content registry, the three pools and
// every board, obstacle and piece template. A test writes its board in the
// board text format (rows top first, cells separated by spaces, an empty
// position standing for no cell), may adjust the record, builds it and runs
// frames at the fixed 50 fps step.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/AnimationAssistant.h"
#include "board/BoardManager.h"
#include "board/BoardTemplates.h"
#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "board/SlotGravity.h"
#include "engine/GameObject.h"
#include "engine/Pools.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "level/PacketGameMapData.h"
#include "pieces/Chip.h"
#include "pieces/ObstacleTemplates.h"
#include "pieces/PieceTemplates.h"
#include "play/GameMain.h"
#include "support/WorldFixture.h"

namespace boardtest {

using namespace game;

class BoardFixture : public testsupport::WorldFixture {
protected:
    // Switches every kept-state check on or off, with its mismatch counts cleared.
    static void SetCheckModes(bool on) {
        GameMain::checkMatchFinder = on;
        GameMain::matchFinderMismatches = 0;
        GameMain::checkMoveFinder = on;
        GameMain::moveFinderMismatches = 0;
        SlotGravity::checkCells = on;
        SlotGravity::cellMismatches = 0;
        SlotGravity::restMismatches = 0;
        Chip::checkRest = on;
        Chip::restMismatches = 0;
        GameMain::checkMilkSpread = on;
        GameMain::milkSpreadMismatches = 0;
        GameMain::roadTraceMismatches = 0;
    }
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterBoardTemplates();
        RegisterObstacleTemplates();
        RegisterPieceTemplates();
        // Every frame's on-change match search is checked against the full
        // scan, every cell's kept neighbours against fresh ones, and every
        // cell and piece at rest runs its full step, which must match what
        // its rest would have done.
        SetCheckModes(true);
        MakeScene();
    }
    // A new world with a new game scene, as a new run of the program has.
    void RestartWorld(uint64_t seed) {
        MapData::main.reset();
        world.reset();
        engine::Random::Global().Seed(seed);
        world = std::make_unique<engine::World>();
        world->time().targetFrameRate = 50;
        MakeScene();
    }
    void MakeScene() {
        for (const char* pool : {"Blocks", "GameEffect", "GamePlaying"}) world->pools().Create(pool);
        engine::Time::SetTargetFrameRate(50);
        Slot::isFirstJellyComplete = true;

        engine::GameObject* scene = world->CreateObject("Game");
        scene->SetActive(false);
        gm = scene->AddComponent<GameMain>();
        board = scene->AddComponent<BoardManager>();
        animator = scene->AddComponent<AnimationAssistant>();
        content = scene->AddComponent<ContentAssistant>();
        for (const auto& name : BoardContentItemNames()) content->cItems.push_back({name, "board"});
        for (const auto& name : ObstacleContentItemNames()) content->cItems.push_back({name, "obstacle"});
        content->cItems.push_back({"Lightning", "effect"});
        scene->SetActive(true);

        level = std::make_shared<MapData>();
        MapData::main = level;
    }
    void TearDown() override {
        EXPECT_EQ(GameMain::matchFinderMismatches, 0) << "the on-change match finder differed from the full scan";
        EXPECT_EQ(SlotGravity::cellMismatches, 0) << "a cell's kept neighbours were out of date";
        EXPECT_EQ(SlotGravity::restMismatches, 0) << "a cell at rest skipped a step that would have done something";
        EXPECT_EQ(Chip::restMismatches, 0) << "a piece at rest skipped a step that would have changed it";
        EXPECT_EQ(GameMain::milkSpreadMismatches, 0) << "the resting milk spread missed a cell";
        EXPECT_EQ(GameMain::moveFinderMismatches, 0) << "the move finder's weighing differed from exchanging";
        EXPECT_EQ(GameMain::roadTraceMismatches, 0) << "the resting road trace or its kept cells missed a change";
        SetCheckModes(false);
        MapData::main.reset();
        WorldFixture::TearDown();
    }

    // Rows top first; "." or "0" is no cell. The board is 9 by 9 with the
    // given rows at the bottom left; every other position has no cell.
    static std::string BoardText(const std::vector<std::string>& rowsTopFirst) {
        std::vector<std::vector<std::string>> rows;
        for (const auto& row : rowsTopFirst) {
            std::istringstream in(row);
            std::vector<std::string> cells;
            for (std::string cell; in >> cell;) cells.push_back(cell == "." ? "0" : cell);
            rows.push_back(cells);
        }
        std::string text;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const int r = static_cast<int>(rows.size()) - 1 - y;
                std::string cell = "0";
                if (r >= 0 && x < static_cast<int>(rows[r].size())) cell = rows[r][x];
                text += (text.empty() ? "" : ",") + cell;
            }
        return text;
    }

    // The level's first board from a board record; adjust it before Build.
    MapBoardData& Record(const std::vector<std::string>& rowsTopFirst, const std::string& drop = {},
                         const std::string& colourWeights = "25,25,25,25,0,0") {
        PacketGameMapData record;
        record.board_data = BoardText(rowsTopFirst);
        record.drop = drop;
        record.drop_block_prob = colourWeights;
        level->listBoardData = {std::make_shared<MapBoardData>(record)};
        return *level->listBoardData.front();
    }

    void Build() { board->StartBoard(); }

    void BuildBoard(const std::vector<std::string>& rowsTopFirst, const std::string& drop = {}) {
        Record(rowsTopFirst, drop);
        Build();
    }

    Slot* At(int x, int y) const { return board->GetSlot(x, y); }
    Chip* ChipAt(int x, int y) const {
        Slot* s = At(x, y);
        return s ? s->GetChip() : nullptr;
    }
    // Colour id at the cell, -1 without a piece.
    int ColourAt(int x, int y) const {
        Chip* c = ChipAt(x, y);
        return c ? c->id : -1;
    }

    bool Quiet() const { return gm->CanIWait(); }
    // Runs frames until the board has been quiet for more than 0.1 s, as
    // level play waits for it: a crush ends a frame before the pieces above
    // start to fall.
    bool StepUntilQuiet(int maxFrames = 1500) {
        int quietFrames = 0;
        for (int frame = 0; frame < maxFrames; ++frame) {
            Step();
            quietFrames = Quiet() ? quietFrames + 1 : 0;
            if (quietFrames > 5) return true;
        }
        return false;
    }

    // Every cell's piece sits on its cell and names it as its holder, and
    // the board record's chip grid says the same.
    void ExpectGridMatchesCells() const {
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                Slot* s = At(x, y);
                if (!s) continue;
                Chip* c = s->GetChip();
                SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
                if (!c) {
                    EXPECT_EQ(board->boardData->chips[x][y], -1);
                    continue;
                }
                EXPECT_EQ(c->parentSlot.Get(), s->slotForChip.Get());
                EXPECT_EQ(c->transform().position(), s->transform().position());
                EXPECT_EQ(board->boardData->chips[x][y], c->chipType == ChipType::BringDown ? 2 : c->id);
            }
    }

    void ExpectCountersAtRest() const {
        EXPECT_EQ(gm->gravity, 0);
        EXPECT_EQ(gm->matching, 0);
        EXPECT_EQ(gm->animate, 0);
        EXPECT_EQ(gm->rolling, 0);
    }

    // A listed move as "fromX,fromY>toX,toY wWeight", and the move finder's list so.
    static std::string Describe(const GameMain::Move& m) {
        return std::to_string(m.fromX) + "," + std::to_string(m.fromY) + ">" + std::to_string(m.toX) + "," +
               std::to_string(m.toY) + " w" + std::to_string(m.potencial);
    }
    std::vector<std::string> Moves() {
        std::vector<std::string> out;
        for (const auto& m : gm->FindMoves(false)) out.push_back(Describe(m));
        return out;
    }

    std::shared_ptr<MapData> level;
    GameMain* gm = nullptr;
    BoardManager* board = nullptr;
    AnimationAssistant* animator = nullptr;
    ContentAssistant* content = nullptr;
};

}  // namespace boardtest
