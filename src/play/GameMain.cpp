// The level controller's state: lifecycle, properties, predicates, resets
// and the board questions it answers.
#include "play/GameMain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "board/BoardChanges.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "engine/Log.h"
#include "engine/Pools.h"
#include "engine/SortingLayers.h"
#include "engine/Time.h"
#include "foundation/GamePools.h"
#include "level/MapBoardData.h"
#include "pieces/Chip.h"
#include "play/CPanelGameUI.h"
#include "level/MapData.h"
#include "services/AdNetworkManager.h"

namespace game {

void GameMain::OnCreate() {
    main = this;
    DefaultSortingLayerID = engine::SortingLayers::IndexOf("Default");
    GameEffectSortingLayerID = engine::SortingLayers::IndexOf("GameEffect");
    RegisterTextEffectTemplates();
    AdNetworkManager::Instance()->InitBannerIngame();
}

void GameMain::OnDestroy() {
    if (main == this) main.Reset();
}

// The values are stored; the panel view reads them from here.
void GameMain::SetScore(int value) {
    score = value;
    if (CPanelGameUI* panel = CPanelGameUI::Instance()) panel->SetTargetScore(value);
}

void GameMain::SetMoveCount(int value) {
    moveCount = std::max(0, value);
    if (CPanelGameUI* panel = CPanelGameUI::Instance()) panel->SetMoveCount(moveCount);
}

bool GameMain::CanIAnimate() const { return gravity == 0 && matching == 0 && rolling == 0; }

bool GameMain::CanIMatch() const { return animate == 0 && gravity == 0 && rolling == 0; }

bool GameMain::CanINextTurn() const {
    return isTurnResultEnd && animate == 0 && matching == 0 && gravity == 0 && rolling == 0;
}

bool GameMain::CanIShuffle() const {
    return animate == 0 && matching == 0 && gravity == 0 && rolling == 0 && fillingMilkEffectCount == 0 &&
           isTurnResultEnd && !isLockDrop && !isJustGenerateChip;
}

bool GameMain::CanIWait() const {
    return animate == 0 && matching == 0 && gravity == 0 && rolling == 0 && fillingMilkEffectCount == 0 &&
           throwingMoveEffectCount == 0;
}

bool GameMain::IsGameSuccess(bool early) {
    const auto& counters = early ? countOfEachTargetCountPreValue : countOfEachTargetCount;
    const bool open = std::any_of(counters.begin(), counters.end(), [](int c) { return c > 0; });
    reachedTheTarget = isCollectMode && !open;
    return reachedTheTarget;
}

void GameMain::Reset() {
    if (GamePools::IsEnablePoolGameEffect()) GamePools::PoolGameEffect()->DespawnAll();
    if (GamePools::IsEnablePoolGameBlocks()) GamePools::PoolGameBlocks()->DespawnAll();
    if (BoardManager* board = BoardManager::main.Get())
        if (engine::GameObject* group = board->slotGroup.Get()) {
            group->SetActive(false);
            group->world().Destroy(group);
            board->slotGroup.Reset();
        }
    GameMain* gm = main.Get();
    if (!gm) return;
    gm->animate = 0;
    gm->gravity = 0;
    gm->matching = 0;
    gm->rolling = 0;
    gm->isTurnResultEnd = true;
    gm->eventCount = 0;
    gm->lastMovementId = 0;
    gm->swapEvent = 0;
    gm->score = 0;  // directly: the panel keeps the start score of its own reset
    gm->outOfGame = false;
    gm->firstChipGeneration = true;
    ResetBoard();
    gm->isPlaying = true;
    gm->isGameResult = false;
    gm->SetMoveCount(MapData::main ? MapData::main->moveCount : 0);
    gm->isBonusTime = false;
    gm->currentTurn = VSTurn::Player;
    gm->PauseControl = false;
    gm->shuffleOccurredCount = 0;
    gm->countOfEachTargetCount.fill(0);
    gm->countOfEachTargetCountPreValue.fill(0);
    gm->boosterUseCount.fill(0);
    gm->reachedTheTarget = false;
}

void GameMain::ResetBoard() {
    if (GameMain* gm = main.Get()) gm->fillingMilkEffectCount = 0;
}

namespace {

// Colours of the pieces that may continue a line, by cell: a missing cell, an
// uncrushable one or an empty one ends every run there.
constexpr int kNoRun = std::numeric_limits<int>::min();

struct ColourGrid {
    std::array<std::array<int, MapData::MaxHeight>, MapData::MaxWidth> colour{};
    int width = 0;
    int height = 0;

    int At(int x, int y) const { return MapBoardData::InBoard(x, y) ? colour[x][y] : kNoRun; }

