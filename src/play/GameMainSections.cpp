// The moving-section and rotating-area steps of the board's own turn.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "board/BoardChanges.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "board/SlotGenerator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/ScopedClaim.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "level/MapDataMovingSlot.h"
#include "level/MapDataRotationSlot.h"
#include "pieces/BlockInterface.h"
#include "pieces/Chip.h"
#include "pieces/PieceSpawn.h"
#include "level/ChipType.h"
#include "level/MapData.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"

namespace game {
namespace {

// Given to Utils::WaitFor with the CanIWait test, both before a section step begins and after it
// has finished.
constexpr float kQuietSeconds = 0.1f;
constexpr float kTurnScale = 1.2f;
constexpr float kScaleSeconds = 0.24f;
// Equal to kScaleSeconds on purpose: the counter-turn of pieces and obstacles is set up before the
// centre grows, so this delay makes it start together with the turn. Change one and the other must
// follow.
constexpr float kUprightDelay = 0.24f;
constexpr float kScaleBackDelay = 0.1f;
constexpr float kAfterTurnSeconds = 0.2f;

// A block of cells named by its top left corner, with rows counted downwards from top. Left 2, top
// 5, width 3, height 2 covers x 2 to 4 and y 4 to 5.
struct Rect {
    int left, top, width, height;
    bool Contains(int x, int y) const {
        return x >= left && x < left + width && y <= top && y > top - height;
    }
};

// isMoveReverse tells which end the section stands at: set, it is at its target and heads back to
// its start. NextPlace is the mirror of this, so the two must be read under the same flag value.
Rect CurrentPlace(const MapDataMovingSlot& a) {
    return a.isMoveReverse ? Rect{a.targetX, a.targetY, a.width, a.height}
                           : Rect{a.startX, a.startY, a.width, a.height};
}
Rect NextPlace(const MapDataMovingSlot& a) {
    return a.isMoveReverse ? Rect{a.startX, a.startY, a.width, a.height}
                           : Rect{a.targetX, a.targetY, a.width, a.height};
}
Rect Square(const MapDataRotationSlot& a) { return {a.Left(), a.Top(), a.size, a.size}; }

// Strict comparisons, so areas that merely touch do not overlap: with left 0 and width 3 against
// left 3, the test 3 < 3 fails.
bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top - a.height < b.top &&
           b.top - b.height < a.top;
}

// Whether every destination cell of the section is free or its own: a
// section never lands on a cell that is not part of it.
bool DestinationIsFree(const BoardManager& board, const MapDataMovingSlot& area) {
    const Rect from = CurrentPlace(area);
    const Rect to = NextPlace(area);
    for (int x = to.left; x < to.left + to.width; ++x)
        for (int y = to.top; y > to.top - to.height; --y) {
            // Destination cells off the board are ignored, and cells of the section's present
            // place do not block it, since they move away with it.
            if (!MapBoardData::InBoard(x, y) || from.Contains(x, y)) continue;
            if (board.slots[BoardManager::SlotKey(x, y)]) return false;
        }
    return true;
}

// Does nothing once the RescueGingerMan count is zero or below. Otherwise it asks about the whole
// board, not just the cells that moved.
void CheckRescueAll(GameMain& gm, const BoardManager& board) {
    if (gm.countOfEachTargetCount[static_cast<int>(CollectBlockType::RescueGingerMan)] <= 0) return;
    for (int x = 0; x < board.BoardWidth(); ++x)
        for (int y = 0; y < board.BoardHeight(); ++y) gm.CheckRescueGingerMan(x, y);
}

// Moves the entry of one cell to another key, and leaves it alone if the new key is taken. Callers
// must therefore pass the leading cell of a section first: for 3 to 4 and 2 to 3, the other order
// would find key 3 taken and leave the entry of cell 2 behind.
template <class Map>
void FollowCell(Map& table, BoardPosition from, BoardPosition to) {
    auto it = table.find(from);
    if (it == table.end() || table.contains(to)) return;
    // Taken out before the erase, which makes the iterator invalid.
    auto value = std::move(it->second);
    table.erase(it);
    table[to] = std::move(value);
}

void MoveSpriteLayers(engine::GameObject& root, const char* from, const char* to) {
    for (engine::SpriteRenderer* sprite : root.GetComponentsInChildren<engine::SpriteRenderer>(true))
        if (sprite->sortingLayerName == from) sprite->sortingLayerName = to;
}

// The piece colour of a cell for the pattern test; -1 for none.
int ColourAt(const BoardManager& board, int x, int y) {
    Slot* slot = board.GetSlot(x, y);
    Chip* chip = slot ? slot->GetChip() : nullptr;
    // Ids outside 0 to 5 read as no colour, just like an empty cell.
    return chip && chip->id >= 0 && chip->id <= 5 ? chip->id : -1;
}

// Whether colour c at (x, y) completes a line of three or a square with its
// neighbours (the patterns the first generation keeps off the board).
bool CompletesPattern(const BoardManager& board, int x, int y, int c) {
    // Offsets of the neighbours that must share the colour. The first six groups are lines with
    // two neighbours, their third pair being mere filler; the last four are squares with three.
    static constexpr int kGroups[10][3][2] = {
        {{0, 1}, {0, 2}, {0, 0}},   {{1, 0}, {2, 0}, {0, 0}},   {{0, -1}, {0, -2}, {0, 0}},
        {{-1, 0}, {-2, 0}, {0, 0}}, {{-1, 0}, {1, 0}, {0, 0}},  {{0, -1}, {0, 1}, {0, 0}},
        {{-1, 1}, {0, 1}, {-1, 0}}, {{0, 1}, {1, 1}, {1, 0}},   {{-1, 0}, {-1, -1}, {0, -1}},
        {{0, -1}, {1, -1}, {1, 0}}};
    for (int g = 0; g < 10; ++g) {
        // Keeps the filler pair out of the test. It would read the cell itself, which still holds
        // its old piece while another colour is being tried.
        const int n = g < 6 ? 2 : 3;
        bool all = true;
        for (int i = 0; i < n && all; ++i) all = ColourAt(board, x + kGroups[g][i][0], y + kGroups[g][i][1]) == c;
        if (all) return true;
    }
    return false;
}

// The level-start moves put pieces side by side that the first generation
// never placed together: a plain piece that now completes a pattern gets
// another colour, so nothing matches before the player's first swap.
void BreakPatternsAfterLevelStartMove(BoardManager& board) {
    if (!board.boardData) return;
    // Cells are treated one at a time, so a later cell is tested against the board as already
    // recoloured, not as it stood at the start.
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            Slot* slot = board.GetSlot(x, y);
            Chip* chip = slot ? slot->GetChip() : nullptr;
            // Cells with an obstacle, pieces other than plain ones and pieces already being
            // destroyed keep what they have.
            if (!chip || slot->block || chip->chipType != ChipType::SimpleChip || chip->destroing) continue;
            int colour = chip->id;
            // The first test uses the piece's own colour, so a piece in no pattern leaves the loop
            // at once with its colour unchanged. The bound of 100 ends the search where no colour
            // fits.
            for (int tries = 0; tries < 100 && CompletesPattern(board, x, y, colour); ++tries)
                colour = board.boardData->GetRandomChipExceptOneColor(chip->id);
            // Either nothing was wrong or no fitting colour turned up; in both cases the old piece
            // stays.
            if (colour == chip->id || CompletesPattern(board, x, y, colour)) continue;
            chip->ParentRemove();
            PieceSpawn::DespawnBlock(&chip->gameObject());
            if (Chip* made = board.GetNewSimpleChip(x, y, slot->transform().position(), colour))
                made->transform().SetLocalPosition({});
        }
}

}  // namespace

