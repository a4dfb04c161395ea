#pragma once
// The coin counter: its text shows the player's balance, except while a
// coin reward waits for its coins to land (UIManager::holdOnUpdateCoin).
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace game {

class UpdateCoin : public engine::Component {
public:
    engine::Ref<engine::Text> text;

protected:
    void OnStart() override;
    void OnUpdate() override {}
    void OnLateUpdate() override;
};

}  // namespace game
