#pragma once
// A green slime parent standing on a cell in place of a piece. Every
// obstacle phase it grows one child slime over a piece next to itself or to
// one of its children. A hit on it stuns it and a hit on a child makes it
// skip its next phase; the hammer puts it out for good, though it stays on
// its cell.
#include <string>
#include <vector>

#include "data/BoosterType.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/SpawnStringEffectType.h"
#include "pieces/BlockInterface.h"

namespace game {

class GreenSlimeChild;
class Slot;

class GreenSlimeParent : public BlockInterface {
public:
    static constexpr float kStunStartTime = 0.167f;
    static constexpr float kStunEndTime = 0.333f;
    static constexpr float kBreedShowTime = 1.217f;
    static constexpr float kBreedLeadTime = 0.5f;
    static constexpr float kMakeSoundDelay = 0.3f;
    static constexpr float kBreedStartTime = 0.667f;
    static constexpr float kBreedEndTime = 0.833f;
    static constexpr float kDeathStartTime = 0.417f;
    static constexpr int kSourceDraws = 150;

    bool CanBreeding = true;  // false for the one phase after a hit on it or a child
    bool isCrushed = false;   // hammered: it never breeds again
    bool isEffecting = false;  // the stun start runs; hits are ignored
    engine::Ref<engine::GameObject> objCrushedEffect;    // the stun loop while stunned
    engine::Ref<engine::GameObject> objDeathLoopEffect;  // shown after the hammer
    std::vector<engine::Ref<GreenSlimeChild>> listSimeChild;
    std::string IdleAnimationName = "Obstacle_Slime_body_idle";
    // Work lists of the search: cells a child may grow on (once per slime
    // cell next to them) and child cells already searched.
    std::vector<engine::Ref<Slot>> availableSlot;
    std::vector<engine::Ref<Slot>> searchedSlot;

    bool EnableBoosterHammer() const override { return !isCrushed; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;

    // One obstacle phase of this parent; level play starts it on the parent.
    engine::Routine DoBreeding();
    void Breeding() { StartRoutine(DoBreeding()); }
    // The hammer booster: only the hammer does anything.
    void CrushByBooster(BoosterType type);

    // Parents working right now; play and falls are held while any is.
    static int WorkingCount();

protected:
    void OnDestroy() override;

private:
    engine::Routine Stun();
    engine::Routine BreedingShow();
    engine::Routine CrushByMagicHammer();
    void SearchAvailableSlots();
    void ShowSprites(bool on);
    // A pooled effect at the parent (under it when `attach`), back to its
    // pool after `life` seconds (kept when 0).
    engine::GameObject* SpawnEffect(SpawnStringEffectType kind, float life, bool attach);
    void ReturnStunLoop();
};

}  // namespace game
