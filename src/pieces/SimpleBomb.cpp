/*
 * Sets off a blast from the cell the piece stands in. DestroyChipFunction reads the cell's
 * position and painted jelly first, waits one frame, shows the effects, despawns the bomb and only
 * then walks kBlast in order. CrushOffset turns an entry into a board cell and crushes it, reading
 * and updating isPaintJelly as it goes, so the order of the table decides how far painted jelly
 * spreads.
 */
#include "pieces/SimpleBomb.h"

#include <cstdlib>

#include "engine/Random.h"
#include "engine/Routine.h"
#include "foundation/Utils.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SoundSFX.h"

namespace game {

using pieces::Board;

namespace {

// The flag is set on the first cell of an arm and on the diagonals, so jelly found at (1, 0) still
// counts at (2, 0) but is dropped before (-1, 0).
struct Offset {
    int dx, dy;
    bool resetJelly;  // the jelly carried along an arm starts again from the centre's
};

// The blast, in order: the centre, two cells along each straight arm, then
// the four diagonal neighbours.
constexpr Offset kBlast[] = {
    {0, 0, false},  {1, 0, true},   {2, 0, false}, {-1, 0, true}, {-2, 0, false}, {0, 1, true},  {0, 2, false},
    {0, -1, true},  {0, -2, false}, {1, 1, true},  {1, -1, true}, {-1, 1, true},  {-1, -1, true},
};

}  // namespace

// For (2, 0) the horizontal distance is larger and positive, giving Right; (0, -1) gives Bottom;
// (1, -1) ties, so chance picks Right or Bottom.
Side SimpleBomb::FindRollingDirection(int dx, int dy) {
    if (dx == 0 && dy == 0) return Side::Null;
    Side horizontal = dx > 0 ? Side::Right : dx < 0 ? Side::Left : Side::Null;
    Side vertical = dy > 0 ? Side::Top : dy < 0 ? Side::Bottom : Side::Null;
    int ax = std::abs(dx), ay = std::abs(dy);
    if (ax == ay) return engine::Random::Global().Chance(0.5f) ? horizontal : vertical;
    return ax < ay ? vertical : horizontal;
}

void SimpleBomb::OnCreate() {
    Chip::OnCreate();
    chipType = ChipType::SimpleBomb;
    aniType = IdleAnimationType::SimpleBomb;
}

void SimpleBomb::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> /*prop*/) {
    Utils::PlayChildrenParticleSystem(&gameObject());
}

void SimpleBomb::ShowCreateEffect() {
    PlayCreateEffect(PieceSpawn::BlockOfColour(SpawnStringBlockType::BombMakeRed, id), 0, 0.5f, false);
}

engine::Routine SimpleBomb::DestroyChipFunction() {
    canMove = false;
    SetIsMatching(true);
    Slot* cell = GetSlot();
    int sx = cell ? cell->x : 0, sy = cell ? cell->y : 0;
    isPaintJelly = isPaintJellyRoot = cell && cell->IsPaintedJelly;
    // The follow-up of a candy roll points at its cell without standing in it, so there is nothing
    // to take out.
    if (!isCandyMix) ParentRemove();
    co_await engine::NextFrame();

    SoundSFX::PlayCap(SFXIndex::SimpleBombRemove);
    Utils::DisableAllSpriteRenderer(&gameObject());
    if (id != -1) {
        if (auto* crush = PieceSpawn::EffectOfColour(SpawnStringEffectType::BombCrushRed, id)) {
            crush->transform().SetPosition(transform().position());
            PieceSpawn::DespawnEffect(crush, 1.0f);
        }
        if (isCandyMix)
            if (auto* remove = PieceSpawn::EffectOfColour(SpawnStringEffectType::SmallCandyBombMixRemoveRed, id)) {
                remove->transform().SetPosition(transform().position());
                PieceSpawn::DespawnEffect(remove, 1.0f);
            }
    }
    if (!isCandyMix) ParentRemove();
    SetIsMatching(false);
    DespawnSelf();  // the blast below still runs in this step

    for (const Offset& o : kBlast) {
        if (o.resetJelly) isPaintJelly = isPaintJellyRoot;
        CrushOffset(sx, sy, o.dx, o.dy);
    }
    // The centre gets a second crush after the arms, this time with -1 in place of the colour and
    // without painted jelly.
    if (BoardManager* board = Board())
        board->SlotCrush(sx, sy, false, ScoreType::ChipCrushByItemBlock, false, 0, -1, Side::Null, false, -1);
}

// Painted jelly in the target cell is noted before the crush, so that cell's own crush already
// carries it. Offsets that leave the board are skipped.
void SimpleBomb::CrushOffset(int sx, int sy, int dx, int dy) {
    BoardManager* board = Board();
    if (!board) return;
    int x = sx + dx, y = sy + dy;
    Slot* cell = board->GetSlot(x, y);
    if (cell && cell->IsPaintedJelly) isPaintJelly = true;
    if (!pieces::OnBoard(x, y)) return;
    board->SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, id, FindRollingDirection(dx, dy),
                     isPaintJelly, -1);
}

}  // namespace game
