#pragma once
// The services' side of what the floors below them report or ask: the
// start-up steps and the banner choice of Context, and the player-progress
// events (analytics user properties, business events, the coin counter's
// hold). Installed once at boot; a second call changes nothing.

namespace game {

class ServiceHooks {
public:
    static void Install();
};

}  // namespace game
