#pragma once
// A generic button of the booster screens: a click sends the message named
// by `value` to its own object, or shows the panel page of that name.
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

enum class BoosterButtonType { Page = 0, Message = 1 };

class BoosterButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    BoosterButtonType type = BoosterButtonType::Page;
    std::string value;
    // The last page a page button asked for: the panel has no pages yet.
    static inline std::string pageShown;

    void OnClick();

protected:
    void OnCreate() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
