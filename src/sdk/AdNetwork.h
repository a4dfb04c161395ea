#pragma once
// The local advertising network: the one rewarded video of the network,
// simulated. A video is loaded or not (no network is linked, so by default
// none ever is); a shown video is watched to the end (rewarded) or closed
// early. Like a real network it answers on its own time: the reward and the
// close arrive as flags the ad manager reads on its next frame.
//
//   sdk::AdNetwork& ads = sdk::AdNetwork::Instance();
//   ads.hasFill = true;                               // the network gives videos
//   ads.LoadRewarded();                               // one is ready now
//   ads.nextOutcome = sdk::VideoOutcome::Watched;
#include <string>
#include <vector>

namespace sdk {

enum class VideoOutcome { Watched, ClosedEarly };

class AdNetwork {
public:
    static AdNetwork& Instance();

    // Controls of the simulation.
    bool hasFill = false;                   // loads succeed (no network: never)
    VideoOutcome nextOutcome = VideoOutcome::Watched;

    bool rewardedLoaded = false;            // a rewarded video is ready to show

    // Shows the loaded video: false when none is loaded. Sets the reward and
    // close flags the caller polls; the video is used up.
    bool ShowRewarded();
    // Takes the flags the last video left (each reads true once).
    bool TakeRewarded();
    bool TakeClosed();
    // Asks for a video; it is ready at once when the network has fill.
    void LoadRewarded();

    int shownCount = 0;

    // Back to the start-up state: no fill, no video, counts cleared.
    void Reset();

private:
    bool rewardedFlag_ = false;
    bool closedFlag_ = false;
};

}  // namespace sdk
