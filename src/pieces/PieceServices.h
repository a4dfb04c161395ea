#pragma once
// What the pieces reach of the level controller, the board and the screens,
// in one place: the published instances and the seams for the services that
// other parts of the game are still building.
#include <string>
#include <string_view>

#include "board/AnimationAssistant.h"
#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/Side.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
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

// The swap animation joins the board animator with the board input; until
// it is there, no swap runs and a request is logged once.
template <class Animator = AnimationAssistant>
bool IsSwapping() {
    Animator* animator = Animator::main.Get();
    if constexpr (requires(Animator& a) { bool(a.Swaping()); })
        return animator && animator->Swaping();
    else if constexpr (requires(Animator& a) { bool(a.Swaping); })
        return animator && animator->Swaping;
    else
        return false;
}

template <class Animator = AnimationAssistant>
void RequestSwap(Chip* a, Chip* b, Side side) {
    Animator* animator = Animator::main.Get();
    if constexpr (requires(Animator& x) { x.SwapTwoItem(a, b, side); }) {
        if (animator) animator->SwapTwoItem(a, b, side);
    } else {
        static bool logged = false;
        if (!logged) engine::Log::Warning("FennickGame Chip Swap: the board animator has no swap yet");
        logged = true;
    }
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