// In the level-start phase a road level holds play, and with it the first
// pieces, until its board steps are done: the board cannot change then, so
// the step need not wait for the pieces to land.
engine::Routine GameMain::WaitForBoardBeforeSectionStep(bool levelStart) {
    co_await Utils::WaitFor([this, levelStart] { return CanIWait() || (levelStart && !isPlaying); }, kQuietSeconds);
}

// Lists the cell moves of a section with its leading edge first, so that a cell has left its place
// before the one behind it arrives there. DoMoveBoard relies on this order for the slides and
// again for the generator tables.
std::vector<GameMain::FromToCoordinate> GameMain::GetMovingPathEachSlot(const MapDataMovingSlot& movingSlot) {
    const Rect src = CurrentPlace(movingSlot);
    const Rect dst = NextPlace(movingSlot);
    const int dx = dst.left - src.left;
    const int dy = dst.top - src.top;
    std::vector<FromToCoordinate> path;
    for (int col = 0; col < movingSlot.width; ++col)
        for (int row = 0; row < movingSlot.height; ++row) {
            // Moving right starts at the rightmost column: left 2, width 3 and dx 1 give 4 to 5, 3
            // to 4, 2 to 3.
            const int fx = dx >= 1 ? src.left + movingSlot.width - 1 - col : src.left + col;
            // Moving up or level starts at the top row, moving down at the bottom one: top 5,
            // height 3 and dy -1 give 3 to 2, 4 to 3, 5 to 4.
            const int fy = dy >= 0 ? src.top - row : src.top - movingSlot.height + 1 + row;
            path.push_back({fx, fy, fx + dx, fy + dy});
        }
    return path;
}

