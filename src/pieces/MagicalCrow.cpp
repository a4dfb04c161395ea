/*
 * Gives the crow a second kind of move: eating a special piece on a straight neighbour cell.
 * AttackCandidates lists the possible prey, and Attack picks one at random, claims it through a
 * mark on the piece and plays the timed steps. DoMoveCrow attacks or hops, while DoMoveNormal hops
 * first and then looks around. Hop, Remove and the body handling come from Crow.
 */
#include "pieces/MagicalCrow.h"

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "engine/Random.h"
#include "foundation/SpawnStringGamePlaying.h"
#include "foundation/Utils.h"
#include "pieces/Chip.h"
#include "pieces/PieceServices.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr float kMagicalBodyScale = 0.8f;

}  // namespace

Crow::HopLook MagicalCrow::MagicalHop() {
    return {kMagicalBodyScale, SpawnStringGamePlayingType::MagicalCrowMove, 0, true};
}

void MagicalCrow::Initialize() {
    Crow::Initialize();
    aniType = IdleAnimationType::MagicalCrow;
}

void MagicalCrow::PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) {
    // The crows' idle entries are not for magical crows.
    if (type == IdleAnimationType::Crow) return;
    Crow::PlayIdleAnimation(type, std::move(prop));
}

engine::Routine MagicalCrow::RemoveCrow() {
    co_await Remove({CollectBlockType::MagicalCrow, SpawnStringGamePlayingType::MagicalCrowBeAttacked,
                     SpawnStringGamePlayingType::MagicalCrowRemove});
}

std::vector<MagicalCrow::Target> MagicalCrow::AttackCandidates() const {
    std::vector<Target> out;
    BoardManager* board = pieces::Board();
    Slot* from = slot.Get();
    if (!board || !from) return out;
    for (Side side : Utils::straightSides) {
        Slot* near = board->GetNearSlot(from->x, from->y, side);
        // A neighbour covered by a block offers no prey, whatever piece it holds.
        Chip* chip = near && !near->GetBlock() ? near->GetChip() : nullptr;
        if (!chip || chip->targetAttakMagicCrow) continue;
        if (chip->chipType == ChipType::SimpleChip || chip->chipType == ChipType::BringDown) continue;
        out.push_back({near, side});
    }
    return out;
}

engine::Routine MagicalCrow::DoMoveCrow() {
    std::vector<Target> targets = AttackCandidates();
    if (!targets.empty()) {
        co_await Attack(std::move(targets));
        co_return;
    }
    // The hop is chosen a frame later, after every other crow has chosen.
    co_await engine::NextFrame();
    co_await Hop(MagicalHop());
}

engine::Routine MagicalCrow::DoMoveNormal() {
    co_await Hop(MagicalHop());
    // Searched after the hop, because the neighbours are those of the cell the crow now stands on.
    std::vector<Target> targets = AttackCandidates();
    if (!targets.empty()) co_await Attack(std::move(targets));
}

// The candidates must not be empty, since the pick indexes straight into them; both callers check
// this first.
engine::Routine MagicalCrow::Attack(std::vector<Target> candidates) {
    if (GameMain* gm = pieces::Controller()) ++gm->magicalCrowHitCount;
    const auto pick = static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(candidates.size())));
    const Target target = candidates[pick];
    Face(target.side, kMagicalBodyScale);
    const engine::Ref<Chip> prey = target.cell->GetChip();
    // Claimed before the first wait, so another magical crow searching meanwhile passes over this
    // piece.
    prey->targetAttakMagicCrow = this;
    // Kept as references because the cell or the piece may be gone after a wait; both are checked
    // again before use.
    const engine::Ref<Slot> cell = target.cell;
    ShowBody(false);
    SpawnFacingEffect(SpawnStringGamePlayingType::MagicalCrowAttack, transform().position(), kAttackEffectTime);

    // Counted from the start of the attack, the sound comes at 0.26 seconds, the magic at 0.60,
    // the piece goes at 0.70 and the body returns at 1.10, just before the attack effect's time of
    // 1.117 is up.
    co_await engine::WaitSeconds(kPeckDelay);
    SoundSFX::PlayCap(SFXIndex::CrowBoomBlock);
    co_await engine::WaitSeconds(kMagicDelay);
    if (Slot* at = cell.Get())
        SpawnEffect(SpawnStringGamePlayingType::MagicalCrowAttackedBlock, at->transform().position(), kMagicEffectTime);
    co_await engine::WaitSeconds(kEatDelay);
    // Eaten without an explosion, counted toward its colour, if it is still there.
    if (Slot* at = cell.Get())
        if (Chip* chip = prey.Get(); chip && at->GetChip() == chip) chip->HideChip(true);
    co_await engine::WaitSeconds(kShowBodyDelay);
    ShowBody(true);
}

}  // namespace game
