#pragma once
// The numbered chocolate piece: its destruction wakes the chocolate block
// with the next number and counts one goal.
#include <array>
#include <string>

#include "engine/SpriteRenderer.h"
#include "pieces/Chip.h"

namespace game {

class NumberChocolateChip : public Chip {
public:
    int colorID = 4;
    int inOrder = 0;
    // The number sprite: a renderer of this same object.
    engine::SpriteRenderer* spriteRenderer = nullptr;
    // By colour and number: index colour x 9 + number - 1.
    std::array<std::string, 54> activeBlockSprites{};

    void Initialize(int id, int inOrder);
    engine::Routine DestroyChipFunction() override;

protected:
    void OnCreate() override;
};

}  // namespace game
