/*
 * Draws a jagged line between two transforms and keeps it attached to them as they move.
 * CreateLightning fills in the ends, bend count and colour, OnStart sizes the line from them, and
 * OnUpdate follows the ends and rolls new bends at a fixed rate. Remove, called from outside or by
 * OnUpdate when an end is lost, starts one fade that ends by destroying the object.
 */
#include "pieces/Lightning.h"

#include "engine/AnimationClips.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "pieces/PieceServices.h"

namespace game {

Lightning* Lightning::CreateLightning(int bend, engine::Transform* start, engine::Transform* end, engine::Color color) {
    engine::GameObject* obj = pieces::MakeContentItem(kTemplateName);
    if (!obj) return nullptr;
    auto* bolt = obj->GetComponent<Lightning>();
    if (!bolt) {
        obj->world().Destroy(obj);
        return nullptr;
    }
    if (engine::Transform* group = pieces::SlotGroupTransform()) {
        obj->transform().SetParent(group, false);
        engine::Vector3 local = obj->transform().localPosition();
        obj->transform().SetLocalPosition({local.x, local.y, local.z - 1});
    }
    // Must be set before the start step: OnStart sizes bendPoint from it once, and a later change
    // adds no bends.
    bolt->bend = bend;
    bolt->start = start;
    bolt->end = end;
    bolt->color = color;
    return bolt;
}

void Lightning::Remove() { StartRoutine(FadeOut()); }

void Lightning::OnStart() {
    line = GetComponent<engine::LineRenderer>();
    // A negative count is taken as zero, which leaves a straight line of two points.
    bendPoint.assign(static_cast<size_t>(std::max(bend, 0)), engine::Vector3{});
    if (!line) return;
    line->startColor = line->endColor = color;
    line->SetPositionCount(std::max(bend, 0) + 2);
    line->sortingLayerName = sortingLayer;
    line->sortingOrder = sortingOrder;
}

void Lightning::OnUpdate() {
    engine::Transform* from = start.Get();
    engine::Transform* to = end.Get();
    if (!from || !to || !from->gameObject().activeInHierarchy() || !to->gameObject().activeInHierarchy()) {
        // Runs again on each update while an end is missing; FadeOut ignores the repeats.
        Remove();
        return;
    }
    // During a fade the ends stay at their last positions, though the bends may still jump.
    if (!destroing) {
        a = from->position();
        b = to->position();
    }
    distance = (a - b).Magnitude();
    float now = engine::Time::Now();
    // At frequency 20 the bends change once more than 0.05 seconds have passed. The start value of
    // lastTime lets the first update roll them.
    if (now > lastTime + 1 / frequency) {
        lastTime = now;
        engine::Random& random = engine::Random::Global();
        // Each offset is at most a tenth of the length: for a distance of 5, up to 0.5 either way
        // in x and y.
        for (engine::Vector3& p : bendPoint)
            p = {distance * (2 * random.Value() - 1) * 0.1f, distance * (2 * random.Value() - 1) * 0.1f, 0};
    }
    UpdateVertices();
}

void Lightning::UpdateVertices() {
    if (!line) return;
    int n = static_cast<int>(bendPoint.size());
    line->SetPositionCount(n + 2);
    line->SetPosition(0, a);
    for (int i = 1; i <= n; ++i) {
        // Spaces the bends evenly between the ends: two bends sit at 1/3 and 2/3.
        float t = static_cast<float>(i) / static_cast<float>(n + 1);
        line->SetPosition(i, engine::Vector3::Lerp(a, b, t) + bendPoint[static_cast<size_t>(i - 1)]);
    }
    line->SetPosition(n + 1, b);
}

engine::Routine Lightning::FadeOut() {
    if (destroing) co_return;
    destroing = true;
    // The clip player is asked for again after every frame: it may be gone by then.
    const engine::Ref<engine::ClipPlayer> clips(GetComponent<engine::ClipPlayer>());
    auto playing = [&clips] { return clips && clips->IsPlaying(); };
    // A clip already running is played out before the fade. Without a player, or if the fade clip
    // does not start, the object is destroyed without a fade.
    if (clips) {
        while (playing()) co_await engine::NextFrame();
        if (clips && clips->Play(kFadeOutClip))
            while (playing()) co_await engine::NextFrame();
    }
    world().Destroy(&gameObject());
}

}  // namespace game
