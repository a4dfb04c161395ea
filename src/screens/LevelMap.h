#pragma once
// The lobby's level map: one marker per shipped level on a vertical scroll
// (level 1 at the bottom), dragged or wheeled like any scroll list. A marker
// is an object named by its level number with the children "TextLevel",
// "Current" and "Disabled"; a reached level also shows its stars.
//
// The lobby talks to the map through four things only: the level-selected
// and level-reached events (each carries the level number), the current
// level and marking a level complete with its stars. A marker press raises
// selected; the map has no walk to a marker, so reached follows at once.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/UIInput.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace engine

namespace game {

// A marker's or episode's name as a level number: decimal digits only (a
// leading '+' or '-' is taken), nothing left over, within int. Never throws.
std::optional<int> ParseLevelName(std::string_view name);

// How a marker shows against the current level.
enum class LevelMarkerState { Cleared, Current, Locked };
LevelMarkerState MarkerStateFor(int level, int currentLevel);

// Dresses a marker for a level: its name, its "TextLevel", and which of
// "Current" and "Disabled" shows. A missing child is skipped.
void DressLevelMarker(engine::GameObject& marker, int level, int currentLevel);

class LevelMap : public engine::Component {
public:
    static constexpr float kMarkerSize = 120;
    static constexpr float kMarkerPitch = 170;  // content units from one marker to the next

    engine::UiEvent<int> levelSelected;
    engine::UiEvent<int> levelReached;

    int CurrentLevel() const { return currentLevel_; }
    void SetCurrentLevel(int level);
    // stars is kept within 0..3.
    void MarkComplete(int level, int stars);
    bool IsComplete(int level) const { return stars_.count(level) != 0; }
    // 0 for a level not marked complete.
    int StarsOf(int level) const;
    int LevelCount() const { return levelCount_; }

    // A marker was pressed: selected, then reached (there is no walk).
    void PressMarker(int level);

    // The marker of a level, or null.
    engine::GameObject* Marker(int level) const;
    engine::ScrollRect* Scroll() const;
    // Scrolls so that a level's marker sits in the middle of the view.
    void ScrollTo(int level);

    // A scroll view under parent with one marker per level, 1..levelCount.
    static LevelMap* Build(engine::Transform& parent, engine::Vector2 anchor, engine::Vector2 position,
                           engine::Vector2 size, int levelCount);

private:
    void Redress(int level);
    // A marker's centre above the content's bottom edge.
    static float MarkerY(int level);

    int currentLevel_ = 1;
    int levelCount_ = 0;
    float viewHeight_ = 0;
    std::map<int, int> stars_;
    engine::Ref<engine::ScrollRect> scroll_;
    engine::Ref<engine::RectTransform> content_;
    std::map<int, engine::Ref<engine::GameObject>> markers_;
};

// The component on a marker's button: a press reads the level from the
// marker's name and, for a reached level, asks the lobby to start it.
class UILevelBallButtonEvent : public engine::Component {
public:
    engine::Ref<LevelMap> map;  // told of the press when set
    void OnPressLevelBallButton();

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
