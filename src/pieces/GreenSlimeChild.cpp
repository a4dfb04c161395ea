#include "pieces/GreenSlimeChild.h"

#include "board/RefOf.h"
#include "board/SlotGravity.h"
#include "pieces/GreenSlimeParent.h"
#include "pieces/PieceServices.h"

namespace game {

void GreenSlimeChild::Initialize(GreenSlimeParent* parent) {
    parentSlime = RefOf(parent);
    HoldCell();
    if (Slot* cell = slot.Get()) {
        SlotGravity* g = cell->GetComponent<SlotGravity>();
        gravity = g;
        if (g) g->SetEnabled(false);
    }
    eventCountBorn = CurrentEventCount();
}

void GreenSlimeChild::OnDestroy() {
    if (SlotGravity* g = gravity.Get()) g->SetEnabled(true);
    gravity.Reset();
}

}  // namespace game
