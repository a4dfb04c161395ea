// The level controller's state: lifecycle, properties, predicates, resets
// and the board questions it answers.
#include "play/GameMain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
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

// What the candidate scan reads of the board, by position: the colours that
// may continue a line (a missing cell, an uncrushable one or an empty one
// ends every run there), with two positions of margin so a cell's two
// neighbours each way read without bounds checks, and for each position its
// piece's colour and the coordinates of its holder's cell, which the lines
// are counted around.
struct GameMain::MatchScan {
    static constexpr int kNoRun = std::numeric_limits<int>::min();
    static constexpr int kMargin = 2;
    static constexpr int kW = MapData::MaxWidth;
    static constexpr int kH = MapData::MaxHeight;
    struct Owner {
        int colour = kNoRun;  // kNoRun: no piece with a colour, or no cell to count around
        int x = 0;
        int y = 0;
        bool operator==(const Owner&) const = default;
    };
    std::array<std::array<int, kH + 2 * kMargin>, kW + 2 * kMargin> run;
    std::array<std::array<Owner, kH>, kW> owner;
    bool valid = false;  // the kept list was made from this read

    MatchScan() {
        for (auto& column : run) column.fill(kNoRun);
    }

    int RunAt(int x, int y) const { return run[x + kMargin][y + kMargin]; }

    // Reads the board; the colours count only inside its width and height
    // (the margin keeps kNoRun from the start).
    void Read(const BoardManager& board) {
        const MapBoardData& record = *board.boardData;
        const int w = std::clamp(record.width, 0, kW);
        const int h = std::clamp(record.height, 0, kH);
        for (int x = 0; x < kW; ++x)
            for (int y = 0; y < kH; ++y) {
                int colour = kNoRun;
                Owner o;
                if (record.slots[x][y]) {
                    const engine::Ref<Slot>& entry = board.slots[BoardManager::SlotKey(x, y)];
                    Slot* slot = entry.Get();
                    SlotForChip* holder = slot ? slot->slotForChip.Get() : nullptr;
                    if (Chip* piece = holder ? holder->chip.Get() : nullptr) {
                        if (slot->canBeCrush && x < w && y < h) colour = piece->id;
                        // A handle to the cell just resolved needs no second look.
                        const Slot* cell = holder->slot == entry ? slot : holder->slot.Get();
                        if (piece->id >= 0 && cell) o = Owner{piece->id, cell->x, cell->y};
                    }
                }
                run[x + kMargin][y + kMargin] = colour;
                owner[x][y] = o;
            }
    }

    bool SameRead(const MatchScan& other) const { return run == other.run && owner == other.owner; }

    // Whether the colours alone make a line of three through the position's
    // cell. The analysis adds only further conditions (every piece
    // matchable), so a cell that fails here gives no match there.
    bool MayMatch(int x, int y) const {
        const Owner& o = owner[x][y];
        if (o.colour == kNoRun) return false;
        const int c = o.colour;
        if (!MapBoardData::InBoard(o.x, o.y)) return MayMatchAnywhere(o.x, o.y, c);
        auto same = [&](int dx, int dy) { return RunAt(o.x + dx, o.y + dy) == c; };
        const bool left = same(-1, 0), right = same(1, 0);
        if ((left && (right || same(-2, 0))) || (right && same(2, 0))) return true;
        const bool down = same(0, -1), up = same(0, 1);
        return (down && (up || same(0, -2))) || (up && same(0, 2));
    }

    // The same for a cell counted around from outside the grids.
    bool MayMatchAnywhere(int x, int y, int c) const {
        auto count = [&](int dx, int dy) {
            int n = 0;
            for (int cx = x + dx, cy = y + dy; MapBoardData::InBoard(cx, cy) && RunAt(cx, cy) == c; cx += dx, cy += dy)
                ++n;
            return n;
        };
        return count(1, 0) + count(-1, 0) >= 2 || count(0, 1) + count(0, -1) >= 2;
    }

    // The candidates in the order of the scan over every cell: columns
    // outer, rows inner.
    void List(std::vector<MatchCell>& cells) const {
        cells.clear();
        for (int x = 0; x < kW; ++x)
            for (int y = 0; y < kH; ++y)
                if (MayMatch(x, y)) cells.push_back({x, y});
    }
};

std::vector<GameMain::MatchCell> GameMain::MatchCandidates() {
    std::vector<MatchCell> cells;
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData) return cells;
    MatchScan scan;
    scan.Read(*board);
    scan.List(cells);
    return cells;
}

void GameMain::UpdateMatchCandidates(bool sameBoard) {
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData) {
        matchCells.clear();
        if (matchScan) matchScan->valid = false;
        return;
    }
    // The last read is kept as the one before; the two swap at every update.
    std::swap(matchScan, matchScanBefore);
    if (!matchScan) matchScan = std::make_shared<MatchScan>();
    matchScan->Read(*board);
    // A counted change that left every colour and cell as it was (a piece
    // handed back and forth) keeps the list.
    const bool same = sameBoard && matchScanBefore && matchScanBefore->valid && matchScan->SameRead(*matchScanBefore);
    matchScan->valid = true;
    if (!same) matchScan->List(matchCells);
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
        MatchWatch sameBoard = matchWatch;
        sameBoard.changes = now.changes;
        UpdateMatchCandidates(sameBoard == now);
        matchWatch = now;
    }
    std::vector<Solution> found;
    AnalyseCells(matchCells, found);
    if (checkMatchFinder) {
        const std::vector<Solution> full = FindSolutions();
        // The kept cells may include some whose piece has gone since (taking
        // a piece away makes no line), never miss one the scan finds.
        const std::vector<MatchCell> scanned = MatchCandidates();
        const auto scanOrder = [](const MatchCell& a, const MatchCell& b) {
            return a.x != b.x ? a.x < b.x : a.y < b.y;
        };
        if (!std::includes(matchCells.begin(), matchCells.end(), scanned.begin(), scanned.end(), scanOrder)) {
            ++matchFinderMismatches;
            engine::Log::Error("GameMain: the match finder's kept cells miss one that may hold a line in frame " +
                               std::to_string(engine::Time::FrameCount()));
        } else if (full != found) {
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
