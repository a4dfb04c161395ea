/*
 * Showing a video spends the loaded one and raises flags, which the Take methods hand over and
 * clear.
 */
#include "sdk/AdNetwork.h"

namespace sdk {

AdNetwork& AdNetwork::Instance() {
    static AdNetwork network;
    return network;
}

bool AdNetwork::ShowRewarded() {
    if (!rewardedLoaded) return false;
    rewardedLoaded = false;
    ++shownCount;
    // An early close leaves this false, yet closedFlag_ is raised either way, so the poller learns
    // the video ended.
    rewardedFlag_ = nextOutcome == VideoOutcome::Watched;
    closedFlag_ = true;
    return true;
}

bool AdNetwork::TakeRewarded() {
    bool was = rewardedFlag_;
    rewardedFlag_ = false;
    return was;
}

bool AdNetwork::TakeClosed() {
    bool was = closedFlag_;
    closedFlag_ = false;
    return was;
}

void AdNetwork::LoadRewarded() {
    rewardedLoaded = hasFill;
}

void AdNetwork::Reset() { *this = AdNetwork(); }

}  // namespace sdk
