#pragma once
// Shared game context: the start-up steps run once per run, the remote
// ad-capping and difficulty tables, the banner choice, the network test and
// a timed callback.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace game {

class Context {
public:
    static constexpr int kDefaultLevelCapping = 3;
    // The preference key of the free-coin panel's last claim ("MM/dd/yyyy H:mm").
    static constexpr const char* kLastFreeCoinKey = "timeLastFreeCoin";
    static constexpr const char* kFreeCoinCountKey = "numberFreeCoin";

    static inline bool isInit = false;
    // The ad-capping table: level thresholds (ascending) and the capping of
    // each, parallel.
    // Missing until remote configuration has delivered one in this run.
    static inline std::optional<std::vector<int>> listLevel;
    static inline std::optional<std::vector<int>> levelCapping;
    // Extra moves by level number (as decimal text); an empty object at start.
    static nlohmann::json dictLevelDifficult;
    // The level being built; set by the level record.
    static inline int CurrentLevel = 0;
    // Per pre-level booster slot, 1 when chosen for the next level start.
    static inline std::array<int, 3> numberBooster{};
    // The native-ad popup that is open, if any.
    static inline engine::Ref<engine::Component> currentPopup;
    static inline std::function<void()> callBackVideo;
    // Copy of the player's current level; written when progress saves it.
    static inline int MaxLevel = 1;
    // Never written; the app loader measures its delay from it.
    static inline float timeStartGame = 0;

    // Once per run: the services' start (remote configuration, social SDK,
    // reminders), the daily free-coin counter, then the services' report of
    // the player's progress (analytics user properties).
    static void Init();

    // What the game above this floor lends it. The services install theirs
    // at boot (ServiceHooks::Install), the scene manager its question when it
    // is made; each left empty does nothing (no scene: not the editor's).
    static inline std::function<void()> startServices;
    static inline std::function<void()> reportProgress;
    static inline std::function<void()> showBanner;
    static inline std::function<bool()> isEditorScene;
    // The level editor's scene is current.
    static bool InEditorScene() { return isEditorScene && isEditorScene(); }

    // Builds the capping table from a JSON object, sorted by threshold;
    // anything but an object leaves the table as it was.
    static void SetLevelCappingAd(const nlohmann::ordered_json& dict);
    // Replaces the difficulty table; anything but a JSON object leaves it as it was.
    static void SetLevelDifficult(const nlohmann::json& dict);
    // The interstitial capping for the player's current level; 3 without a table.
    static int GetLevelCapping();
    // Extra moves of a level; 0 when absent or not a whole number.
    static int GetDifficultLevel(int level);

    // True only on a local-area (wifi) connection; mobile data counts as none.
    static bool HasNetwork();
    // The in-level banner in the game scene, the normal banner elsewhere
    // (the services' showBanner).
    static void CheckBannerToShow();
    // Waits `time` seconds of real time, then runs the callback (when there is one).
    static engine::Routine IECallback(float time, std::function<void()> callback);

    // Forgets this run's state (a new run; used by tests).
    static void ResetRun();

private:
    static void ResetDailyFreeCoin();
};

}  // namespace game
