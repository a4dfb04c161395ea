#pragma once
// A pastry bag standing on a cell in place of a piece. Every few obstacle
// phases it shoots a chocolate jail onto a random plain piece. A hit stuns
// it (the next phase only wakes it, and the count waits); the hammer puts it
// out for good, though it stays on its cell.
#include "data/BoosterType.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/SpawnStringEffectType.h"
#include "pieces/BlockInterface.h"

namespace game {

class ChocolateJail;
class Slot;

class PastryBag : public BlockInterface {
public:
    static constexpr float kStunStartTime = 0.583f;
    static constexpr float kStunEndTime = 0.15f;
    static constexpr float kActionTime = 1.667f;
    static constexpr float kActionSoundDelay = 0.416f;
    static constexpr float kBeforeFlight = 0.567f;
    static constexpr float kFlightWait = 1.08f;
    static constexpr float kAfterFlight = 0.02f;
    static constexpr float kJailMakeTime = 1.083f;
    static constexpr float kJailSoundDelay = 0.333f;
    static constexpr float kDamagedTime = 0.833f;
    static constexpr float kDropLinger = 0.5f;

    int currentTurnCount = 0;  // phases counted since the last shot
    engine::Vector3 effectPosOffset{0, 0, -1};
    bool isCrushed = false;  // hammered: it never shoots again
    bool isStunned = false;  // hit: the next phase only clears it
    int makeChocolateCount = 1;  // carried: a shot makes one jail whatever its value
    int makeTurnCount = 1;       // a shot on every (makeTurnCount + 1)-th counted phase
    engine::Ref<engine::GameObject> mObjCrushedEffect;  // the stun loop while stunned
    engine::Ref<engine::GameObject> objCrushedEffect;   // shown after the hammer
    engine::Vector3 PosOffset{1.7f, 10, 0};
    engine::RoutineHandle shotRoutine;  // the running shot

    bool EnableBoosterHammer() const override { return !isCrushed; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

    // One obstacle phase of this bag; level play starts it on itself and
    // waits for the last bag's.
    engine::Routine ShotChocolate();
    // The hammer booster: only the hammer does anything.
    void CrushByBooster(BoosterType type);

    // Cells a jail may land on: plain pieces on open cells that no jail,
    // slime, rail, tunnel or generator list concerns.
    static std::vector<Slot*> ShotCandidates();

protected:
    void OnDestroy() override;

private:
    static engine::Routine Phase(engine::Ref<PastryBag> self);
    static engine::Routine DoShotChocolate(engine::Ref<PastryBag> self);
    engine::Routine ThrowChocolateDrop(engine::Vector3 target);
    engine::Routine Stun();
    engine::Routine CrushByMagicHammer();
    bool ShotRunning() const { return shotRoutine.IsRunning(); }
    void ShowSprites(bool on);
    engine::GameObject* SpawnEffect(SpawnStringEffectType kind, float life, bool attach);
    void ReturnStunLoop();
};

}  // namespace game
