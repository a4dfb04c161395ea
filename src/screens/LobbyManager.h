#pragma once
// The lobby's manager: what level play sets when it returns to the lobby.
// The game has no lobby screen, so nothing else reads or shows it.
#include "foundation/Singletons.h"

namespace game {

class LobbyManager : public MonoSingleton<LobbyManager> {
public:
    // True when the player comes back from a level that was not won.
    static inline bool afterFailed = false;
    bool isFirstLoad = true;
    bool isInit = false;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
