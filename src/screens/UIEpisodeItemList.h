#pragma once
// An expandable episode of 20 levels (episode n: levels 20n-19 to 20n). A
// press on an unlocked item opens it, making one level ball per level, and
// a second press closes it again, the balls gone.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

enum class EpisodeItemTweenState { Opening = 0, Closing = 1, Open = 2, Close = 3 };

class UIEpisodeItemList : public engine::Component {
public:
    static constexpr int kLevelsPerEpisode = 20;
    static constexpr float kOpenHeight = 670;
    static constexpr float kOpenSeconds = 0.5f;
    static constexpr float kArrowSeconds = 0.4f;

    int EpisodeNo = 0;
    engine::Ref<engine::RectTransform> RectPanel;
    engine::Ref<engine::Text> TextEpisodeNo;
    engine::Ref<engine::Text> TextLevelRange;
    engine::Ref<engine::Image> ImageEpisodeState;
    engine::Ref<engine::Transform> levelBallParent;
    std::string levelBallTemplate;  // a registered template with "TextLevel", "Current", "Disabled"
    std::string SpriteStateLock = "EpisodeLock";
    std::string SpriteStateNormal = "EpisodeOpen";
    std::string SpriteLevelBallCleared = "LevelBallCleared";
    EpisodeItemTweenState tweenState = EpisodeItemTweenState::Close;
    std::vector<engine::Ref<engine::GameObject>> listObjLevelBalls;
    engine::Vector2 baseSizeDelta{};

    static int FirstLevel(int episode) { return kLevelsPerEpisode * episode - (kLevelsPerEpisode - 1); }
    static int LastLevel(int episode) { return kLevelsPerEpisode * episode; }
    bool IsLocked() const;

    void SetData(int episodeNo);
    void OnPressButton(bool doNotTween);

protected:
    void OnStart() override;
    bool WantsUpdate() const override { return false; }

private:
    static engine::Routine Resize(engine::Ref<UIEpisodeItemList> self, engine::Vector2 from, engine::Vector2 to,
                                  float fromAngle, float toAngle, EpisodeItemTweenState end);
    void SetPanelSize(engine::Vector2 size);
    void SetArrow(float degrees);
    void MakeBalls();
    void DropBalls();
};

}  // namespace game
