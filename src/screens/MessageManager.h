#pragma once
// The texts of the reminder notifications; each scheduled reminder takes
// one of them at random.
#include <array>
#include <string_view>

#include "engine/Component.h"

namespace game {

class MessageManager : public engine::Component {
public:
    static constexpr std::array<std::string_view, 2> message = {
        "\U0001F36D \U0001F36D Relax your self with Candy today \U0001F36D \U0001F36D",
        "\U0001F44C \U0001F44C \U0001F44C Good time to receive Free SPIN!",
    };

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
