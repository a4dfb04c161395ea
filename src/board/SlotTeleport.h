#pragma once
// A teleport cell: it sends a piece resting on it to its target cell, at
// most once every `delay` seconds, when the target is empty.
#include <utility>

#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class Slot;

class SlotTeleport : public engine::Component {
public:
    float delay = 0.15f;
    float lastTime = -10;
    engine::Ref<Slot> slot;
    engine::Ref<Slot> target;
    int targetID = 0;  // 1 + x + 12 * y of the target

    void Initialize();
    // (x, y) of a target id; the board's GetSlot rejects positions off the board.
    static std::pair<int, int> ConvertIDtoPosition(int teleportID);

protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace game
