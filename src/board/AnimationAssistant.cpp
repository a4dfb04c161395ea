#include "board/AnimationAssistant.h"

#include <algorithm>

#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TrailRenderer.h"
#include "engine/Transform.h"
#include "pieces/BombMixEffect.h"
#include "pieces/Chip.h"
#include "pieces/Lightning.h"

namespace game {
namespace {

constexpr float kScaleSpeed = 10;  // scale units per second of the shrink and the grow
constexpr int kBoltBends = 5;

void ApplyScale(Chip* chip, float scale) {
    if (chip) chip->transform().SetLocalScale({scale, scale, scale});
}

}  // namespace

void AnimationAssistant::OnCreate() { main = this; }

void AnimationAssistant::OnStart() { BombMixEffect::Initialize(); }

void AnimationAssistant::OnDestroy() {
    if (main == this) main.Reset();
}

void AnimationAssistant::TeleportChip(Chip* chip, Slot* target) {
    if (chip && target) StartRoutine(TeleportChipRoutine(chip, target));
}

engine::Routine AnimationAssistant::TeleportChipRoutine(engine::Ref<Chip> chip, engine::Ref<Slot> target) {
    if (!chip || !chip->parentSlot) co_return;
    engine::Ref<engine::TrailRenderer> trail = chip->gameObject().GetComponentInChildren<engine::TrailRenderer>(true);
    const float trailTime = trail ? trail->time : 0;
    if (trail) trail->time = 0;

    const float defaultScale = chip->transform().localScale().x;
    for (float scale = defaultScale; scale > 0 && chip;) {
        scale = std::max(0.0f, scale - kScaleSpeed * engine::Time::DeltaTime());
        ApplyScale(chip.Get(), scale);
        co_await engine::NextFrame();
    }

    // The checks are made afresh: during the shrink the piece still belonged
    // to its source cell, and anything may have changed since.
    if (chip && chip->parentSlot && target && !target->GetChip()) {
        SlotForChip* from = chip->parentSlot.Get();
        engine::Color tint = chip->id >= 0 && chip->id < 6 ? Chip::colors[chip->id] : engine::Color::White();
        engine::Ref<Lightning> bolt =
            Lightning::CreateLightning(kBoltBends, &from->transform(), &target->transform(), tint);
        target->SetChip(chip.Get());
        if (SlotForChip* to = chip->parentSlot.Get()) chip->transform().SetPosition(to->transform().position());
        co_await engine::NextFrame();
        // Releasing the end lets the bolt fade out by itself.
        if (bolt) bolt->end.Reset();
    }

    co_await engine::NextFrame();
    if (trail) trail->time = trailTime;
    if (!chip) co_return;
    for (float scale = 0.2f; scale < defaultScale && chip;) {
        scale += kScaleSpeed * engine::Time::DeltaTime();
        ApplyScale(chip.Get(), scale);
        co_await engine::NextFrame();
    }
    ApplyScale(chip.Get(), defaultScale);
}

}  // namespace game
