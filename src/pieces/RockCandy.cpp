/*
 * Keeps the layer count of a rock candy tile and animates its changes. SetLevel is the way in: it
 * clamps and stores the level, reports the change to BoardChanges, then runs one effect, Lower or
 * Raise. Crush takes one layer through it and counts the goal when the last is gone.
 */
#include "pieces/RockCandy.h"

#include <algorithm>

#include "board/BoardChanges.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "play/GameMain.h"

namespace game {

void RockCandy::OnCreate() {
    if (!tileRenderer) tileRenderer = GetComponent<engine::SpriteRenderer>();
    if (!effectRenderer)
        for (engine::Transform* child : transform().children())
            if (child->gameObject().name() == kEffectChild)
                effectRenderer = child->gameObject().GetComponent<engine::SpriteRenderer>();
}

// With two sprites, 5 becomes 2 and -1 becomes 0. Without sprites there is no upper limit.
int RockCandy::Clamp(int value) const {
    const int most = sprites.empty() ? value : static_cast<int>(sprites.size());
    return std::max(0, std::min(value, most));
}

void RockCandy::ShowLevelSprite(engine::SpriteRenderer* renderer, int level) const {
    if (renderer && level >= 1 && level <= static_cast<int>(sprites.size()))
        renderer->sprite = sprites[static_cast<size_t>(level - 1)];
}

void RockCandy::ShowAtRest() {
    ShowLevelSprite(tileRenderer, level_);
    if (tileRenderer) tileRenderer->SetEnabled(level_ != 0);
}

void RockCandy::SetLevel(int value) {
    const int old = level_;
    const int next = Clamp(value);
    if (old == next) {
        ShowAtRest();
        return;
    }
    // The level is stored before the effect starts, since Lower and Raise read it to choose their
    // sprites.
    level_ = next;
    BoardChanges::NoteMilk();
    if (effect_.IsRunning()) StopRoutine(effect_);
    effect_ = StartRoutine(old > next ? Lower(old) : Raise());
}

// Going from 3 to 2, the overlay shrinks with sprites[2] while the tile shows sprites[1]. A drop
// to 0, or a tile without an overlay, shrinks the whole tile instead.
engine::Routine RockCandy::Lower(int oldLevel) {
    if (oldLevel >= 2 && level_ >= 1 && effectRenderer) {
        // The lost level shrinks away over the tile, which already shows the new one.
        effectRenderer->sprite = sprites.size() >= static_cast<size_t>(oldLevel)
                                     ? sprites[static_cast<size_t>(oldLevel - 1)]
                                     : std::string();
        effectRenderer->SetEnabled(true);
        engine::Transform& overlay = effectRenderer->transform();
        overlay.SetLocalScale({1, 1, 1});
        engine::tween::Scale(overlay, 0.f, effSpeed);
        ShowLevelSprite(tileRenderer, level_);
        co_await engine::WaitSeconds(effSpeed);
        engine::tween::KillTweensOf(&overlay);
        overlay.SetLocalScale({1, 1, 1});
        effectRenderer->sprite.clear();
        co_return;
    }
    engine::tween::Scale(transform(), 0.f, effSpeed);
    co_await engine::WaitSeconds(effSpeed);
    // The tween is ended before the scale is restored, so it cannot write over it. At level 0
    // ShowAtRest then hides the full-size tile.
    engine::tween::KillTweensOf(&transform());
    transform().SetLocalScale({1, 1, 1});
    ShowAtRest();
}

engine::Routine RockCandy::Raise() {
    ShowLevelSprite(tileRenderer, level_);
    if (tileRenderer) tileRenderer->SetEnabled(level_ != 0);
    transform().SetLocalScale({0, 0, 0});
    engine::tween::Scale(transform(), 1.f, effSpeed);
    co_await engine::WaitSeconds(effSpeed);
}

// True only for the hit that removes the last layer: from level 2 the first call gives false, the
// second true. The level changes at once, so the goal is counted without waiting for the
// animation.
bool RockCandy::Crush() {
    if (level_ <= 0) return false;
    SetLevel(level_ - 1);
    if (level_ > 0) return false;
    if (GameMain* gm = GameMain::main.Get()) gm->DecreaseCollect(CollectBlockType::RockCandy, true);
    return true;
}

}  // namespace game