// Slides the triggered sections, or with moveBoardForce the whole list, while play and drops are
// held. The tables keyed by position are brought up to date only after the last cell has arrived.
engine::Routine GameMain::DoMoveBoard(bool moveBoardForce) {
    co_await WaitForBoardBeforeSectionStep(moveBoardForce);
    BoardManager* board = BoardManager::main.Get();
    if (isGameResult || !board || !board->boardData) co_return;
    // Shared ownership keeps the record alive across the waits, and comparing against it later
    // shows whether the board has switched to another one.
    const std::shared_ptr<MapBoardData> record = board->boardData;

    isPlaying = false;
    // Held in an optional so that the claim can be dropped before the routine ends.
    std::optional<engine::ScopedClaim<GameMain, BusyCounter>> busy(std::in_place, *this, &GameMain::animate);
    isLockDrop = true;
    moveGeneratorPosition.clear();
    std::vector<std::pair<BoardPosition, BoardPosition>> moves;  // in the order they were made
    std::vector<size_t> moved;
    float longest = 0;
    for (size_t i = 0; i < record->listMovingSlot.size(); ++i) {
        MapDataMovingSlot& area = record->listMovingSlot[i];
        if (!area.isTrigger && !moveBoardForce) continue;
        if (!DestinationIsFree(*board, area)) {
            engine::Log::Info("FennickGame GameMain DoMoveBoard: moving section " + area.GetJsonFormat() +
                              " would land on cells not its own, it stays");
            continue;
        }
        SoundSFX::Play(SFXIndex::GameBoardMove);
        for (const FromToCoordinate& m : GetMovingPathEachSlot(area)) {
            const float t =
                board->MoveSlot(m.FromX, m.FromY, m.ToX, m.ToY, waitingTimeMovingBoardByOne, engine::Ease::OutQuad);
            // Overwritten by each cell, so it ends with the time of the last one; the wait below
            // uses the longest instead.
            waitingTimeOfMoveBoard = t;
            longest = std::max(longest, t);
            const BoardPosition from(m.FromX, m.FromY);
            const BoardPosition to(m.ToX, m.ToY);
            moveGeneratorPosition[from] = to;
            moves.emplace_back(from, to);
        }
        moved.push_back(i);
    }

    if (!moved.empty()) {
        board->OffBoardOutline();
        // Every cell has arrived only after the longest slide.
        co_await engine::WaitSeconds(longest);
        // The board may have gone or changed its record during the wait. The settling is then
        // skipped, but the holds further down are still released.
        board = BoardManager::main.Get();
        if (board && board->boardData == record) {
            board->DrawBoardOutline();
            board->FadeBoardOutline(true);
            for (size_t i : moved) {
                record->listMovingSlot[i].MoveEndGamePlay();
                board->DrawMovingSlotOutlineEffect(record->listMovingSlot[i]);
            }
            // Replayed in the order the cells moved, leading cell first, so a flag or table entry
            // has left a position before the next one is put there.
            for (const auto& [from, to] : moves) {
                if (board->bringDownGenerator[from.x][from.y]) {
                    board->bringDownGenerator[from.x][from.y] = false;
                    board->bringDownGenerator[to.x][to.y] = true;
                }
                FollowCell(board->dicGeneratorDrop, from, to);
                FollowCell(board->dicGeneratorSpecialDrop, from, to);
            }
            // Neighbour links are rebuilt before the pattern and rescue checks look at the board
            // in its new layout.
            board->RefreshNearSlots();
            if (moveBoardForce) BreakPatternsAfterLevelStartMove(*board);
            CheckRescueAll(*this, *board);
        }
    }

    isLockDrop = false;
    isPlaying = true;
    // Dropped before the closing wait, which would otherwise run with this step's own claim still
    // counted in animate.
    busy.reset();
    co_await Utils::WaitFor([this] { return CanIWait(); }, kQuietSeconds);
}

