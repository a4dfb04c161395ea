#pragma once
// Kinds of window that level play opens.
#include <cstdint>

namespace game {

enum class PopupType : int32_t {
    None = -1,
    PopupGameStart = 3,  // the level-result window in its cleared mode
    PopupGameQuit = 5,
    PopupGameOver = 7,
    PopupCommonYesNo = 10,
    PopupShopCoin = 11,
    PopupInGameItemStore = 12,
    PopupConnectionLost = 16,
    PopupGameMessageStart = 20,
    PopupLiteTutorial = 30,
    PopupGameOverCollectInfo = 42,
    PopupCoinDoubleShop = 73,
    PopupBoosterPackCandyPack = 89,
    PopupBoosterPackHammer = 90,
    PopupBoosterPackHBomb = 91,
    PopupBoosterPackVBomb = 92,
};

}  // namespace game
