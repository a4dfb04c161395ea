#pragma once
// A jam bottle standing on a cell in place of a piece. Each hit fills it
// with one jam; once full it waits for level play's permission and for a
// quiet board, then throws jam that turns plain pieces of other colours into
// its own. The hammer and the candy pack fill it at once and make it throw
// twice as many. It never leaves the board.
#include <string>
#include <vector>

#include "data/BoosterType.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "pieces/BlockInterface.h"

namespace game {

class Slot;

class CandyFactory : public BlockInterface {
public:
    static constexpr float kThrowInterval = 0.1f;
    static constexpr float kQuietSeconds = 0.1f;
    static constexpr float kShootLinger = 0.5f;
    static constexpr float kSpreadTime = 1.9f;
    static constexpr float kArcHeight = 300;

    int eventCountBorn = 0;  // board event of its creation or last hit
    bool completeBombCandyFactory = true;  // false from the start of a spew until it has finished
    int CreateCount = 3;                   // hits that fill it
    std::vector<engine::Ref<engine::GameObject>> listObjDropEffect;
    int needCreateCandyCount = 0;  // hits still needed; 0 or below while a spew is pending
    int SpewCandyCount = 3;        // pieces per spew, twice as many for a booster
    int SpewCandyID = 5;           // colour of the thrown pieces
    float SpewCandyMoveDuration = 0.4f;  // carried: a throw takes 1 s of game time

    bool EnableBoosterHammer() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    // The hammer throws twice as many, one by one; the candy pack twice as
    // many at once. Other kinds do nothing.
    void SpewCandyByBooster(BoosterType type);

    // Plain pieces a spew may turn: of another colour, on cells without an
    // obstacle that are not kept safe.
    std::vector<Slot*> SpewCandidates() const;
    // A spew was started and has not begun its throws yet.
    bool SpewPending() const { return spewPending; }

protected:
    void OnDestroy() override;

private:
    void CrushedByNearSlot();
    void StartSpew(bool isExplode, bool beInterval);
    engine::Routine SpreadJam();
    engine::Routine ThrowJamDrop(engine::Ref<Slot> target);
    void SetTrigger(const char* name);
    // The bottle's picture shows how many jams it holds.
    void ShowFill();

    // The pending spew's size and pace: a booster that comes before the
    // throws begin joins the spew already started for this filling.
    bool spewPending = false;
    int spewMultiplier = 1;
    bool spewInterval = false;
    std::string emptySprite;
};

}  // namespace game
