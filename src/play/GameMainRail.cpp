// The rail step of the board's own turn: every rail loop advances one cell,
// each cell's piece, obstacle and gravity flag travelling with it.
#include <cstdlib>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "engine/Log.h"
#include "engine/ScopedClaim.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "pieces/BlockInterface.h"
#include "pieces/BombMixEffect.h"
#include "pieces/Chip.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr float kQuietSeconds = 0.1f;

struct CellContents {
    engine::Ref<Chip> chip;
    engine::Ref<BlockInterface> block;
    bool gravity = true;
};

// Puts the contents carried from `from` into `to`; a carry over a jump
// starts beside `to`, on the side its rail picture enters from.
void Carry(BoardManager& board, const Slot& from, Slot& to, const CellContents& carried, float time) {
    Chip* chip = carried.chip.Get();
    BlockInterface* block = carried.block.Get();
    if (block) block->slot = &to;
    to.SetChip(chip);
    to.SetBlock(block);
    to.gravity = carried.gravity;
    const engine::Vector3 target = to.transform().position();
    const bool jump = std::abs(from.x - to.x) + std::abs(from.y - to.y) > 1;
    if (jump) {
        const MapBoardData* data = board.boardData.get();
        const int code = data && MapBoardData::InBoard(to.x, to.y) ? data->railImage[to.x][to.y] : 0;
        const BoardPosition entry = BoardManager::RailEntryPosition(to.x, to.y, code);
        const engine::Vector3 start = board.GetSlotPosition(entry.x, entry.y);
        if (chip) chip->transform().SetPosition(start);
        if (block) block->transform().SetPosition(start);
    }
    if (chip) engine::tween::Move(chip->transform(), target, time);
    if (block) engine::tween::Move(block->transform(), target, time);
}

void AdvanceLoop(BoardManager& board, Slot& start, float time) {
    const std::vector<Slot*> loop = board.GetRailLoop(&start);
    if (loop.empty()) {
        engine::Log::Error("FennickGame GameMain DoMoveRailBoard: the rail from (" + std::to_string(start.x) + ", " +
                           std::to_string(start.y) + ") no longer leads back to it; it does not move");
        return;
    }
    std::vector<CellContents> contents;
    contents.reserve(loop.size());
    for (Slot* cell : loop) contents.push_back({cell->GetChip(), cell->GetBlock(), cell->gravity});
    for (size_t i = 0; i < loop.size(); ++i) Carry(board, *loop[i], *loop[(i + 1) % loop.size()], contents[i], time);
}

}  // namespace

engine::Routine GameMain::DoMoveRailBoard() {
    co_await Utils::WaitFor([this] { return CanIWait(); }, kQuietSeconds);
    isPlaying = false;
    isLockDrop = true;
    engine::ScopedClaim moving(*this, &GameMain::animate);
    const float time = MoveRailAnimationDuration;
    if (BoardManager* board = BoardManager::main.Get()) {
        // By handle: a start cell could be gone with an old board.
        const std::vector<engine::Ref<Slot>> starts = board->listRailStartSlot;
        for (const engine::Ref<Slot>& start : starts)
            if (Slot* s = start.Get()) AdvanceLoop(*board, *s, time);
    }
    co_await engine::WaitSeconds(time);
    SlotGravity::Reshading();
    // Falls stay held while a combination effect holds them too, and play
    // stays stopped once the result is decided.
    if (BombMixEffect::LockDropHolders() == 0) isLockDrop = false;
    if (!isGameResult) isPlaying = true;
    moving.Release();
    co_await Utils::WaitFor([this] { return CanIWait(); }, kQuietSeconds);
}

}  // namespace game
