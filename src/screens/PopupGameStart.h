#pragma once
// The window that greets a won level: the score counts up, the stars come
// one by one, and after two seconds the ways on show: the next level (through
// its level-start window), the next level with three extra moves for a video,
// a replay, or back to the lobby. The same window has a level-start mode:
// the level's goal and Play.
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Sound.h"
#include "engine/Text.h"
#include "screens/Popup.h"

namespace game {

enum class PoupGameStartType { GameStart = 0, GameRetry = 1, GameResult = 2 };

class PopupGameStart : public Popup {
public:
    static constexpr const char* kStarIdleEffect = "PopupGameStartStarIdleEffect";
    static constexpr const char* kGetStarEffect = "PopupGameStartGetStarEffect";
    // The count-up's progress per second: the count takes 1.25 s.
    static constexpr float kCountUpRate = 0.8f;
    static constexpr float kStarsDelay = 0.5f;
    static constexpr float kStarSlotTime = 0.5f;
    static constexpr float kStarSoundDelay = 0.25f;
    static constexpr float kGetStarTime = 0.667f;
    static constexpr float kIdleStarDelay = 0.1f;
    // Seconds of real time before the ways on show.
    static constexpr float kShowNextAfter = 2.0f;
    static constexpr const char* kInterPlacement = "Clear Level";
    static constexpr const char* kNextByAdReason = "Next By Ad";
    // Y runs the stars again: a tool for whoever tunes their effects.
#ifdef NDEBUG
    static constexpr bool kDebugKeys = false;
#else
    static constexpr bool kDebugKeys = true;
#endif

    PoupGameStartType m_Type = PoupGameStartType::GameResult;
    engine::Ref<engine::GameObject> MainView;
    engine::Ref<engine::Text> TextLevel;
    engine::Ref<engine::Text> TextGoal;
    engine::Ref<engine::Text> TextScore;
    engine::Ref<engine::GameObject> targetRoot;
    engine::Ref<engine::GameObject> starRoot;
    std::vector<engine::Ref<engine::GameObject>> ObjsStar;
    std::vector<engine::Ref<engine::GameObject>> objStarIdleEffect;
    std::vector<engine::Ref<engine::GameObject>> objGetStarEffect;
    std::vector<engine::Ref<engine::GameObject>> objStarIdleEffectForAdd;
    std::vector<engine::Ref<engine::GameObject>> objGetStarEffectForAdd;
    std::string starIdleEffectTemplate = kStarIdleEffect;
    std::string getStarEffectTemplate = kGetStarEffect;
    engine::Ref<engine::GameObject> buttonPlay;
    engine::Ref<engine::GameObject> groupNext;
    int nStartLevel = 0;
    // The count-up's loop while it plays.
    std::optional<engine::SoundHandle> GameClearLoopSound;
    // The last star already shown when stars are added later.
    int beforeStarIndex = 0;

    // Result mode: count-up, stars, and the ways on after two seconds.
    // target and isLogined are not used.
    void SetPopupLevelSuccess(int score, int level, int target, int starCount, bool isLogined,
                              PoupGameStartType type);
    // Level-start mode: the level's goal and Play.
    void SetPopupLevelStart(int level, int target, int starCount, PoupGameStartType type, bool isHardLevel);

    // Next. In the game scene the window goes without its close event and
    // the next level's start window opens; elsewhere the plain OK.
    void OnEventOK() override;
    // Close (and the back key); the close event returns to the lobby.
    void OnEventClose() override;
    void Replay();
    // Next with three extra moves, for a watched video.
    void OnPressNextByAD();
    void OnEventButtonGamePlay(bool forceStart = false);

    engine::Routine GameClearScoreAnimation(int targetScore, bool isHardLevel);
    engine::Routine waitGetStarEffect(float delay, int starCount);
    engine::Routine waitIdleStarEffect(float delay, int starCount);
    engine::Routine waitGetStarEffectForAdd(float delay, int starCount);
    engine::Routine waitIdleStarEffectForAdd(float delay, int starCount);
    engine::Routine IEShowInter();
    engine::Routine waitPopupOpenCompletely(engine::Ref<engine::GameObject> obj);

    void TurnOffAllObject();
    void RemoveStarEffect();
    void CreateStarIdleEffect(int starCount);
    void CreateStarIdleEffectForAdd(int starCount);
    void RemoveGetStarEffectForAdd();
    void RemoveIdleStarEffectForAdd();

    // The two star effect templates (once; again after the templates were cleared).
    static void RegisterStarEffects();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    bool WantsUpdate() const override { return kDebugKeys; }

private:
    engine::GameObject* MakeEffect(const std::string& name, engine::GameObject& star);
    void StopLoopSound();
    static void AskInterstitial();
};

}  // namespace game
