/*
 * Once per frame this offers the piece resting on the cell to the animator, which takes it to the
 * target cell that Initialize found from targetID at start.
 */
#include "board/SlotTeleport.h"

#include "board/AnimationAssistant.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "pieces/Chip.h"
#include "play/GameMain.h"

namespace game {

std::pair<int, int> SlotTeleport::ConvertIDtoPosition(int teleportID) {
    // Floor division: an id below 1 from a damaged board gives a negative
    // row, which no cell has.
    int index = teleportID - 1;
    // Rounds down where plain division would round toward zero: id 0 gives index -1, y = -(12 /
    // 12) = -1 and x = -1 + 12 = 11, so x stays within 0 to 11.
    int y = index >= 0 ? index / 12 : -((-index + 11) / 12);
    return {index - 12 * y, y};
}

void SlotTeleport::OnStart() {
    slot = GetComponent<Slot>();
    Initialize();
}

void SlotTeleport::Initialize() {
    BoardManager* board = BoardManager::main.Get();
    auto [tx, ty] = ConvertIDtoPosition(targetID);
    target = board ? board->GetSlot(tx, ty) : nullptr;
    if (Slot* t = target.Get()) t->teleportTarget = true;
}

void SlotTeleport::OnUpdate() {
    Slot* to = target.Get();
    Slot* from = slot.Get();
    GameMain* gm = GameMain::main.Get();
    AnimationAssistant* animator = AnimationAssistant::main.Get();
    if (!to || !from || !gm || !animator || !gm->CanIGravity()) return;
    Chip* piece = from->GetChip();
    if (!piece || !piece->canMove || to->GetChip() || from->GetBlock()) return;
    // The exact match holds the teleport back while a piece is still moving onto the cell.
    if (piece->transform().position() != from->transform().position()) return;
    const float now = engine::Time::Now();
    if (now < lastTime + delay) return;
    lastTime = now;
    animator->TeleportChip(piece, to);
}

}  // namespace game
