#pragma once
// The lobby's manager: keeps the first installed version, starts the
// current level from the lobby's play button, and holds what level play
// sets when it returns to the lobby.
#include "engine/Routine.h"
#include "foundation/Singletons.h"

namespace game {

class LobbyManager : public MonoSingleton<LobbyManager> {
public:
    static constexpr const char* kFirstInstalledVersionKey = "FirstInstalledVersion";

    // True when the player comes back from a level that was not won.
    static inline bool afterFailed = false;
    bool isFirstLoad = true;
    bool isInit = false;

    // The play button: the current level at once, with no start window.
    void OnPressStartLevel();
    // The start-up data step calls this once the lobby is loaded.
    void OnEventRecvLevelData() {}
    engine::Routine processStageClearEffect();

protected:
    void OnStart() override;
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }

private:
    static engine::Routine MarkReady(engine::Ref<LobbyManager> self);
};

}  // namespace game
