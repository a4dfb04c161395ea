// The road's gates: the entry gate where milk pours in and, on every
// sub-board but the last, the exit gate that the road must reach.
#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"

namespace game {
namespace {

// Where a gate sits relative to its cell's centre, and its turn about z in degrees. A gate on the
// top row has turn 0.
struct GatePlace {
    engine::Vector3 offset;
    float turn;
};

// Destroys the object if the reference still finds one, then clears the reference, so calling it
// on an empty one is harmless.
void DestroyObject(engine::Ref<engine::GameObject>& ref) {
    if (engine::GameObject* obj = ref.Get()) obj->world().Destroy(obj);
    ref.Reset();
}

}  // namespace

// Rows are tested before columns, so a corner belongs to its row: (0, 0) gives Bottom, not Left.
// Whatever matches none of the three tests counts as Right. FillMilk takes the answer as the side
// from which milk enters the entry cell.
Side BoardManager::GetGateDirection(int gateX, int gateY) const {
    if (gateY == 0) return Side::Bottom;
    if (gateY == BoardHeight() - 1) return Side::Top;
    if (gateX == 0) return Side::Left;
    return Side::Right;
}

void BoardManager::GenerateMarzipathGate() {
    ContentAssistant* content = ContentAssistant::main.Get();
    if (!boardData || !MapData::main || !content) return;
    MapBoardData& record = *boardData;
    // The last sub-board has no exit: with 3 sub-boards, index 2 gives 2 + 1 == 3. The -1 pair is
    // written into the board's own record, so later readers of it see the change too.
    if (CurrentMapIndex + 1 == MapData::main->SubMapCount()) record.gateExitX = record.gateExitY = -1;
    // Equal positions, both gates at -1 included, end the call before any gate is replaced.
    if (record.gateEnterX == record.gateExitX && record.gateEnterY == record.gateExitY) return;

    DestroyObject(objMarzipathGateEnter);
    objMarzipathGateEnter = content->GetItem("MarzipathGate");
    const bool hasExit = record.gateExitX != -1 && record.gateExitY != -1;
    if (hasExit) {
        DestroyObject(objMarzipathGateExit);
        objMarzipathGateExit = content->GetItem("MarzipathGate");
        DestroyObject(objMarzipathGateExitArrow);
        objMarzipathGateExitArrow = content->GetItem("Eff_straw_arrow2");
        engine::GameObject* arrow = objMarzipathGateExitArrow.Get();
        if (engine::GameObject* exit = objMarzipathGateExit.Get(); arrow && exit) {
            // As a child of the exit gate, the arrow follows it when the gate is placed and turned
            // below.
            arrow->transform().SetParent(&exit->transform(), false);
            arrow->transform().SetLocalPosition({});
            arrow->transform().SetLocalEulerAngles({0, 0, 180});
        }
    }

    const auto place = [&](engine::GameObject* gate, int gx, int gy) {
        Slot* slot = GetSlot(gx, gy);
        engine::GameObject* group = slotGroup.Get();
        if (!gate || !slot || !group) return;
        GatePlace at{};
        // Same order as GetGateDirection, so a corner gate faces the side its milk comes from.
        if (gy == 0)
            at = {{0, -arrowOffset, 0}, 180};
        else if (gy == BoardHeight() - 1)
            at = {{0, arrowOffset, 0}, 0};
        else if (gx == 0)
            at = {{-arrowOffset, 0, 0}, 90};
        else if (gx == BoardWidth() - 1)
            at = {{arrowOffset, 0, 0}, -90};
        gate->transform().SetParent(&group->transform(), true);
        gate->transform().SetPosition(slot->transform().position() + at.offset);
        gate->transform().SetEulerAngles({0, 0, at.turn});
        StartEffectMarzipathGateFillMilk(true);
    };
    place(objMarzipathGateEnter.Get(), record.gateEnterX, record.gateEnterY);
    if (hasExit) place(objMarzipathGateExit.Get(), record.gateExitX, record.gateExitY);
}

void BoardManager::StartEffectMarzipathGateFillMilk(bool isEnterGate) {
    // The arrow goes once the road has reached the exit: FillingMilk passes false when the exit
    // cell first turns full.
    if (!isEnterGate) DestroyObject(objMarzipathGateExitArrow);
    engine::GameObject* gate = (isEnterGate ? objMarzipathGateEnter : objMarzipathGateExit).Get();
    ContentAssistant* content = ContentAssistant::main.Get();
    if (!gate || !content) return;
    engine::GameObject* milk = content->GetItem("Eff_MZmode_fillmilk");
    if (!milk) return;
    milk->transform().SetParent(&gate->transform(), false);
    milk->transform().SetLocalPosition({});
    milk->transform().SetLocalScale({1, 1, 1});
    milk->transform().SetLocalEulerAngles({0, 0, isEnterGate ? 0.0f : 180.0f});
}

}  // namespace game
