#pragma once
// The start-up step that moves from the first-load scene to the lobby.
#include "foundation/Singletons.h"

namespace game {

class GameDataLoadManager : public MonoSingleton<GameDataLoadManager> {
public:
    static constexpr const char* kLastLoginTimeKey = "LastLoginTime";  // local-clock Unix seconds

    int LobbyLoadedLevelBallCount = 0;  // level markers the lobby has built
    bool waitOpenPopupNewLevel = false;
    bool allTableReload = false;

    // Daily player event on a new day, login time, play-period start, then the lobby.
    void MoveToLobbyScene();
    // The tables load with player progress; nothing to start here.
    void StartLoadData() {}

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
