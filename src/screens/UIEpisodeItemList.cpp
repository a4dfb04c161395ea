/*
 * Opens and closes one episode's panel and fills it with level balls. SetData fixes the episode
 * that the lock test and the level range work from. A press makes the balls before the panel
 * grows, while a closing panel keeps them until it has shrunk. tweenState guards this: presses
 * during a tween are dropped, and Resize sets the end state when it finishes.
 */
#include "screens/UIEpisodeItemList.h"

#include <algorithm>

#include "data/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "pieces/SoundSFX.h"
#include "screens/LevelMap.h"

namespace game {
namespace {

int CurrentLevel() { return PlayerDataManager::HasInstance() ? PlayerDataManager::Instance()->CurrentLevelNo : 1; }

}  // namespace

// Episode 3 starts at level 41, so it is locked for a player at level 40 and open from 41 on.
bool UIEpisodeItemList::IsLocked() const { return CurrentLevel() < FirstLevel(EpisodeNo); }

void UIEpisodeItemList::OnStart() {
    // The size found at start is the closed size, which every close returns to.
    if (engine::RectTransform* panel = RectPanel.Get()) baseSizeDelta = panel->sizeDelta;
}

void UIEpisodeItemList::SetData(int episodeNo) {
    EpisodeNo = episodeNo;
    if (engine::Text* t = TextEpisodeNo.Get()) t->text = "Episode." + std::to_string(episodeNo);
    if (engine::Text* t = TextLevelRange.Get())
        t->text = std::to_string(FirstLevel(episodeNo)) + "~" + std::to_string(LastLevel(episodeNo)) + " Levels";
    // IsLocked reads EpisodeNo, so the number has to be stored before the icon is chosen.
    if (engine::Image* icon = ImageEpisodeState.Get()) icon->sprite = IsLocked() ? SpriteStateLock : SpriteStateNormal;
}

void UIEpisodeItemList::SetPanelSize(engine::Vector2 size) {
    if (engine::RectTransform* panel = RectPanel.Get()) panel->sizeDelta = size;
}

void UIEpisodeItemList::SetArrow(float degrees) {
    if (engine::Image* icon = ImageEpisodeState.Get()) icon->transform().SetLocalEulerAngles({0, 0, degrees});
}

void UIEpisodeItemList::MakeBalls() {
    engine::Transform* parent = levelBallParent.Get();
    // With no parent or no registered template the item still opens, only without balls.
    if (!parent || levelBallTemplate.empty() || !engine::Templates::Has(levelBallTemplate)) return;
    const int current = CurrentLevel();
    for (int level = FirstLevel(EpisodeNo); level <= LastLevel(EpisodeNo); ++level) {
        engine::GameObject* ball = world().Instantiate(levelBallTemplate, parent);
        if (!ball) continue;
        DressLevelMarker(*ball, level, current);
        // The cleared sprite goes on after DressLevelMarker, so it replaces whatever sprite the
        // marker got there.
        if (level < current)
            if (auto* image = ball->GetComponent<engine::Image>()) image->sprite = SpriteLevelBallCleared;
        listObjLevelBalls.emplace_back(ball);
    }
}

void UIEpisodeItemList::DropBalls() {
    for (auto& ball : listObjLevelBalls)
        if (engine::GameObject* obj = ball.Get()) world().Destroy(obj);
    listObjLevelBalls.clear();
}

void UIEpisodeItemList::OnPressButton(bool doNotTween) {
    if (IsLocked() || tweenState == EpisodeItemTweenState::Opening || tweenState == EpisodeItemTweenState::Closing)
        return;
    // An open item may still be turning its arrow after an open without a tween; that routine must
    // stop before a new one moves the same panel.
    StopAllRoutines();
    engine::Ref<UIEpisodeItemList> self(this);
    const engine::Vector2 open{baseSizeDelta.x, kOpenHeight};
    const engine::Vector2 now = RectPanel.Get() ? RectPanel->sizeDelta : baseSizeDelta;
    if (tweenState == EpisodeItemTweenState::Open) {
        SoundSFX::Play(SFXIndex::ButtonClick);
        tweenState = EpisodeItemTweenState::Closing;
        // The arrow turns back from 90 to 0 degrees, and the balls are dropped by Resize at its
        // end.
        StartRoutine(Resize(self, now, baseSizeDelta, 90, 0, EpisodeItemTweenState::Close));
        return;
    }
    SoundSFX::Play(SFXIndex::ButtonClick);
    MakeBalls();
    if (doNotTween) {
        tweenState = EpisodeItemTweenState::Open;
        SetPanelSize(open);
        // Both sizes are the open one, so only the arrow moves. The state is already Open, so a
        // press during the turn is accepted and closes the item.
        StartRoutine(Resize(self, open, open, 0, 90, EpisodeItemTweenState::Open));
        return;
    }
    tweenState = EpisodeItemTweenState::Opening;
    StartRoutine(Resize(self, now, open, 0, 90, EpisodeItemTweenState::Open));
}

// The panel over kOpenSeconds and the arrow over kArrowSeconds, then the end state.
engine::Routine UIEpisodeItemList::Resize(engine::Ref<UIEpisodeItemList> self, engine::Vector2 from,
                                          engine::Vector2 to, float fromAngle, float toAngle,
                                          EpisodeItemTweenState end) {
    float t = 0;
    while (true) {
        UIEpisodeItemList* item = self.Get();
        if (!item) co_return;
        // Each share has its own length and stops at 1: after 0.2 seconds the panel is 0.4 of the
        // way and the arrow 0.5.
        const float size = std::min(1.f, t / kOpenSeconds);
        const float turn = std::min(1.f, t / kArrowSeconds);
        item->SetPanelSize({from.x + (to.x - from.x) * size, from.y + (to.y - from.y) * size});
        item->SetArrow(fromAngle + (toAngle - fromAngle) * turn);
        // The test comes after the drawing, so the last pass puts the panel and the arrow exactly
        // on their end values.
        if (size >= 1 && turn >= 1) break;
        co_await engine::NextFrame();
        t += engine::Time::DeltaTime();
    }
    if (UIEpisodeItemList* item = self.Get()) {
        // The balls go before the state becomes Close, so the next opening starts with an empty
        // list.
        if (end == EpisodeItemTweenState::Close) item->DropBalls();
        item->tweenState = end;
    }
}

}  // namespace game
