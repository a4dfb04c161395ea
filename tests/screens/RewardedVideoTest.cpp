// A rewarded video offered through the ad manager, over the local network.
#include <gtest/gtest.h>

#include "engine/Platform.h"
#include "screens/PopupCommon.h"
#include "sdk/AdNetwork.h"
#include "services/AdNetworkManager.h"
#include "SceneFixture.h"

namespace screenstest {
namespace {

// Asks the ad manager for a rewarded video and collects whatever the handler is told in answers. A
// test sets the network's fill and outcome, loads a video, calls Offer and then steps frames,
// because the answer arrives on a later frame and not inside the call. The network is one shared
// object, so it is reset before and after each test.
class RewardedVideoTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        sdk::AdNetwork::Instance().Reset();
        engine::Platform::SetInternetReachability(engine::NetworkReachability::ViaLocalArea);
        ReachLobby();
        ads = AdNetworkManager::Instance();
    }
    void TearDown() override {
        sdk::AdNetwork::Instance().Reset();
        SceneFixture::TearDown();
    }
    void Offer() {
        ads->ShowRewardAVIAd([this](bool rewarded) { answers.push_back(rewarded); }, "Next By Ad");
    }
    // Gives an empty string when no window is open, when it is of another class or when its title
    // is not "Error", so a comparison with a message fails in all these cases.
    std::string ErrorMessage() const {
        auto* common = dynamic_cast<PopupCommon*>(PopupManager::Instance()->CurrentPopup.Get());
        if (!common || common->TextTitle->text != "Error") return "";
        return common->TextMessage->text;
    }

    AdNetworkManager* ads = nullptr;
    std::vector<bool> answers;
};

TEST_F(RewardedVideoTest, WithoutAVideoOrWithoutInternetAnErrorOpensAndTheHandlerIsNeverCalled) {
    Offer();  // the network has no fill
    EXPECT_EQ(ErrorMessage(), "No video ad.\nCheck your network and try again!");
    PopupManager::Instance()->CloseAll();

    engine::Platform::SetInternetReachability(engine::NetworkReachability::NotReachable);
    sdk::AdNetwork::Instance().hasFill = true;
    sdk::AdNetwork::Instance().LoadRewarded();
    // There is fill this time, yet the message is about the connection, and nothing is shown.
    Offer();
    EXPECT_EQ(ErrorMessage(), "No internet.\nCheck your network and try again!");
    EXPECT_EQ(sdk::AdNetwork::Instance().shownCount, 0);
    // Leaves room for a late answer before the list is checked for being empty.
    Step(5);
    EXPECT_TRUE(answers.empty());
    // The reason is noted for every request, also for the two that ended in an error.
    EXPECT_EQ(ads->askedRewardReasons, (std::vector<std::string>{"Next By Ad", "Next By Ad"}));
}

TEST_F(RewardedVideoTest, AWatchedVideoAnswersOnceOnALaterFrameAndTheNextOneLoads) {
    sdk::AdNetwork& network = sdk::AdNetwork::Instance();
    network.hasFill = true;
    network.LoadRewarded();
    Offer();
    EXPECT_TRUE(answers.empty()) << "the answer waits for the manager's frame";
    EXPECT_FALSE(PopupManager::Instance()->IsOpenPopupNow());
    Step();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(ads->IsEnableFullAVIBanner()) << "a new video loaded";
    // More frames must not deliver the same answer again.
    Step(3);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(RewardedVideoTest, AVideoClosedEarlyCallsNothing) {
    sdk::AdNetwork& network = sdk::AdNetwork::Instance();
    network.hasFill = true;
    network.nextOutcome = sdk::VideoOutcome::ClosedEarly;
    network.LoadRewarded();
    Offer();
    Step(3);
    // The handler is not called with false either, so a caller must not wait for an answer. The
    // video did run, as the shown count proves.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(network.shownCount, 1);
}

}  // namespace
}  // namespace screenstest
