/*
 * Builds a scrolling column of level markers and keeps their look in step with the current level
 * and the stars earned. Build creates the markers and stores them by level; later changes update
 * that state first and then redress the markers concerned. A marker's object name is its level
 * number: a press parses the name and goes to the map's events, or to the lobby when the marker
 * has no map.
 */
#include "screens/LevelMap.h"

#include <algorithm>
#include <charconv>

#include "data/PlayerDataManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "screens/SceneLobby.h"
#include "screens/UiBuild.h"

namespace game {
namespace {

const engine::Color kCleared{0.95f, 0.55f, 0.75f, 1};
const engine::Color kStarOn{1.0f, 0.84f, 0.2f, 1};
const engine::Color kStarOff{0.3f, 0.25f, 0.35f, 1};

void Show(engine::GameObject& marker, std::string_view child, bool on) {
    if (engine::Transform* t = marker.transform().Find(child)) t->gameObject().SetActive(on);
}

}  // namespace

// Reads a whole name as a number, with an optional sign. from_chars takes a minus but no plus, so
// the plus is removed by hand.
std::optional<int> ParseLevelName(std::string_view name) {
    if (!name.empty() && name.front() == '+') {
        name.remove_prefix(1);
        // Without this, "+-5" would be read as -5.
        if (!name.empty() && name.front() == '-') return std::nullopt;
    }
    int value = 0;
    const char* end = name.data() + name.size();
    auto [at, error] = std::from_chars(name.data(), end, value);
    // The whole name must be used up: "12a" stops at the letter and is refused, as is a number too
    // large for int.
    if (name.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

LevelMarkerState MarkerStateFor(int level, int currentLevel) {
    if (level < currentLevel) return LevelMarkerState::Cleared;
    return level == currentLevel ? LevelMarkerState::Current : LevelMarkerState::Locked;
}

void DressLevelMarker(engine::GameObject& marker, int level, int currentLevel) {
    // The press handler parses this name, so it must stay the bare number.
    marker.SetName(std::to_string(level));
    if (engine::Transform* t = marker.transform().Find("TextLevel"))
        if (auto* text = t->gameObject().GetComponent<engine::Text>()) text->text = std::to_string(level);
    const LevelMarkerState state = MarkerStateFor(level, currentLevel);
    Show(marker, "Current", state == LevelMarkerState::Current);
    Show(marker, "Disabled", state == LevelMarkerState::Locked);
}

void LevelMap::SetCurrentLevel(int level) {
    const int before = currentLevel_;
    // Stored before the loop because Redress reads it. Going from 5 to 7 redresses 5, 6 and 7; the
    // other markers keep their state.
    currentLevel_ = level;
    for (auto& [n, marker] : markers_)
        if (MarkerStateFor(n, before) != MarkerStateFor(n, level)) Redress(n);
}

void LevelMap::MarkComplete(int level, int stars) {
    // Replaces any earlier count for the level, and is kept even if the level has no marker.
    stars_[level] = std::clamp(stars, 0, 3);
    Redress(level);
}

int LevelMap::StarsOf(int level) const {
    auto it = stars_.find(level);
    return it == stars_.end() ? 0 : it->second;
}

void LevelMap::PressMarker(int level) {
    levelSelected.Invoke(level);
    levelReached.Invoke(level);
}

engine::GameObject* LevelMap::Marker(int level) const {
    auto it = markers_.find(level);
    return it == markers_.end() ? nullptr : it->second.Get();
}

engine::ScrollRect* LevelMap::Scroll() const { return scroll_.Get(); }

void LevelMap::Redress(int level) {
    engine::GameObject* marker = Marker(level);
    if (!marker) return;
    DressLevelMarker(*marker, level, currentLevel_);
    // A completed level counts as reached even beyond the current one, but the current marker
    // itself shows no stars.
    const bool reached = level < currentLevel_ || IsComplete(level);
    Show(*marker, "Stars", reached && level != currentLevel_);
    for (int s = 1; s <= 3; ++s)
        if (engine::Transform* t = marker->transform().Find("Stars/Star" + std::to_string(s)))
            if (auto* image = t->gameObject().GetComponent<engine::Image>())
                image->color = s <= StarsOf(level) ? kStarOn : kStarOff;
}

// Centre height above the content's bottom: level 1 sits at 0.75 pitch, level 2 at 1.75.
float LevelMap::MarkerY(int level) { return kMarkerPitch * (static_cast<float>(level) - 0.5f) + kMarkerPitch * 0.25f; }

void LevelMap::ScrollTo(int level) {
    engine::ScrollRect* scroll = scroll_.Get();
    engine::RectTransform* content = content_.Get();
    if (!scroll || !content || levelCount_ < 1) return;
    const float range = content->sizeDelta.y - viewHeight_;
    // Content no taller than the view has nowhere to scroll, and a zero range would be divided by
    // below.
    if (range <= 0) return;
    // Normalized 0 shows the content's bottom, where level 1 is.
    const float bottom = MarkerY(std::clamp(level, 1, levelCount_)) - viewHeight_ / 2;
    // Ends any running scroll so it cannot carry the view off the new position. With a view of
    // 1000 and content of 3000, a marker at 1500 gives 1000 / 2000 = 0.5, which centres it; near
    // the ends the clamp wins.
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(std::clamp(bottom / range, 0.f, 1.f));
}

LevelMap* LevelMap::Build(engine::Transform& parent, engine::Vector2 anchor, engine::Vector2 position,
                          engine::Vector2 size, int levelCount) {
    engine::Image* view = ui::MakePanel(parent, "LevelMap", anchor, position, size, engine::Color{0.1f, 0.08f, 0.2f, 1});
    view->gameObject().AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = engine::MovementType::Clamped;
    auto* map = view->gameObject().AddComponent<LevelMap>();
    map->scroll_ = scroll;
    // A negative count becomes 0, giving a map without markers.
    map->levelCount_ = std::max(0, levelCount);
    map->viewHeight_ = size.y;

    engine::World& world = parent.gameObject().world();
    engine::GameObject* contentObj = world.CreateObject("LevelMapContent", &view->transform());
    auto* content = contentObj->AddComponent<engine::RectTransform>();
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    const float height = kMarkerPitch * static_cast<float>(map->levelCount_) + kMarkerPitch;
    // Both vertical anchors sit at the top, so sizeDelta.y is the full height, which ScrollTo
    // relies on; x of 0 means the full view width.
    content->sizeDelta = {0, height};
    scroll->content = content;
    map->content_ = content;

    engine::Ref<LevelMap> self(map);
    // The sideways place repeats every four levels: left, centre, right, centre.
    for (int level = 1; level <= map->levelCount_; ++level) {
        // A gentle zigzag up the map, level 1 at the bottom.
        const float x = (level % 4 == 1 ? -1.f : level % 4 == 3 ? 1.f : 0.f) * size.x * 0.22f;
        const float y = MarkerY(level);
        engine::Image* face = ui::MakePanel(contentObj->transform(), std::to_string(level), {0.5f, 0}, {x, y},
                                            {kMarkerSize, kMarkerSize}, kCleared);
        engine::GameObject& marker = face->gameObject();
        // The press component is looked up at click time, so it can be added after this listener.
        marker.AddComponent<engine::Button>()->onClick.AddListener([m = engine::Ref<engine::GameObject>(&marker)] {
            if (engine::GameObject* obj = m.Get())
                if (auto* press = obj->GetComponent<UILevelBallButtonEvent>()) press->OnPressLevelBallButton();
        });
        marker.AddComponent<UILevelBallButtonEvent>()->map = self;
        ui::MakeText(marker.transform(), "TextLevel", "", 48, engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 6},
                     {kMarkerSize, 60});
        engine::Image* stars = ui::MakePanel(marker.transform(), "Stars", {0.5f, 0}, {0, 18}, {96, 24},
                                             engine::Color{0, 0, 0, 0});
        // The decorations take no raycasts, so a press on them reaches the marker's button.
        stars->raycastTarget = false;
        for (int s = 1; s <= 3; ++s) {
            engine::Image* star = ui::MakePanel(stars->transform(), "Star" + std::to_string(s), {0.5f, 0.5f},
                                                {static_cast<float>(s - 2) * 32, 0}, {24, 24}, kStarOff);
            star->raycastTarget = false;
        }
        engine::Image* current = ui::MakePanel(marker.transform(), "Current", {0.5f, 1}, {0, 22}, {150, 40}, kStarOn);
        current->raycastTarget = false;
        ui::MakeText(current->transform(), "TextCurrent", "Play", 30, engine::TextAnchor::MiddleCenter, {0.5f, 0.5f},
                     {0, 0}, {150, 40});
        engine::Image* disabled = ui::MakePanel(marker.transform(), "Disabled", {0.5f, 0.5f}, {0, 0},
                                                {kMarkerSize, kMarkerSize}, engine::Color{0.05f, 0.04f, 0.1f, 0.7f});
        disabled->raycastTarget = false;
        // Must come before Redress, which finds the marker through this table and fills in its
        // still empty level text.
        map->markers_[level] = engine::Ref<engine::GameObject>(&marker);
        map->Redress(level);
    }
    return map;
}

// With a map, the parsed level is passed on as it is; the range check below applies only without
// one.
void UILevelBallButtonEvent::OnPressLevelBallButton() {
    const std::optional<int> level = ParseLevelName(gameObject().name());
    if (!level) return;
    if (LevelMap* m = map.Get()) {
        m->PressMarker(*level);
        return;
    }
    // Without player data the current level counts as 1, so only level 1 opens.
    const int current = PlayerDataManager::HasInstance() ? PlayerDataManager::Instance()->CurrentLevelNo : 1;
    if (*level < 1 || *level > current) return;
    SceneLobby::OpenStartLevel(*level);
}

}  // namespace game
