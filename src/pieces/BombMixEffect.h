#pragma once
// Base of the effects that play when two special pieces are swapped into
// each other, and the table of which pairs of kinds combine. The effect is
// a pooled piece that stands in the target cell (whose falls are paused)
// and counts as matching while it works; its destroy routine waits until
// the effect has released its lock.
#include <optional>
#include <vector>

#include "engine/Object.h"
#include "foundation/Side.h"
#include "foundation/SpawnStringBlockType.h"
#include "level/ChipType.h"
#include "pieces/Chip.h"

namespace game {

class Slot;
class SlotForChip;

class BombMixEffect : public Chip {
public:
    struct Combination {
        ChipType a;
        ChipType b;
        SpawnStringBlockType effect;
    };

    // Filled once per run.
    static inline bool isInit = false;
    // The cells of the last combination; shared by all effects, so a later
    // combination takes them over.
    static inline engine::Ref<Slot> lockGravitySlot;
    static inline engine::Ref<Slot> lockGravitySlotFrom;

    // The effect is still working; its destroy routine waits while set.
    bool destroingLock = true;
    int targetId = -1;
    int subId = -1;

    static void Initialize();
    static const std::vector<Combination>& data();
    // Whether the unordered pair combines.
    static bool ContainsPair(ChipType a, ChipType b);
    // The effect kind of the unordered pair, if it combines.
    static std::optional<SpawnStringBlockType> GetEffectKind(ChipType a, ChipType b);
    // Plays the combination in `slot`'s cell; `slotFrom` is the other cell of
    // the swap. Nothing for a pair that does not combine.
    static void Mix(ChipType a, ChipType b, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                    Side swapDirection);

    // Starts the effect's own routine; the base does nothing.
    virtual void StartMixEffect() {}
    engine::Routine DestroyChipFunction() override;

protected:
    void OnSpawn() override;
};

}  // namespace game
