#pragma once
// The cracker of the cracker-milk goal: it cannot be crushed and is counted
// when it reaches an exit cell.
#include "pieces/Chip.h"

namespace game {

class OreoCracker : public Chip {
protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Routine CollectRoutine();
};

}  // namespace game
