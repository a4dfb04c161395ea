#pragma once
// A game scene with its pools and the board and piece templates, and boards
// built from the board text: rows of cell tokens, the top row first, from
// column 0; every other position of the 9 by 9 board has no cell.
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
#include "engine/Log.h"
#include "engine/Pools.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "foundation/GamePools.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "level/PacketGameMapData.h"
#include "pieces/Chip.h"
#include "pieces/Lightning.h"
#include "pieces/PieceTemplates.h"
#include "play/GameMain.h"
#include "support/WorldFixture.h"

namespace piecetest {

using game::BoardManager;
using game::Chip;
using game::GameMain;
using game::Slot;

class PieceFixture : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Log::SetEcho(false);
        game::MapData::main.reset();
        for (auto name : {game::GamePools::kBlocks, game::GamePools::kGameEffect, game::GamePools::kGamePlaying})
            world->pools().Create(std::string(name));
        game::RegisterBoardTemplates();
        game::RegisterPieceTemplates();
        engine::GameObject* scene = world->CreateObject("Game");
        content = scene->AddComponent<game::ContentAssistant>();
        for (const std::string& item : game::BoardContentItemNames()) content->AddItem(item);
        content->AddItem(game::Lightning::kTemplateName);
        gm = scene->AddComponent<GameMain>();
        board = scene->AddComponent<BoardManager>();
        scene->AddComponent<game::AnimationAssistant>();
        // Every cell and piece at rest runs its full step, which must match
        // what its rest would have done.
        game::SlotGravity::checkCells = true;
        game::SlotGravity::restMismatches = 0;
        game::Chip::checkRest = true;
        game::Chip::restMismatches = 0;
    }
    void TearDown() override {
        EXPECT_EQ(game::SlotGravity::restMismatches, 0) << "a cell at rest skipped a step that would have done something";
        EXPECT_EQ(game::Chip::restMismatches, 0) << "a piece at rest skipped a step that would have changed it";
        game::SlotGravity::checkCells = false;
        game::SlotGravity::restMismatches = 0;
        game::Chip::checkRest = false;
        game::Chip::restMismatches = 0;
        game::MapData::main.reset();
        world.reset();
        engine::Log::SetEcho(true);
        WorldFixture::TearDown();
    }

    // Builds a board whose rows are given top first; each row is cell tokens
    // separated by spaces, from column 0. The bottom row given is row 0.
    void Build(const std::vector<std::string>& rows, game::GoalTarget goal = game::GoalTarget::Score) {
        std::vector<std::string> cells(81, "0");
        const int height = static_cast<int>(rows.size());
        for (int r = 0; r < height; ++r) {
            std::istringstream in(rows[static_cast<size_t>(r)]);
            std::string token;
            for (int x = 0; in >> token && x < 9; ++x) cells[static_cast<size_t>((height - 1 - r) * 9 + x)] = token;
        }
        std::string text;
        for (size_t i = 0; i < cells.size(); ++i) text += (i ? "," : "") + cells[i];
        game::PacketGameMapData record;
        record.board_data = text;
        game::MapData::main = std::make_shared<game::MapData>();
        game::MapData::main->target = goal;
        game::MapData::main->listBoardData = {std::make_shared<game::MapBoardData>(record)};
        board->StartBoard();
    }

    Slot* Cell(int x, int y) const { return board->GetSlot(x, y); }
    Chip* At(int x, int y) const {
        Slot* cell = Cell(x, y);
        return cell ? cell->GetChip() : nullptr;
    }
    template <class T>
    T* At(int x, int y) const {
        return dynamic_cast<T*>(At(x, y));
    }
    bool AtRest(Chip* chip) const {
        Slot* cell = chip ? chip->GetSlot() : nullptr;
        return cell && !chip->move && chip->transform().position() == cell->transform().position();
    }
    bool Quiet() const { return gm->CanIWait(); }
    // Steps until the board is quiet (and at least one frame).
    bool Settle(int maxFrames = 500) {
        Step();
        return StepUntil([this] { return Quiet(); }, maxFrames);
    }
    int CountPieces() const {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (At(x, y)) ++n;
        return n;
    }
    // Hits cell (x, y) as a special's blast does, from the given side.
    bool Crush(int x, int y, game::Side side = game::Side::Null, int fromCrushId = -1) {
        return board->SlotCrush(x, y, false, game::ScoreType::ChipCrushByItemBlock, true, 0, fromCrushId, side, false,
                                -1);
    }
    int& Goal(game::CollectBlockType kind) { return gm->countOfEachTargetCount[static_cast<size_t>(kind)]; }
    int& EarlyGoal(game::CollectBlockType kind) {
        return gm->countOfEachTargetCountPreValue[static_cast<size_t>(kind)];
    }
    engine::Pool& Pool(std::string_view name) { return *world->pools().Find(name); }
    int ChipGrid(int x, int y) const { return board->boardData->chips[x][y]; }
    // Whether the piece's object went back to its pool.
    static bool Parked(Chip* chip) { return chip && !chip->gameObject().activeInHierarchy(); }

    game::ContentAssistant* content = nullptr;
    GameMain* gm = nullptr;
    BoardManager* board = nullptr;
};

}  // namespace piecetest
