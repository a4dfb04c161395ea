// The board's frame, the outlines of moving and rotating sections, the
// section pulse and the tutorial outline with its hand cursor.
#include <algorithm>
#include <cmath>
#include <string>

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Pools.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringGamePlaying.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "level/MapDataMovingSlot.h"
#include "level/MapDataRotationSlot.h"
#include "play/GameMain.h"

namespace game {

using OT = BoardOutlineType;

// Builds borders in three ways. The board's frame looks at each corner point between cells, turns
// the four cells around it into a mask and the mask into a piece; moving and rotating sections get
// a pooled mark on each open side of each cell; the tutorial pair gets fixed edges and an animated
// cursor. The objects made are kept as Refs in BoardOutlineGroup, the sections' effect lists and
// the tutorial members, so that a redraw can remove the old ones first and a routine can notice
// that its object is gone.
const std::array<std::string, 18>& BoardOutlineTemplateNames() {
    static const std::array<std::string, 18> names{
        "BoardOutline_LT",      "BoardOutline_RoundLT", "BoardOutline_RT",      "BoardOutline_RoundRT",
        "BoardOutline_LB",      "BoardOutline_RoundLB", "BoardOutline_RB",      "BoardOutline_RoundRB",
        "BoardOutline_HT",      "BoardOutline_HB",      "BoardOutline_VL",      "BoardOutline_VR",
        "BoardOutline_LT_RB",   "BoardOutline_RT_LB",   "BoardOutline_LT_Edge", "BoardOutline_RT_Edge",
        "BoardOutline_LB_Edge", "BoardOutline_RB_Edge"};
    return names;
}

namespace {

constexpr int kGrid = 9;
// Distance from a cell's centre to its side marks and tutorial edges, and from the start of a drag
// to its line.
constexpr float kHalfCell = 34;

bool InGrid(int x, int y) { return x >= 0 && x < kGrid && y >= 0 && y < kGrid; }

// Mask of the four cells around a corner point: TL 1, TR 2, BL 4, BR 8.
OT PieceOfMask(int mask) {
    // One present cell gives a round outer corner, three give an inner corner, two give a straight
    // or a diagonal piece. Mask 8 has just the bottom right cell, whose top left corner this point
    // is, hence RoundLT. Mask 7 = 1 + 2 + 4 lacks that same cell, hence LT. Masks 0 and 15 have no
    // border and give Null.
    switch (mask) {
        case 8: return OT::RoundLT;
        case 4: return OT::RoundRT;
        case 2: return OT::RoundLB;
        case 1: return OT::RoundRB;
        case 7: return OT::LT;
        case 11: return OT::RT;
        case 13: return OT::LB;
        case 14: return OT::RB;
        case 12: return OT::HT;
        case 3: return OT::HB;
        case 10: return OT::VL;
        case 5: return OT::VR;
        case 6: return OT::LT_RB;
        case 9: return OT::RT_LB;
        default: return OT::Null;
    }
}

// The round corners have an edge form; other pieces are used unchanged.
OT EdgeOf(OT piece) {
    switch (piece) {
        case OT::RoundLT: return OT::LT_Edge;
        case OT::RoundRT: return OT::RT_Edge;
        case OT::RoundLB: return OT::LB_Edge;
        case OT::RoundRB: return OT::RB_Edge;
        default: return piece;
    }
}

// Overwrites the whole colour of each renderer, so any tint a template brought along is replaced
// too.
void SetTreeColour(engine::GameObject* root, engine::Color c) {
    if (!root) return;
    for (engine::SpriteRenderer* r : root->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->color = c;
}

}  // namespace

// ---------------------------------------------------------------- frame

BoardOutlineType BoardManager::GetOutlineType(int x, int y) const {
    // Positions beyond the grid count as empty, which is what closes the frame along the rim of
    // the board.
    auto present = [this](int cx, int cy) { return boardData && InGrid(cx, cy) && boardData->GetSlot(cx, cy); };
    // Corner point (x, y) is the lower left corner of cell (x, y), with y rising upwards. For (0,
    // 0) with that cell present, the three others are off the grid, so the mask is 2 and the piece
    // RoundLB.
    const int mask = (present(x - 1, y) ? 1 : 0) | (present(x, y) ? 2 : 0) | (present(x - 1, y - 1) ? 4 : 0) |
                     (present(x, y - 1) ? 8 : 0);
    return PieceOfMask(mask);
}

// Can be called again at any time: the old group goes first, with all its pieces. Without a slot
// group or board data the board is then left with no frame.
void BoardManager::DrawBoardOutline() {
    if (engine::GameObject* old = BoardOutlineGroup.Get()) world().Destroy(old);
    BoardOutlineGroup.Reset();
    engine::GameObject* slotRoot = slotGroup.Get();
    if (!slotRoot || !boardData) return;
    engine::GameObject* group = world().CreateObject("outline");
    group->transform().SetParent(&slotRoot->transform(), false);
    group->transform().SetLocalPosition({});
    BoardOutlineGroup = group;

    const int w = BoardWidth();
    const int h = BoardHeight();
    // There is one more corner line than there are cells each way, so 9 cells need indices 0 to 9.
    std::array<std::array<OT, kGrid + 1>, kGrid + 1> pieces{};
    for (int i = 0; i <= w; ++i)
        for (int j = 0; j <= h; ++j) pieces[i][j] = GetOutlineType(i, j);

    // Road gates open the frame: the rounded corners beside the gate run on straight.
    auto open = [&](int i, int j, OT found, OT becomes) {
        // A corner is changed only if it has the expected round shape; where neighbouring cells
        // already give another piece, that piece stays.
        if (i >= 0 && i <= w && j >= 0 && j <= h && pieces[i][j] == found) pieces[i][j] = becomes;
    };
    auto openGate = [&](int gx, int gy) {
        // For a gate at (4, h - 1), corner (5, h) turns from RoundRT to VR and (4, h) from RoundLT
        // to VL, so both sides run on upwards. The rows are tested before the columns, so a gate
        // in a corner cell opens up or down and not sideways.
        if (gy == h - 1) {
            open(gx + 1, gy + 1, OT::RoundRT, OT::VR);
            open(gx, gy + 1, OT::RoundLT, OT::VL);
        } else if (gy == 0) {
            open(gx + 1, 0, OT::RoundRB, OT::VR);
            open(gx, 0, OT::RoundLB, OT::VL);
        } else if (gx == 0) {
            open(0, gy + 1, OT::RoundLT, OT::HT);
            open(0, gy, OT::RoundLB, OT::HB);
        } else if (gx == w - 1) {
            open(gx + 1, gy + 1, OT::RoundRT, OT::HT);
            open(gx + 1, gy, OT::RoundRB, OT::HB);
        }
    };
    const MapData* level = MapData::main.get();
    const GoalTarget target = level ? level->target : GoalTarget::Score;
    if (target == GoalTarget::Marzipath) {
        openGate(boardData->gateEnterX, boardData->gateEnterY);
        // With 3 sub-maps, index 2 is the last one, and its exit stays closed.
        const bool lastBoard = !level || CurrentMapIndex >= level->SubMapCount() - 1;
        if (!lastBoard) openGate(boardData->gateExitX, boardData->gateExitY);
    }
    const bool digging = target == GoalTarget::Digging;

    const float rect = outlineRectObjectOffset;
    const float round = outlineRoundObjectOffset;
    for (int i = 0; i <= w; ++i)
        for (int j = 0; j <= h; ++j) {
            OT piece = pieces[i][j];
            if (piece == OT::Null) continue;
            // The reference cell's centre plus the piece's offset.
            engine::Vector3 at{};
            // Round and straight pieces are placed from a present cell, inner and diagonal ones
            // from an empty cell at the corner. RoundLT at (0, h) sits up and left of the centre
            // of cell (0, h - 1). The reference may lie off the board: VL at an opened top gate is
            // measured from the row above it, which is how the side runs on.
            switch (piece) {
                case OT::LT: at = GetSlotPosition(i, j - 1) + engine::Vector3{-rect, rect, 0}; break;
                case OT::RoundLT: at = GetSlotPosition(i, j - 1) + engine::Vector3{-round, round, 0}; break;
                case OT::RT: at = GetSlotPosition(i - 1, j - 1) + engine::Vector3{rect, rect, 0}; break;
                case OT::RoundRT: at = GetSlotPosition(i - 1, j - 1) + engine::Vector3{round, round, 0}; break;
                case OT::LB:
                case OT::RT_LB: at = GetSlotPosition(i, j) + engine::Vector3{-rect, -rect, 0}; break;
                case OT::RoundLB: at = GetSlotPosition(i, j) + engine::Vector3{-round, -round, 0}; break;
                case OT::RB:
                case OT::LT_RB: at = GetSlotPosition(i - 1, j) + engine::Vector3{rect, -rect, 0}; break;
                case OT::RoundRB: at = GetSlotPosition(i - 1, j) + engine::Vector3{round, -round, 0}; break;
                case OT::HT:
                    at = GetSlotPosition(i, j - 1) + engine::Vector3{-outlineStraightHOffsetX, outlineStraightHOffsetY, 0};
                    break;
                case OT::HB:
                    at = GetSlotPosition(i, j) + engine::Vector3{-outlineStraightHOffsetX, -outlineStraightHOffsetY, 0};
                    break;
                case OT::VL:
                    at = GetSlotPosition(i, j) + engine::Vector3{-outlineStraightVOffsetX, -outlineStraightVOffsetY, 0};
                    break;
                case OT::VR:
                    at = GetSlotPosition(i - 1, j) + engine::Vector3{outlineStraightVOffsetX, -outlineStraightVOffsetY, 0};
                    break;
                default: break;
            }
            // The swap has to follow the placing, because the switch above has no cases for the
            // edge forms and would leave them at the origin.
            if (digging) piece = EdgeOf(piece);
            // The enum value is the index, so the template list must keep the enum's order. Null
            // has been skipped above and never gets here.
            const std::string& name = BoardOutlineTemplates[static_cast<size_t>(piece)];
            engine::GameObject* copy = engine::Templates::Instantiate(world(), name, &group->transform());
            // A template that cannot be made leaves a gap at this corner, and the rest of the
            // frame is still drawn.
            if (!copy) continue;
            copy->transform().SetPosition(at);
            if (digging)
                for (engine::SpriteRenderer* r : copy->GetComponentsInChildren<engine::SpriteRenderer>(true))
                    r->sortingOrder = 0;
        }
}

// Makes the frame transparent but keeps its objects, so that FadeBoardOutline can bring it back.
void BoardManager::OffBoardOutline() { SetTreeColour(BoardOutlineGroup.Get(), {1, 1, 1, 0}); }

void BoardManager::FadeBoardOutline(bool isFadeIn) {
    // A fade still running would write its own alpha in turn with the new one.
    StopRoutine(fadeBoardOutlineRoutine);
    fadeBoardOutlineRoutine = StartRoutine(ProcessFadeBoardOutline(isFadeIn));
}

engine::Routine BoardManager::ProcessFadeBoardOutline(bool isFadeIn) {
    float t = 0;
    while (t < kOutlineFadeTime) {
        // With a fade time of 0.42 s, t = 0.105 gives 0.25 when fading in and 0.75 when fading
        // out.
        const float alpha = std::clamp((isFadeIn ? t : kOutlineFadeTime - t) / kOutlineFadeTime, 0.f, 1.f);
        // The group is looked up anew at each step, so a frame redrawn during the fade is faded
        // on, and a missing one does no harm.
        SetTreeColour(BoardOutlineGroup.Get(), {1, 1, 1, alpha});
        co_await engine::NextFrame();
        t += engine::Time::DeltaTime();
    }
    // The last step falls short of 0.42 s; the frame must still end fully shown or fully hidden.
    SetTreeColour(BoardOutlineGroup.Get(), {1, 1, 1, isFadeIn ? 1.f : 0.f});
}

// ---------------------------------------------------------------- section outlines

void BoardManager::DrawMovingSlotOutlineEffect(MapDataMovingSlot& movingSlot) {
    // The list is emptied first, since DrawAreaOutline adds to it and would otherwise stack new
    // marks on the old.
    movingSlot.ClearEffects();
    // With isMoveReverse set, the section is outlined at its target position instead of its start.
    const int left = movingSlot.isMoveReverse ? movingSlot.targetX : movingSlot.startX;
    const int top = movingSlot.isMoveReverse ? movingSlot.targetY : movingSlot.startY;
    DrawAreaOutline(movingSlot.listEffects, left, top, movingSlot.width, movingSlot.height);
}

void BoardManager::DrawRotationSlotOutlineEffect(MapDataRotationSlot& rotationSlot) {
    rotationSlot.ClearEffects();
    DrawAreaOutline(rotationSlot.listEffects, rotationSlot.Left(), rotationSlot.Top(), rotationSlot.size,
                    rotationSlot.size);
}

// The w x h cells whose top-left cell is (left, top), running right and
// down; the part beyond the 9 x 9 grid counts as no cell.
void BoardManager::DrawAreaOutline(std::vector<engine::Ref<engine::GameObject>>& effects, int left, int top, int w,
                                   int h) {
    if (!boardData) return;
    BoardGrid<bool> area = FilledGrid(false);
    const int x0 = std::max(left, 0), x1 = std::min(left + w - 1, kGrid - 1);
    // The area runs down from top, so its lowest row is top - h + 1. For left 7, top 1 and a size
    // of 3 x 3, the rows -1 to 1 become 0 to 1 and the columns 7 to 9 become 7 to 8.
    const int y0 = std::max(top - h + 1, 0), y1 = std::min(top, kGrid - 1);
    // Cells outside the section stay false even when the board has them, so the outline also runs
    // between the section and its neighbours.
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) area[x][y] = boardData->slots[x][y];
    // The marks become children of their cells and so move along with them.
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (Slot* slot = area[x][y] ? GetSlot(x, y) : nullptr)
                DrawOutlineEffect(effects, &slot->transform(), GetOutlineSideType(area, x, y));
}

// Reports the sides of a cell that have no neighbour in baseSlots. Whether the cell itself is
// present is for the caller to check. In a row of two cells, the left one gets Left, Top and
// Bottom.
SideCheckFill BoardManager::GetOutlineSideType(const BoardGrid<bool>& baseSlots, int x, int y) {
    if (!InGrid(x, y)) return SideCheckFill::None;
    SideCheckFill sides = SideCheckFill::None;
    // The rim test comes first in each line, so that the index never leaves the grid.
    if (x == 0 || !baseSlots[x - 1][y]) sides = sides | SideCheckFill::Left;
    if (x + 1 == kGrid || !baseSlots[x + 1][y]) sides = sides | SideCheckFill::Right;
    if (y == 0 || !baseSlots[x][y - 1]) sides = sides | SideCheckFill::Bottom;
    if (y + 1 == kGrid || !baseSlots[x][y + 1]) sides = sides | SideCheckFill::Top;
    return sides;
}

void BoardManager::DrawOutlineEffect(std::vector<engine::Ref<engine::GameObject>>& addLists,
                                     engine::Transform* parentSlot, SideCheckFill sideData) {
    struct Mark {
        SideCheckFill side;
        engine::Vector3 at;
        float turn;
    };
    // The effect is used unturned on the left side, and the other sides turn that same mark about
    // z.
    static constexpr Mark kMarks[] = {{SideCheckFill::Left, {-kHalfCell, 0, 0}, 0},
                                      {SideCheckFill::Right, {kHalfCell, 0, 0}, 180},
                                      {SideCheckFill::Top, {0, kHalfCell, 0}, 270},
                                      {SideCheckFill::Bottom, {0, -kHalfCell, 0}, 90}};
    for (const Mark& m : kMarks) {
        if (!HasSide(sideData, m.side)) continue;
        engine::GameObject* effect = CreateMovableBoardEffect(parentSlot);
        if (!effect) continue;
        effect->transform().SetLocalPosition(m.at);
        effect->transform().SetLocalEulerAngles({0, 0, m.turn});
        // Each mark is recorded in the section's own list, which the drawing methods clear before
        // the next outline.
        addLists.emplace_back(effect);
    }
}

engine::GameObject* BoardManager::CreateMovableBoardEffect(engine::Transform* parent) {
    engine::Pool* pool = GamePools::PoolGamePlaying();
    if (!pool) return nullptr;
    engine::GameObject* effect =
        pool->Spawn(SpawnStringGamePlaying::Get(SpawnStringGamePlayingType::MovableBoardEffect), parent);
    // A pooled effect can still carry the turn from its last use.
    if (effect) effect->transform().SetLocalRotation({});
    return effect;
}

engine::Routine BoardManager::TweenScaleSlot(engine::Ref<engine::GameObject> obj, engine::Ease easeType) {
    engine::GameObject* o = obj.Get();
    if (!o) co_return;
    co_await engine::tween::Scale(o->transform(), 1.2f, 0.24f).SetEase(easeType);
    co_await engine::WaitSeconds(0.5f);
    // The object may have been destroyed during the waits, so the pointer from before them must
    // not be used again.
    o = obj.Get();
    if (!o) co_return;
    co_await engine::tween::Scale(o->transform(), 1.f, 0.24f).SetEase(easeType);
}

// ---------------------------------------------------------------- tutorial outline

void BoardManager::DrawTutorialOutlineEffect() {
    // Leftovers of an earlier board build go with it.
    for (auto& ref : objTutorialEffects)
        if (engine::GameObject* o = ref.Get()) world().Destroy(o);
    objTutorialEffects.clear();
    // Lowered before the tests, so that each early return leaves the tutorial outline marked as
    // off.
    enabledTutorialOutlineEffect = false;
    if (!boardData) return;
    const int x1 = boardData->tutorial1X, y1 = boardData->tutorial1Y;
    const int x2 = boardData->tutorial2X, y2 = boardData->tutorial2Y;
    // A coordinate of -1 means that the board has no tutorial pair.
    if (x1 == -1 || y1 == -1 || x2 == -1 || y2 == -1) return;
    // The cells must touch along a side: (3, 4) and (4, 4) form a row pair, while diagonal,
    // distant or equal cells end the call.
    const bool rowPair = y1 == y2 && std::abs(x1 - x2) == 1;
    const bool columnPair = x1 == x2 && std::abs(y1 - y2) == 1;
    if (!rowPair && !columnPair) return;
    // A swap the player cannot make is not taught.
    if (!GetSlot(x1, y1) || !GetSlot(x2, y2)) {
        engine::Log::Warning("FennickGame BoardManager: tutorial cells (" + std::to_string(x1) + ", " +
                             std::to_string(y1) + ") and (" + std::to_string(x2) + ", " + std::to_string(y2) +
                             ") are not both cells of the board; no tutorial outline");
        return;
    }
    enabledTutorialOutlineEffect = true;
    // Puts the left or lower cell first, whichever way round the level lists the pair: (2, 5) and
    // (2, 4) give the start (2, 4) and the end (2, 5). The choice of edges below depends on this
    // order.
    const bool firstStarts = rowPair ? x1 < x2 : y1 < y2;
    const int sx = firstStarts ? x1 : x2, sy = firstStarts ? y1 : y2;
    const int ex = firstStarts ? x2 : x1, ey = firstStarts ? y2 : y1;

    const GameMain* gm = GameMain::main.Get();
    const std::string cursorName = gm ? gm->TutorialGuideCursorTemplate : "TutorialGuideCursor";
    if (engine::GameObject* old = objTutorialGuideCursor.Get()) world().Destroy(old);
    engine::GameObject* slotRoot = slotGroup.Get();
    engine::GameObject* cursor =
        engine::Templates::Instantiate(world(), cursorName, slotRoot ? &slotRoot->transform() : nullptr);
    objTutorialGuideCursor = cursor;
    if (cursor) {
        cursor->transform().SetPosition(GetSlotPosition(sx, sy));
        // The nudge of 10 each way is added in the slot group's local space, after the cursor has
        // been put on the cell.
        cursor->transform().SetLocalPosition(cursor->transform().localPosition() + engine::Vector3{10, 10, 0});
    }

    // Six edges enclose the pair as one shape. The side the two cells share is left out: the
    // start's Right and the end's Left in a row, the start's Top and the end's Bottom in a column.
    createTutorialOutlineEffect(sx, sy, Side::Bottom);
    createTutorialOutlineEffect(sx, sy, Side::Left);
    if (rowPair) {
        createTutorialOutlineEffect(sx, sy, Side::Top);
        createTutorialOutlineEffect(ex, ey, Side::Bottom);
    } else {
        createTutorialOutlineEffect(sx, sy, Side::Right);
        createTutorialOutlineEffect(ex, ey, Side::Left);
    }
    createTutorialOutlineEffect(ex, ey, Side::Right);
    createTutorialOutlineEffect(ex, ey, Side::Top);

    if (cursor) {
        // The cursor is led from left to right for a row pair, and from the upper cell to the
        // lower one for a column pair.
        if (rowPair)
            StartRoutine(doTutorialCursorAnimation(sx, sy, ex, ey));
        else
            StartRoutine(doTutorialCursorAnimation(ex, ey, sx, sy));
    }
}

void BoardManager::createTutorialOutlineEffect(int x, int y, Side side) {
    Slot* slot = GetSlot(x, y);
    if (!slot) return;
    const GameMain* gm = GameMain::main.Get();
    const std::string name = gm ? gm->TutorialOutlineEffectTemplate : "TutorialOutlineEffect";
    // The edge is made a child of the cell, so the offsets below count from the cell's centre.
    engine::GameObject* edge = engine::Templates::Instantiate(world(), name, &slot->transform());
    if (!edge) return;
    engine::Vector3 at{};
    float turn = 0;
    // The template is used unturned for the left and right sides, and turned by 90 degrees for the
    // top and bottom.
    switch (side) {
        case Side::Top: at = {0, kHalfCell, 0}, turn = 90; break;
        case Side::Bottom: at = {0, -kHalfCell, 0}, turn = 90; break;
        case Side::Right: at = {kHalfCell, 0, 0}; break;
        case Side::Left: at = {-kHalfCell, 0, 0}; break;
        default: break;
    }
    edge->transform().SetLocalPosition(at);
    edge->transform().SetLocalEulerAngles({0, 0, turn});
    objTutorialEffects.emplace_back(edge);
}

// Works just as well when nothing is shown, since empty Refs are skipped.
void BoardManager::RemoveTutorialOutlineEffect() {
    enabledTutorialOutlineEffect = false;
    for (auto& ref : objTutorialEffects)
        if (engine::GameObject* o = ref.Get()) world().Destroy(o);
    objTutorialEffects.clear();
    if (engine::GameObject* cursor = objTutorialGuideCursor.Get()) world().Destroy(cursor);
    // With the Ref empty, doTutorialCursorAnimation ends at its next check instead of using the
    // destroyed cursor.
    objTutorialGuideCursor.Reset();
}

engine::Routine BoardManager::doTutorialCursorAnimation(int startX, int startY, int endX, int endY) {
    // Fetches the cursor afresh for each use, as it can be removed during any of the waits. One
    // that is marked for destruction already counts as gone.
    auto cursor = [this]() -> engine::Transform* {
        engine::GameObject* c = objTutorialGuideCursor.Get();
        return c && !c->isPendingDestroy() ? &c->transform() : nullptr;
    };
    // One round takes 0.2 + 0.7 + 1 + 0.2 + 0.74 = 2.84 s. The tweens are not awaited; each wait
    // is at least as long as the tween before it, so that two of them do not overlap. The cursor
    // shrinks to 1 before it moves to the end cell and grows to 1.3 before it returns.
    while (cursor()) {
        co_await engine::WaitSeconds(0.2f);
        if (!cursor()) co_return;
        engine::tween::Scale(cursor(), 1.f, 0.2f);
        // 0.2 s for the scaling, then a pause of 0.5 s before the move.
        co_await engine::WaitSeconds(0.2f + 0.5f);
        if (!cursor()) co_return;
        engine::tween::Move(cursor(), GetSlotPosition(endX, endY), 1.f);
        co_await engine::WaitSeconds(1.f);
        if (!cursor()) co_return;
        engine::tween::Scale(cursor(), 1.3f, 0.2f);
        co_await engine::WaitSeconds(0.2f);
        if (!cursor()) co_return;
        engine::tween::Move(cursor(), GetSlotPosition(startX, startY), 0.74f);
        co_await engine::WaitSeconds(0.74f);
    }
}

// ---------------------------------------------------------------- drag line

engine::GameObject* BoardManager::GetNewFruitBoxDragLine(engine::Vector3 from, engine::Vector3 to) {
    engine::Vector3 dir = to - from;
    const float len = dir.Magnitude();
    // When both points coincide, dir stays zero: this avoids a division by zero, and the line ends
    // up unturned at from.
    if (len > 0) dir = dir / len;
    float turn = 0;
    auto near = [&dir](engine::Vector3 v) { return (dir - v).Magnitude() < 0.1f; };
    // Horizontal drags are compared with the exact unit vectors, diagonal ones within 0.1 of the
    // stored directions. Other directions, vertical ones among them, keep a turn of 0.
    if (dir == engine::Vector3{-1, 0, 0} || dir == engine::Vector3{1, 0, 0})
        turn = 90;
    else if (near(dragLineRotationVector45_1) || near(dragLineRotationVector45_2))
        turn = -45;
    else if (near(dragLineRotationVectorM45_1) || near(dragLineRotationVectorM45_2))
        turn = 45;
    engine::GameObject* slotRoot = slotGroup.Get();
    engine::GameObject* line =
        engine::Templates::Instantiate(world(), "DragLine", slotRoot ? &slotRoot->transform() : nullptr);
    if (!line) return nullptr;
    // The line starts half a cell along the drag: from (100, 0) towards the right it is put at
    // (134, 0).
    line->transform().SetPosition(from + dir * kHalfCell);
    line->transform().SetEulerAngles({0, 0, turn});
    return line;
}

}  // namespace game
