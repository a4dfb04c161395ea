#pragma once
// What the horizontal and the vertical line bomb share: a sweep along their
// row (or column) from the bomb outward both ways, one step every 0.04 s.
#include "pieces/Chip.h"

namespace game {

class ColorLineBomb : public Chip {
public:
    static constexpr float kSweepStep = 0.04f;

    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
    void ShowCreateEffect() override;
    // The line bombs' tap is the plain piece tap.
    void OnClick() override { Chip::OnClick(); }
    engine::Routine DestroyChipFunction() override;

    bool IsHorizontal() const { return horizontal_; }

protected:
    explicit ColorLineBomb(bool horizontal) : horizontal_(horizontal) {}
    void OnCreate() override;

private:
    engine::Routine CreateEffectRoutine(engine::Ref<engine::GameObject> make);
    bool horizontal_;
};

}  // namespace game
