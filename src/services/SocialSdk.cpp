/*
 * Models the SDK's state with a flag and a counter; Init sets the flag before running the
 * callback, so the callback already sees it initialised.
 */
#include "services/SocialSdk.h"

namespace game {
namespace {
bool initialized = false;
int activations = 0;
}  // namespace

bool SocialSdk::IsInitialized() { return initialized; }

void SocialSdk::Init(std::function<void()> onInitComplete) {
    initialized = true;
    if (onInitComplete) onInitComplete();
}

void SocialSdk::ActivateApp() { ++activations; }

int SocialSdk::ActivationCount() { return activations; }

void SocialSdk::Reset() {
    initialized = false;
    activations = 0;
}

}  // namespace game
