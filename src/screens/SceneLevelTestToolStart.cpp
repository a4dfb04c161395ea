/*
 * Parses the form's three inputs into the static range and time scale, and a press on start checks
 * them before the game data load begins.
 */
#include "screens/SceneLevelTestToolStart.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/Clock.h"
#include "screens/GameDataLoadManager.h"
#include "screens/UIManager.h"

namespace game {
namespace {

// The whole text has to be a number: "12" gives 12, while "12a", " 12", an empty text and a value
// too large for int give 0.
int ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// strtof needs a terminated string, hence the copy. "inf" and "nan" parse but are not finite, so
// they give 0.
float ParseFloat(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(value) ? value : 0;
}

}  // namespace

void SceneLevelTestToolStart::OnStart() {
    TestPlayCount = 1;
    DoingLevelTestTextTemplate = ObjDoingLevelTestText;
}

void SceneLevelTestToolStart::OnInputStartLevel(std::string_view text) { TestStartLevel = ParseInt(text); }
void SceneLevelTestToolStart::OnInputEndLevel(std::string_view text) { TestEndLevel = ParseInt(text); }
void SceneLevelTestToolStart::OnInputTimeScale(std::string_view text) { TestTimeScale = ParseFloat(text); }

bool SceneLevelTestToolStart::OnPressTestStart() {
    // A 0 left by a failed parse is refused here; the negated test refuses NaN too.
    if (TestStartLevel <= 0 || TestEndLevel < TestStartLevel || !(TestTimeScale > 0)) return false;
    // Local time read as Unix seconds, as the form's report shows it.
    TestStartUnixTime = engine::Clock::Current().Now().ToUnixSeconds();
    UIManager::Instance()->ShowLoading();
    GameDataLoadManager::Instance()->StartLoadData();
    return true;
}

}  // namespace game
