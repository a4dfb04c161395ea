#pragma once
// The social network SDK as start-up uses it: initialise once, then report
// that the app was opened. No vendor SDK is linked: the state and the
// reported activations are kept here.
#include <functional>

namespace game {

class SocialSdk {
public:
    static bool IsInitialized();
    // Initialises and then runs onInitComplete (when given).
    static void Init(std::function<void()> onInitComplete);
    static void ActivateApp();
    static int ActivationCount();
    // Back to a fresh run.
    static void Reset();
};

}  // namespace game
