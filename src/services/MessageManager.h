#pragma once
// The texts of the reminder notifications.
#include <array>
#include <string_view>

namespace game {

class MessageManager {
public:
    static constexpr std::array<std::string_view, 2> message = {
        "\U0001F36D \U0001F36D Relax your self with Candy today \U0001F36D \U0001F36D",
        "\U0001F44C \U0001F44C \U0001F44C Good time to receive Free SPIN!",
    };
};

}  // namespace game