// Starts one routine per rotating area and lets them run side by side. They share the done flags,
// through which areas with common cells take turns.
engine::Routine GameMain::DoRotationBoard(bool moveBoardForce) {
    co_await WaitForBoardBeforeSectionStep(moveBoardForce);
    BoardManager* board = BoardManager::main.Get();
    if (!isGameResult && board && board->boardData) {
        const size_t n = board->boardData->listRotationSlot.size();
        // Shared because the area routines run on their own and may still need the flags after
        // this frame has ended.
        auto done = std::make_shared<std::vector<bool>>(n, false);
        for (size_t i = 0; i < n; ++i) StartRoutine(DoRotationBoardEachBoard(i, moveBoardForce, done));
    }
    co_await Utils::WaitFor([this] { return CanIWait(); }, kQuietSeconds);
}

// Turns one area by a quarter. Cells are taken out of the slot table and hung under a temporary
// centre, the centre is animated, and then the record and the table are written from the list of
// arrivals. Each wait is followed by a fresh look at what may have vanished.
engine::Routine GameMain::DoRotationBoardEachBoard(size_t index, bool firstMove,
                                                   std::shared_ptr<std::vector<bool>> done) {
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData || !board->slotGroup || index >= board->boardData->listRotationSlot.size()) {
        // The MarkDone guard does not exist yet here, so the flag is set by hand; an overlapping
        // later area would otherwise wait for it without end.
        if (index < done->size()) (*done)[index] = true;
        co_return;
    }
    const std::shared_ptr<MapBoardData> record = board->boardData;
    // Sets the flag on every way out from here on, including the return for an area that was not
    // triggered. As the first guard built it is the last destroyed, so a waiting area is let
    // through after play and the busy claim are released.
    struct MarkDone {
        std::shared_ptr<std::vector<bool>> flags;
        size_t i;
        ~MarkDone() { (*flags)[i] = true; }
    } markDone{done, index};
    if (!record->listRotationSlot[index].isTrigger && !firstMove) co_return;

    engine::ScopedClaim<GameMain, BusyCounter> busy(*this, &GameMain::animate);
    // Play resumes however the turn ends.
    struct HoldPlay {
        // A weak reference, as the game object may be gone by the time this frame is destroyed.
        engine::Ref<GameMain> gm;
        explicit HoldPlay(GameMain& g) : gm(&g) { g.isPlaying = false; }
        ~HoldPlay() {
            if (GameMain* g = gm.Get()) g->isPlaying = true;
        }
    } holdPlay(*this);
    // Areas that share cells turn one after the other, in list order.
    std::vector<size_t> before;
    // Only areas earlier in the list are waited for, so two areas cannot wait for each other. If 1
    // overlaps 0 and 2 overlaps 1, they turn as 0, 1, 2.
    for (size_t j = 0; j < index; ++j)
        if (Overlap(Square(record->listRotationSlot[j]), Square(record->listRotationSlot[index]))) before.push_back(j);
    // Plain pointers into this frame: the wait's copy of the predicate owns nothing.
    const std::vector<bool>* finished = done.get();
    const std::vector<size_t>* waitFor = &before;
    co_await engine::WaitUntil([finished, waitFor] {
        return std::all_of(waitFor->begin(), waitFor->end(), [finished](size_t j) { return (*finished)[j]; });
    });
    board = BoardManager::main.Get();
    if (!board || board->boardData != record || !board->slotGroup) co_return;

    const MapDataRotationSlot area = record->listRotationSlot[index];
    engine::GameObject* centre = world().CreateObject("rotation_center", &board->slotGroup->transform());
    engine::Vector3 pivot = board->GetSlotPosition(area.centerX, area.centerY);
    // Moves the pivot back by half the step between (0, 0) and (1, 1), from the middle of the
    // centre cell to its corner.
    if (area.isGrid) pivot = pivot - (board->GetSlotPosition(1, 1) - board->GetSlotPosition(0, 0)) * 0.5f;
    centre->transform().SetPosition(pivot);
    const engine::Ref<engine::GameObject> centreRef(centre);
    SoundSFX::PlayCap(SFXIndex::GameBoardRotate);

    // What one position receives from the turn: the cell and the record values that travel with
    // it. Sources and targets are the same square, so all are collected before any is written;
    // writing directly would overwrite values not yet read.
    struct Arrival {
        BoardPosition to;
        engine::Ref<Slot> cell;
        int chip;
        IBlockType block;
        int rockCandy;
        DropDirection drop;
        bool dropLock;
        bool safeObs;
    };
    std::vector<Arrival> arrivals;
    const int left = area.Left();
    const int top = area.Top();
    const int size = area.size;
    MapBoardData& r = *record;
    for (int i = 0; i < size; ++i)
        for (int k = 0; k < size; ++k) {
            // Source of the cell that lands on (left + i, top - k). With left 0, top 2 and size 3,
            // the clockwise turn brings (0, 0) to (0, 2), bottom left to top left; the other way
            // brings (2, 2) there, top right to top left.
            const int sx = area.isClockwork ? left + k : left + size - 1 - k;
            const int sy = area.isClockwork ? top - size + 1 + i : top - i;
            const int tx = left + i;
            const int ty = top - k;
            if (!MapBoardData::InBoard(sx, sy) || !MapBoardData::InBoard(tx, ty)) continue;
            engine::Ref<Slot>& entry = board->slots[BoardManager::SlotKey(sx, sy)];
            Slot* cell = entry.Get();
            if (!cell) {
                // A hole turns as a hole.
                arrivals.push_back({BoardPosition(tx, ty), {}, 0, IBlockType::None, 0, DropDirection::Down, false, false});
                continue;
            }
            // The cell carries its new coordinates from here on, though its table entry is filled
            // only after the animation.
            cell->x = tx;
            cell->y = ty;
            BoardChanges::Note();
            cell->transform().SetParent(&centre->transform(), true);
            // The piece and the obstacle stay upright while the area turns.
            if (Chip* chip = cell->GetChip())
                engine::tween::Rotate(chip->transform(), 0.0f, RoationBoardAnimationDuration).SetDelay(kUprightDelay);
            if (BlockInterface* block = cell->GetBlock())
                engine::tween::Rotate(block->transform(), 0.0f, RoationBoardAnimationDuration).SetDelay(kUprightDelay);
            arrivals.push_back({BoardPosition(tx, ty), engine::Ref<Slot>(cell), r.chips[sx][sy], r.blocks[sx][sy],
                                r.rockCandyTile[sx][sy], r.dropDirection[sx][sy], r.dropLock[sx][sy],
                                r.safeObsSlot[sx][sy]});
            // The old key stays empty during the turn; the arrivals fill the table at the end.
            entry.Reset();
        }

    board->FadeBoardOutline(false);
    MoveSpriteLayers(*centre, "Default", "GameEffect");
    // Each tween is awaited unconditionally: one whose centre is gone ends at once.
    const engine::Tween grow =
        engine::tween::Scale(centre->transform(), kTurnScale, kScaleSeconds).SetEase(engine::Ease::OutBack);
    co_await grow;
    engine::Tween turn;
    if (engine::GameObject* c = centreRef.Get())
        turn = engine::tween::Rotate(c->transform(), area.isClockwork ? 270.0f : 90.0f, RoationBoardAnimationDuration);
    co_await turn;
    engine::Tween shrink;
    if (engine::GameObject* c = centreRef.Get())
        shrink = engine::tween::Scale(c->transform(), 1.0f, kScaleSeconds).SetDelay(kScaleBackDelay);
    co_await shrink;
    board = BoardManager::main.Get();
    centre = centreRef.Get();
    // Leaving here keeps the turned values from being written into the record of a board that is
    // no longer in play.
    if (!board || board->boardData != record || !centre) co_return;
    MoveSpriteLayers(*centre, "GameEffect", "Default");

    for (const Arrival& a : arrivals) {
        const int x = a.to.x;
        const int y = a.to.y;
        // Holes are written too, so a gap moves in the record as a cell does. A cell destroyed
        // during the turn also counts as a hole.
        r.slots[x][y] = static_cast<bool>(a.cell);
        BoardChanges::Note();
        r.chips[x][y] = a.cell ? a.chip : 0;
        r.blocks[x][y] = a.cell ? a.block : IBlockType::None;
        // The cell's own state turns with it; walls and tunnels stay with the positions.
        r.rockCandyTile[x][y] = a.rockCandy;
        r.dropDirection[x][y] = a.drop;
        r.dropLock[x][y] = a.dropLock;
        r.safeObsSlot[x][y] = a.safeObs;
    }
    for (const Arrival& a : arrivals) {
        Slot* cell = a.cell.Get();
        if (!cell) continue;
        board->slots[BoardManager::SlotKey(a.to.x, a.to.y)] = cell;
        BoardChanges::Note();
        // Generators belong to positions, not to cells, in a turn: the cell arriving at a
        // generator position gets the component, and one that carried it elsewhere has it switched
        // off. In DoMoveBoard the generator entries travel with the section instead.
        const bool generates = board->dicGeneratorDrop.contains(a.to) || board->dicGeneratorSpecialDrop.contains(a.to);
        SlotGenerator* generator = cell->GetComponent<SlotGenerator>();
        if (generates) {
            if (!generator) generator = cell->gameObject().AddComponent<SlotGenerator>();
            generator->slot = cell;
            generator->slotForChip = cell->slotForChip;
            generator->SetEnabled(true);
            cell->generator = true;
        } else if (generator) {
            cell->generator = false;
            generator->SetEnabled(false);
        }
        engine::Transform& t = cell->transform();
        // Back under the slot group before the centre is destroyed, as its children would go with
        // it.
        t.SetParent(&board->slotGroup->transform(), true);
        const engine::Vector3 p = t.localPosition();
        // Removes the small errors left by scaling and turning: 139.98 becomes 140. Depth is kept
        // as it is.
        t.SetLocalPosition({std::nearbyint(p.x), std::nearbyint(p.y), p.z});
        t.SetLocalRotation(engine::Quaternion::Identity());
        if (Chip* chip = cell->GetChip()) chip->transform().SetLocalRotation(engine::Quaternion::Identity());
        if (BlockInterface* block = cell->GetBlock()) block->transform().SetLocalRotation(engine::Quaternion::Identity());
    }

    board->DrawBoardOutline();
    board->FadeBoardOutline(true);
    record->listRotationSlot[index].ClearEffects();
    board->DrawRotationSlotOutlineEffect(record->listRotationSlot[index]);
    board->RefreshNearSlots();
    if (firstMove) BreakPatternsAfterLevelStartMove(*board);
    world().Destroy(centre);
    CheckRescueAll(*this, *board);
    co_await engine::WaitSeconds(kAfterTurnSeconds);
    board = BoardManager::main.Get();
    // Reached with the done flag still unset, so an overlapping area starts its turn only after
    // this one has been closed.
    if (board && board->boardData == record) record->listRotationSlot[index].MoveEndGamePlay();
}

}  // namespace game
