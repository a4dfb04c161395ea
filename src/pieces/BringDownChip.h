#pragma once
// A bring-down object (hat, bag or shoes): it cannot be crushed and leaves
// the board only through an exit cell, flying to its goal icon.
#include "pieces/Chip.h"

namespace game {

class BringDownChip : public Chip {
public:
    enum class BringDownSpriteType : int32_t { Hat = 0, Bag = 1, Shoes = 2 };

    BringDownSpriteType spriteType = BringDownSpriteType::Hat;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Routine CollectRoutine();
    engine::GameObject* SpawnSwallow(engine::Vector3 at);
    float ThrowSwallow(engine::GameObject* swallow);
};

}  // namespace game
