#pragma once
// The level-test form's root: a range of levels and a time scale for a run
// of test plays. SceneLevelTestTool is the plain component of the test
// scene itself; it does nothing each frame.
#include <cstdint>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Object.h"
#include "screens/SceneClass.h"

namespace game {

class SceneLevelTestToolStart : public SceneClass {
public:
    static inline int TestStartLevel = 1;
    static inline int TestEndLevel = 100;
    static inline float TestTimeScale = 3;
    static inline int TestPlayCount = 1;
    // Unix seconds of the start; 64-bit, as Unix time passes 2^31 in 2038.
    static inline int64_t TestStartUnixTime = 0;
    static inline engine::Ref<engine::GameObject> DoingLevelTestTextTemplate;

    engine::Ref<engine::InputField> InputStartLevel;
    engine::Ref<engine::InputField> InputEndLevel;
    engine::Ref<engine::InputField> InputTimeScale;
    engine::Ref<engine::GameObject> ObjDoingLevelTestText;

    // Each input's text parsed whole; a text that does not parse gives 0.
    void OnInputStartLevel(std::string_view text);
    void OnInputEndLevel(std::string_view text);
    void OnInputTimeScale(std::string_view text);
    // Starts the run when the range and the time scale make sense; true then.
    bool OnPressTestStart();

protected:
    void OnStart() override;
};

class SceneLevelTestTool : public engine::Component {
protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
