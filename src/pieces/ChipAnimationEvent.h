#pragma once
// Lets a template's animations cross-fade its clips by name.
#include <string_view>

#include "engine/AnimationClips.h"
#include "engine/Component.h"

namespace game {

class ChipAnimationEvent : public engine::Component {
public:
    // Cross-fades to the clip over 0.2 s; nothing without a clip player.
    void PlayAnimation(std::string_view name);

protected:
    bool WantsUpdate() const override { return false; }

private:
    // Of this same object, taken on first use.
    engine::ClipPlayer* aniComponent = nullptr;
};

}  // namespace game
