#pragma once
// Marks what a drag holds: a fruits box or a piece, and the cell it came from.
#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class Slot;

class FruitsBoxDragEnable : public engine::Component {
public:
    enum class PutType : int { None = 0, FruitsBox = 1, Chip = 2 };

    engine::Ref<Slot> parentSlot;
    PutType putType = PutType::None;

    // The cell of the piece or of the box this object carries.
    void SetParentSlot();

protected:
    void OnStart() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