    int Run(int x, int y, int dx, int dy, int c) const {
        int n = 0;
        for (int cx = x + dx, cy = y + dy; cx >= 0 && cx < width && cy >= 0 && cy < height && At(cx, cy) == c;
             cx += dx, cy += dy)
            ++n;
        return n;
    }

    // Whether the colours alone make a line of three through (x, y). The
    // analysis adds only further conditions (every piece matchable), so a
    // cell that fails here gives no match there.
    bool MayMatch(int x, int y, int c) const {
        return Run(x, y, 1, 0, c) + Run(x, y, -1, 0, c) >= 2 || Run(x, y, 0, 1, c) + Run(x, y, 0, -1, c) >= 2;
    }
};

}  // namespace

std::vector<GameMain::MatchCell> GameMain::MatchCandidates() {
    std::vector<MatchCell> cells;
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData) return cells;
    ColourGrid grid;
    grid.width = board->boardData->width;
    grid.height = board->boardData->height;
    std::array<std::array<Chip*, MapData::MaxHeight>, MapData::MaxWidth> pieces{};
    std::array<std::array<const Slot*, MapData::MaxHeight>, MapData::MaxWidth> cellOf{};
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            grid.colour[x][y] = kNoRun;
            if (!board->boardData->slots[x][y]) continue;
            const engine::Ref<Slot>& entry = board->slots[BoardManager::SlotKey(x, y)];
            Slot* slot = entry.Get();
            SlotForChip* holder = slot ? slot->slotForChip.Get() : nullptr;
            if (!holder) continue;
            Chip* piece = holder->chip.Get();
            if (piece && slot->canBeCrush) grid.colour[x][y] = piece->id;
            if (piece && piece->id >= 0) {
                pieces[x][y] = piece;
                // A handle to the cell just resolved needs no second look.
                cellOf[x][y] = holder->slot == entry ? slot : holder->slot.Get();
            }
        }
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            const Slot* cell = cellOf[x][y];
            if (cell && grid.MayMatch(cell->x, cell->y, pieces[x][y]->id)) cells.push_back({x, y});
        }
    return cells;
}

void GameMain::AnalyseCells(const std::vector<MatchCell>& cells, std::vector<Solution>& found) {
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData) return;
    for (const MatchCell& c : cells) {
        if (!board->boardData->slots[c.x][c.y]) continue;
        Slot* slot = board->slots[BoardManager::SlotKey(c.x, c.y)].Get();
        SlotForChip* holder = slot ? slot->slotForChip.Get() : nullptr;
        if (!holder) continue;
        if (auto solution = holder->MatchAnaliz(false)) found.push_back(*solution);
    }
}

// Most boards hold no line at all: only the cells on a line of one colour
// are analysed, in the order of the scan over every cell.
std::vector<GameMain::Solution> GameMain::FindSolutions() const {
    std::vector<Solution> found;
    AnalyseCells(MatchCandidates(), found);
    return found;
}

std::vector<GameMain::Solution> GameMain::FindSolutionsSinceChange() {
    BoardManager* board = BoardManager::main.Get();
    const MapBoardData* data = board ? board->boardData.get() : nullptr;
    const MatchWatch now{BoardChanges::lines, board, data, data ? data->width : 0, data ? data->height : 0, true};
    // The colours only change with a counted board change, so the cells that
    // may hold a line stay the same until then; whether their pieces may
    // match now (at rest, not going) is asked again every time.
    if (!(now == matchWatch)) {
        matchCells = MatchCandidates();
        matchWatch = now;
    }
    std::vector<Solution> found;
    AnalyseCells(matchCells, found);
    if (checkMatchFinder) {
        const std::vector<Solution> full = FindSolutions();
        if (full != found) {
            ++matchFinderMismatches;
            engine::Log::Error("GameMain: the match finder missed a change of the board in frame " +
                               std::to_string(engine::Time::FrameCount()) + " (" + std::to_string(found.size()) +
                               " matches found, " + std::to_string(full.size()) + " on the board)");
        }
    }
    return found;
}

bool GameMain::CheckDiggingCondition() {
    BoardManager* board = BoardManager::main.Get();
    const int depth = board ? board->SearchHighestDigBlock() : 0;
    if (depth < 2) {
        movingSlotEase = engine::Ease::Linear;
        movingSlotTime = 0.3f * BoardManager::MOVING_SLOT_TIME;
    } else {
        movingSlotEase = engine::Ease::OutBounce;
        movingSlotTime = BoardManager::MOVING_SLOT_TIME;
        if (depth > 2) return false;
    }
    return !(board && board->DigCheckLineDataIndexEnd());
}

float GameMain::CalculateThrowingTime(engine::Vector3 start, engine::Vector3 target) {
    return throwFlyingTime * std::cbrt(engine::Vector3::Distance(start, target) / BoardManager::slotoffset);
}

}  // namespace game
