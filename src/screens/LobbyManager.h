#pragma once
// The lobby's manager. This holds what level play sets when it returns to
// the lobby; the map, its buttons and its flows come with the lobby.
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
