/*
 * Runs the combinations of a rainbow with a plain piece, with a bomb and with another rainbow,
 * each as a routine on the effect that stands in the cell. A routine takes the cell, holds the
 * drop lock while it crushes, releases it and calls Finish. The first two share ChooseTargets to
 * pick pieces of one colour; the double rainbow crushes outwards in a growing disc. Pieces are
 * held as Refs and looked up again after each wait, because the board changes meanwhile. Every
 * lock taken must be released before Finish.
 */
#include "pieces/RainbowChipMixEffect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Ease.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "level/MapBoardData.h"
#include "pieces/BlockInterface.h"
#include "pieces/CameraShake.h"
#include "pieces/CandyFactory.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SoundSFX.h"
#include "pieces/SpriteDrink.h"

namespace game {

namespace {

// A pooled object of the blocks pool riding on the effect at the piece scale.
engine::GameObject* UseObject(Chip& effect) {
    // A missing object is no obstacle: the routines carry on with an empty Ref, and DespawnBlock
    // accepts null.
    engine::GameObject* use = PieceSpawn::Block(SpawnStringBlockType::RainbowBombUse);
    if (!use) return nullptr;
    use->transform().SetPosition(effect.transform().position());
    use->transform().SetLocalScale(Chip::baseScale);
    return use;
}

// The clamp holds the result between a and b, so a distance beyond the expected range gives the
// end value.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// A colour id of 0 or more takes the pieces with that id; a negative one takes the colour with
// most pieces on the board. `plainOnly` restricts both to SimpleChip, and `own` keeps the effect's
// cell out. The list is empty when there is no board or nothing fits.
std::vector<engine::Ref<Chip>> RainbowChipMixEffect::ChooseTargets(int colourId, bool plainOnly, const Slot* own) {
    std::vector<engine::Ref<Chip>> targets;
    MapBoardData* data = pieces::BoardData();
    BoardManager* board = pieces::Board();
    if (!data || !board) return targets;
    std::array<std::vector<engine::Ref<Chip>>, 6> byColour;
    for (int x = 0; x < data->width; ++x)
        for (int y = 0; y < data->height; ++y) {
            Slot* cell = board->GetSlot(x, y);
            Chip* chip = cell ? cell->GetChip() : nullptr;
            // Leaves out pieces already being destroyed and cells that cannot be crushed, since a
            // throw at them would be wasted.
            if (!chip || cell == own || chip->destroing || !cell->canBeCrush) continue;
            // Another combination in progress also sits in its cell as a Chip but must not be hit
            // as one.
            if (dynamic_cast<BombMixEffect*>(chip)) continue;
            if (plainOnly && chip->chipType != ChipType::SimpleChip) continue;
            // A given colour is compared directly; the count by colour accepts only 0..5, because
            // byColour has six places.
            if (colourId >= 0) {
                if (chip->id == colourId) targets.emplace_back(chip);
            } else if (chip->id >= 0 && chip->id < 6) {
                byColour[static_cast<size_t>(chip->id)].emplace_back(chip);
            }
        }
    if (colourId < 0) {
        size_t best = 0;
        // Only a strictly larger count takes over, so a tie goes to the lower id: counts of 4, 7
        // and 7 choose id 1. If all are empty, the empty list of colour 0 is taken.
        for (size_t c = 1; c < byColour.size(); ++c)
            if (byColour[c].size() > byColour[best].size()) best = c;
        targets = std::move(byColour[best]);
    }
    // Without the shuffle the hits would run across the board column by column.
    engine::Random::Global().Shuffle(targets);
    return targets;
}

// Seconds of flight by distance in cells: 0.6 at 0, 0.95 at 5.5, and 1.3 from 11 on.
float RainbowChipMixEffect::SparkTime(float cells) { return Lerp(0.6f, 1.3f, cells / 11); }
// Peak size on the same scale: 1.2 at 5.5 cells and at most 1.8.
float RainbowChipMixEffect::SparkScale(float cells) { return Lerp(0.6f, 1.8f, cells / 11); }

void RainbowChipMixEffect::StartMixEffect() {
    SetIsMatching(true);
    StartRoutine(MixEffect());
}

engine::Routine RainbowChipMixEffect::MixEffect() {
    // The cell comes first: GetSlot, sx and sy are read only after this.
    co_await TakeCell();
    HoldLockDrop();
    engine::Ref<engine::GameObject> use(UseObject(*this));
    co_await engine::WaitSeconds(0.1f);

    // Chosen once, so pieces that fall in later are not added. Bombs of the colour count too, as
    // plainOnly is false.
    std::vector<engine::Ref<Chip>> targets = ChooseTargets(targetId, false, GetSlot());
    if (GameMain* gm = pieces::Controller()) gm->EventCounter();
    // The handle is kept because the looping sound has to be stopped by hand at the end.
    engine::SoundHandle loop = SoundSFX::Play(SFXIndex::RainbowBombLoop, true);
    SoundSFX::Play(SFXIndex::RainbowBombStart);

    // Seconds since the first throw, and when the last spark lands.
    float clock = 0;
    float lastLanding = 0;
    for (const engine::Ref<Chip>& ref : targets) {
        Chip* chip = ref.Get();
        // A target may have gone during the waits. It is then skipped, though its 0.1 second step
        // still passes.
        Slot* cell = chip && !chip->destroing ? chip->GetSlot() : nullptr;
        BoardManager* board = pieces::Board();
        if (cell && board) {
            // Straight-line distance: 3 cells across and 4 up is 5, which gives a flight of about
            // 0.92 seconds.
            const float d = std::hypot(static_cast<float>(cell->x - sx), static_cast<float>(cell->y - sy));
            const float t = SparkTime(d), peak = SparkScale(d);
            if (engine::GameObject* spark = PieceSpawn::Effect(SpawnStringEffectType::RainbowThrow)) {
                spark->transform().SetPosition(transform().position());
                spark->transform().SetLocalScale(baseScale);
                engine::tween::Move(spark->transform(), chip->transform().position(), t)
                    .SetEase(engine::Ease::InOutCubic);
                // Grows to the peak in the first half of the flight and shrinks back to 0.6 in the
                // second, delayed by the first half.
                engine::tween::Scale(spark->transform(), peak, t / 2).SetEase(engine::Ease::InCubic);
                engine::tween::Scale(spark->transform(), 0.6f, t / 2).SetDelay(t / 2);
                PieceSpawn::DespawnEffect(spark, t);
            }
            SoundSFX::PlayCap(SFXIndex::RainbowBombThrowEffect);
            // Delayed by the flight time so that the hit falls when the spark lands. It does not
            // depend on the spark, so a failed spawn changes the look but not the result.
            board->DelaySlotCrush(t, cell->x, cell->y, true, ScoreType::ChipCrushByItemBlock, true, 0, targetId,
                                  Side::Null, jellyFlag, -1);
            SoundSFX::Play(SFXIndex::RainbowBombDamagedBlock, false, t);
            // The maximum is needed because a far target thrown early can land after a near one
            // thrown later.
            lastLanding = std::max(lastLanding, clock + t);
        }
        co_await engine::WaitSeconds(0.1f);
        clock += 0.1f;
    }
    // The effect plays on until its last spark has landed.
    co_await engine::WaitSeconds(std::max(1.0f, lastLanding - clock + 0.05f));

    loop.Stop();
    SoundSFX::Play(SFXIndex::RainbowBombEnd);
    ReleaseLockDrop();
    if (!isCandyMix) ParentRemove();
    if (BoardManager* board = pieces::Board())
        board->SlotCrush(sx, sy, false, ScoreType::Match3, false, 0, -1, Side::Null, false, -1);
    PieceSpawn::DespawnBlock(use.Get());
    Finish();
}

// Rainbow with a bomb, a line bomb or a candy.

void RainbowBombMixEffect::StartMixEffect() {
    SetIsMatching(true);
    StartRoutine(MixEffect());
}

engine::Routine RainbowBombMixEffect::MixEffect() {
    co_await TakeCell();
    HoldLockDrop();
    engine::Ref<engine::GameObject> use(UseObject(*this));
    engine::SoundHandle loop = SoundSFX::Play(SFXIndex::RainbowBombLoop, true);
    SoundSFX::Play(SFXIndex::RainbowBombStart);

    // Plain pieces only, because these are going to be converted and a special must not be
    // overwritten.
    std::vector<engine::Ref<Chip>> targets = RainbowChipMixEffect::ChooseTargets(targetId, true, GetSlot());
    const bool line = targetBomb == Powerup::ColorHBomb || targetBomb == Powerup::ColorVBomb;
    // Either line bomb stands for both directions, so horizontal and vertical ones on the board go
    // off together.
    auto ofFamily = [&](const Chip& chip) {
        switch (targetBomb) {
            case Powerup::SimpleBomb: return chip.chipType == ChipType::SimpleBomb;
            case Powerup::ColorHBomb:
            case Powerup::ColorVBomb: return chip.chipType == ChipType::HBomb || chip.chipType == ChipType::VBomb;
            case Powerup::CandyChip: return chip.chipType == ChipType::CandyChip;
            default: return false;
        }
    };
    // The specials already on the board go off first, then the converted ones.
    std::vector<engine::Ref<Chip>> destroyList;
    // Gathered before any conversion, so a converted piece cannot be found here and listed a
    // second time.
    if (MapBoardData* data = pieces::BoardData())
        if (BoardManager* board = pieces::Board())
            for (int x = 0; x < data->width; ++x)
                for (int y = 0; y < data->height; ++y) {
                    Slot* cell = board->GetSlot(x, y);
                    Chip* chip = cell ? cell->GetChip() : nullptr;
                    if (chip && cell != GetSlot() && !chip->destroing && cell->canBeCrush && ofFamily(*chip))
                        destroyList.emplace_back(chip);
                }

    for (const engine::Ref<Chip>& ref : targets) {
        Chip* chip = ref.Get();
        Slot* cell = chip ? chip->GetSlot() : nullptr;
        BoardManager* board = pieces::Board();
        // Only the plain piece chosen is converted: one that went or was
        // replaced meanwhile (a special, a bring-down object) stays.
        if (!cell || !board || chip->destroing || chip->chipType != ChipType::SimpleChip) continue;
        Powerup kind = targetBomb;
        // Drawn anew for each piece, whichever direction the combined bomb had.
        if (line) kind = engine::Random::Global().Chance(0.5f) ? Powerup::ColorVBomb : Powerup::ColorHBomb;
        // Queued only if a new piece was really made; a null or the unchanged piece is not set off
        // later.
        if (Chip* made = board->AddPowerup(cell->x, cell->y, kind, -1); made && made != chip)
            destroyList.emplace_back(made);
        SoundSFX::PlayCap(SFXIndex::Fusion);
        co_await engine::WaitSeconds(0.1f);
    }
    co_await engine::WaitSeconds(0.3f);

    if (GameMain* gm = pieces::Controller()) gm->EventCounter();
    for (const engine::Ref<Chip>& ref : destroyList) {
        Chip* chip = ref.Get();
        Slot* cell = chip ? chip->GetSlot() : nullptr;
        // An earlier explosion in this loop may already have taken the piece. Such entries are
        // passed over without the 0.1 second pause, so the sequence has no gaps.
        if (!cell || chip->destroing || !chip->gameObject().activeInHierarchy()) continue;
        // The piece is destroyed directly and not through SlotCrush, so the jelly and the block of
        // its cell are dealt with by separate calls first.
        if (jellyFlag) cell->PaintJelly();
        if (BlockInterface* block = cell->GetBlock()) block->BlockCrush(-1, -1);
        chip->DestroyChip(-1, Side::Null, false);
        co_await engine::WaitSeconds(0.1f);
    }
    co_await engine::WaitSeconds(0.1f);

    ReleaseLockDrop();
    if (BoardManager* board = pieces::Board())
        board->SlotCrush(sx, sy, false, ScoreType::Match3, false, 0, -1, Side::Null, false, -1);
    PieceSpawn::DespawnBlock(use.Get());
    loop.Stop();
    SoundSFX::Play(SFXIndex::RainbowBombEnd);
    Finish();
}

// Two rainbows.

void RainbowRainbowMixEffect::StartMixEffect() {
    SetIsMatching(true);
    StartRoutine(MixEffect());
}

engine::Routine RainbowRainbowMixEffect::MixEffect() {
    if (engine::GameObject* make = PieceSpawn::Block(SpawnStringBlockType::RainbowRainbowMixMake)) {
        make->transform().SetPosition(transform().position() + engine::Vector3{-1, 21, 0});
        make->transform().SetLocalScale(baseScale);
        PieceSpawn::DespawnBlock(make, 3.45f);
    }
    co_await TakeCell();
    HoldLockDrop();
    SoundSFX::Play(SFXIndex::RainbowRainbowBombMix);
    co_await engine::WaitSeconds(2.5f);
    if (engine::GameObject* remove = EffectHere(SpawnStringEffectType::RainbowRainbowMixRemove, 1.9f))
        remove->transform().SetLocalScale(baseScale);
    co_await engine::WaitSeconds(0.12f);
    // Waits for the whole wave, so the drop lock holds until the last ring is done.
    co_await DiscWave(false);
    ReleaseLockDrop();
    Finish();
}

// The same wave without the long opening, with a camera shake instead. It marks itself as matching
// because it does not pass through StartMixEffect.
engine::Routine RainbowRainbowMixEffect::BoosterKingCandyEffect() {
    SetIsMatching(true);
    co_await TakeCell();
    HoldLockDrop();
    ShakeMainCamera(1.3f, 20.0f);
    co_await engine::WaitSeconds(0.12f);
    co_await DiscWave(true);
    ReleaseLockDrop();
    Finish();
}

void RainbowRainbowMixEffect::ProcessWorkingBlock(Slot* cell) {
    BlockInterface* block = cell ? cell->GetBlock() : nullptr;
    // Compares enum values as a range, so the six factory types must stay next to each other. The
    // cast below then confirms the class.
    if (!block || block->blockType < IBlockType::CandyFactory_1 || block->blockType > IBlockType::CandyFactory_6) return;
    if (auto* factory = dynamic_cast<CandyFactory*>(block)) factory->SpewCandyByBooster(BoosterType::CandyPack);
}

// Crushes each cell once, in rings around the effect's own cell, up to a radius of 17. Without
// board data it returns at once, and the caller still releases its lock.
engine::Routine RainbowRainbowMixEffect::DiscWave(bool kingCandy) {
    MapBoardData* data = pieces::BoardData();
    if (!data) co_return;
    const int width = data->width, height = data->height;
    // One mark per cell at x * height + y: with height 9, cell (2, 3) is number 21.
    std::vector<bool> done(static_cast<size_t>(width * height), false);
    for (int r = 1; r <= 17; ++r) {
        bool any = false;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) {
                const int dx = x - sx, dy = y - sy;
                size_t i = static_cast<size_t>(x * height + y);
                // Squares are compared to avoid a root. Radius 1 takes the centre and its four
                // neighbours; radius 2 adds the four diagonals and the four cells two steps away.
                // The marks keep inner cells from being crushed again.
                if (done[i] || dx * dx + dy * dy > r * r) continue;
                BoardManager* board = pieces::Board();
                Slot* cell = board ? board->GetSlot(x, y) : nullptr;
                // A gap in the board is not marked and does not count as a hit.
                if (!cell) continue;
                done[i] = true;
                any = true;
                board->SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, id, Side::Null, jellyFlag, -1);
                // The slot is fetched again because the crush may have changed what stands there.
                if (kingCandy) {
                    ProcessWorkingBlock(board->GetSlot(x, y));
                } else if (Slot* hit = board->GetSlot(x, y)) {
                    // A drink in the wave loses a level whatever its colour.
                    BlockInterface* block = hit->GetBlock();
                    const int kind = block ? ToInt(block->blockType) : 0;
                    if (kind >= ToInt(IBlockType::SpriteDrink_1_HP1) && kind <= ToInt(IBlockType::SpriteDrink_6_HP3))
                        if (auto* drink = dynamic_cast<SpriteDrink*>(block)) drink->CrushByForce();
                }
            }
        // A radius that reached no new cell passes without a pause, so the routine ends promptly
        // once the board is covered.
        if (any) co_await engine::WaitSeconds(0.1f);
    }
}

}  // namespace game
