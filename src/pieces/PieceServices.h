#pragma once
// What the pieces reach of the level controller, the board and the screens,
// in one place: the published instances, the board animator's swap, the
// popup stack and the panel's goal icons.
#include <string>
#include <string_view>

#include "board/AnimationAssistant.h"
#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "foundation/Side.h"
#include "level/CollectBlockType.h"
#include "level/MapBoardData.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"
#include "screens/PopupManager.h"

namespace game {

class Chip;

namespace pieces {

inline GameMain* Controller() { return GameMain::main.Get(); }
inline BoardManager* Board() { return BoardManager::main.Get(); }
// The board record being played, or null.
inline MapBoardData* BoardData() {
    BoardManager* board = Board();
    return board ? board->boardData.get() : nullptr;
}

// Inside the board's width and height (whether or not a cell is there).
inline bool OnBoard(int x, int y) {
    MapBoardData* data = BoardData();
    return data && x >= 0 && y >= 0 && x < data->width && y < data->height;
}

// The board's slot group, or null without a board.
inline engine::Transform* SlotGroupTransform() {
    BoardManager* board = Board();
    engine::GameObject* group = board ? board->slotGroup.Get() : nullptr;
    return group ? &group->transform() : nullptr;
}

// A new copy of a template of the board's registry.
inline engine::GameObject* MakeContentItem(std::string_view key) {
    ContentAssistant* registry = ContentAssistant::main.Get();
    return registry ? registry->GetItem(key) : nullptr;
}

// A swap is animating on the board.
inline bool IsSwapping() {
    AnimationAssistant* animator = AnimationAssistant::main.Get();
    return animator && animator->Swaping();
}

// The board animator swaps the two pieces; without a board animator nothing happens.
inline void RequestSwap(Chip* a, Chip* b, Side side) {
    if (AnimationAssistant* animator = AnimationAssistant::main.Get()) animator->SwapTwoItem(a, b, side);
}

// Some window is open on the popup stack.
inline bool IsPopupOpen() { return PopupManager::HasInstance() && PopupManager::Instance()->IsOpen(); }

// Where the panel's icon of a goal kind stands in the effect camera's world;
// the zero point outside the game scene.
inline engine::Vector3 GoalIconPosition(CollectBlockType kind) {
    const CPanelGameUI* panel = CPanelGameUI::Instance();
    return panel ? panel->GetCollectObjectGameCameraPosition(kind) : engine::Vector3{};
}

}  // namespace pieces
}  // namespace game
