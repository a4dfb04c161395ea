#pragma once
// The in-level panel as drawn on screen: level, moves left, score with its
// stars, the goal icons with the counts still to collect, a quit button
// that opens the quit window, and the booster bar with its count badges. It reads the level controller every frame and
// rewrites only the texts that changed.
#include <array>
#include <string>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Object.h"
#include "level/MapData.h"


namespace game {

class GamePanelView : public engine::Component {
public:
    const engine::Text* movesText() const { return moves_.Get(); }
    const engine::Text* scoreText() const { return score_.Get(); }
    const engine::Text* goalText(size_t i) const { return i < goalCounts_.size() ? goalCounts_[i].Get() : nullptr; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void BuildGoals();
    static bool IsGoal(const MapDataCollectBlock& goal);
    void AimGoalFlights();
    static void SetText(engine::Text* text, const std::string& value);

    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::Image> bar_;
    engine::Ref<engine::Text> level_;
    engine::Ref<engine::Text> moves_;
    engine::Ref<engine::Text> score_;
    std::array<engine::Ref<engine::Image>, MapData::MaxCollect> goalIcons_;
    std::array<engine::Ref<engine::Text>, MapData::MaxCollect> goalCounts_;
    const MapData* goalsOf_ = nullptr;
    bool aimed_ = false;
};

}  // namespace game
