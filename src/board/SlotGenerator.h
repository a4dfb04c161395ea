#pragma once
// A generator cell: whenever it is empty it creates a new piece one cell
// upstream, from its scripted list, its probability list or at random, and
// releases bring-down objects and crackers on the cells marked for them.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class Chip;
class Slot;
class SlotForChip;

class SlotGenerator : public engine::Component {
public:
    int generatorDropIndex = 0;  // next entry of the scripted list
    engine::Ref<Slot> slot;
    engine::Ref<SlotForChip> slotForChip;
    engine::Vector3 vCreateOffset{};

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    bool ReleaseBringDown(engine::Vector3 spawn);
    void SpawnFromProbabilityList(engine::Vector3 spawn);
    void SpawnFromScriptedList(engine::Vector3 spawn);
    void MoveTo(Chip* chip, engine::Vector3 spawn);
};

}  // namespace game
