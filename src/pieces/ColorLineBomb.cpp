/*
 * Runs a line bomb from its look to its sweep, with horizontal_ choosing row or column throughout.
 * DestroyChipFunction reads the cell's position and jelly first, hides the bomb, leaves the cell,
 * then hits outward one step at a time on both sides. The bomb's own cell is hit last, and then
 * the object despawns itself.
 */
#include "pieces/ColorLineBomb.h"

#include "engine/Random.h"
#include "foundation/Utils.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SoundSFX.h"

namespace game {

using pieces::Board;

void ColorLineBomb::OnCreate() {
    Chip::OnCreate();
    chipType = horizontal_ ? ChipType::HBomb : ChipType::VBomb;
    aniType = IdleAnimationType::ColorHVBomb;
}

void ColorLineBomb::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> /*prop*/) {
    Utils::PlayChildrenParticleSystem(&gameObject());
}

void ColorLineBomb::ShowCreateEffect() {
    SpawnStringBlockType first = horizontal_ ? SpawnStringBlockType::HBombMakeRed : SpawnStringBlockType::VBombMakeRed;
    PlayCreateEffect(PieceSpawn::BlockOfColour(first, id), GameMain::BlockDropDelayTime, 0.3f, true);
}

engine::Routine ColorLineBomb::DestroyChipFunction() {
    canMove = false;
    SetIsMatching(true);
    // Position and jelly are copied before the first wait and before ParentRemove, because the
    // sweep needs them after the bomb has left its cell.
    Slot* cell = GetSlot();
    int sx = cell ? cell->x : 0, sy = cell ? cell->y : 0;
    bool jelly = cell && cell->IsPaintedJelly;
    SoundSFX::PlayCap(engine::Random::Global().Chance(0.5f) ? SFXIndex::HVBombRemoveRand1of2
                                                            : SFXIndex::HVBombRemoveRand2of2);
    Utils::DisableAllSpriteRenderer(&gameObject());
    // An id of -1 has no colour, so the crush effect and its 0.2 s pause are both skipped.
    if (id != -1) {
        SpawnStringEffectType first =
            horizontal_ ? SpawnStringEffectType::HBombCrushRed : SpawnStringEffectType::VBombCrushRed;
        if (auto* crush = PieceSpawn::EffectOfColour(first, id)) {
            crush->transform().SetPosition(transform().position());
            PieceSpawn::DespawnEffect(crush, 1.2f);
        }
        co_await engine::WaitSeconds(0.2f);
    }
    ParentRemove();
    MapBoardData* data = pieces::BoardData();
    // The full board length reaches both ends from any start. With width 9 and sx 2, i runs 1 to
    // 8: the right side covers 3 to 8 and the left 1 and 0, the rest being dropped by OnBoard.
    // Without board data the sweep is empty.
    int length = data ? (horizontal_ ? data->width : data->height) : 0;
    // Jelly met on one side is carried on along that side.
    bool jellyNear = jelly, jellyFar = jelly;
    for (int i = 1; i < length; ++i) {
        // Fetched anew each step, since the board may be gone after a wait.
        BoardManager* board = Board();
        if (!board) break;
        // Horizontal: near = left (x - i), far = right (x + i); vertical: near = up (y + i), far = down (y - i).
        int nx = horizontal_ ? sx - i : sx, ny = horizontal_ ? sy : sy + i;
        int fx = horizontal_ ? sx + i : sx, fy = horizontal_ ? sy : sy - i;
        Slot* nearCell = board->GetSlot(nx, ny);
        Slot* farCell = board->GetSlot(fx, fy);
        // Set before the hit, so a jelly cell already counts for its own SlotCrush and for those
        // beyond it.
        if (nearCell && nearCell->IsPaintedJelly) jellyNear = true;
        if (farCell && farCell->IsPaintedJelly) jellyFar = true;
        Side nearSide = horizontal_ ? Side::Left : Side::Top;
        Side farSide = horizontal_ ? Side::Right : Side::Bottom;
        if (pieces::OnBoard(nx, ny))
            board->SlotCrush(nx, ny, false, ScoreType::ChipCrushByItemBlock, true, 0, id, nearSide, jellyNear, -1);
        if (pieces::OnBoard(fx, fy))
            board->SlotCrush(fx, fy, false, ScoreType::ChipCrushByItemBlock, true, 0, id, farSide, jellyFar, -1);
        co_await engine::WaitSeconds(kSweepStep);
    }
    SetIsMatching(false);
    if (BoardManager* b = Board())
        b->SlotCrush(sx, sy, false, ScoreType::ChipCrushByItemBlock, false, 0, -1, Side::Null, false, -1);
    DespawnSelf();
}

}  // namespace game
