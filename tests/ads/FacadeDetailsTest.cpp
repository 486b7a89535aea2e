// Smaller facade rules: resuming the time scale outside a loading panel, the app-open mark of an
// ad that takes over from a network whose show failed late, and the prompts' completion lines.
#include <gtest/gtest.h>

#include <functional>

#include "ads/AdsManager.h"
#include "ads/PopupView.h"
#include "engine/popup/NativePopup.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/services/Application.h"
#include "engine/time/Time.h"
#include "tests/ads/AdsTestKit.h"

using adstest::AdsWorld;
using adstest::ScriptedNetwork;

namespace {

TEST(AddsCalling, ResumeTheTimeWithoutAHoldSetsTheSavedScale) {
    AdsWorld w;
    engine::Time::SetTimeScale(0.5f);
    w.calling->ResumeTheTime();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "nothing saved yet: the saved scale is 1";

    engine::Time::SetTimeScale(0.25f);
    w.calling->StopTheTime();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(w.calling->CurrentTime, 0.25f);
    w.calling->ResumeTheTime();
    EXPECT_EQ(engine::Time::timeScale(), 0.25f);
    EXPECT_EQ(AddsCalling::TimeHolds(), 0);

    // A later resume sets the saved scale again; a scale of exactly 1 is left alone.
    engine::Time::SetTimeScale(0);
    w.calling->ResumeTheTime();
    EXPECT_EQ(engine::Time::timeScale(), 0.25f);
    engine::Time::SetTimeScale(1);
    w.calling->ResumeTheTime();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Notes, for every interstitial it shows, whether it was asked for as an app-open ad.
class MarkingNetwork : public ScriptedNetwork {
public:
    using ScriptedNetwork::ScriptedNetwork;
    std::vector<bool> appOpenMarks;
    void ShowInterstitial() override {
        if (interstitialReady) appOpenMarks.push_back(engine::sdk::AdNetworks::Current().AppOpenRequested());
        ScriptedNetwork::ShowInterstitial();
    }
};

struct Registered {
    AdsNetworks::Network slot;
    IAdsAdapter* adapter;
    ~Registered() { AdsNetworks::Clear(slot, adapter); }
};

TEST(AddsCalling, AppOpenAdTakingOverAfterALateDisplayFailureIsStillAnAppOpenAd) {
    AdsWorld w;
    w.Seasoned();
    w.adds->PrefKey = Adds::AdPrefKey::Max;
    MarkingNetwork max("Max", w.calls), levelPlay("LevelPlay", w.calls);
    AdsNetworks::Set(AdsNetworks::Max, &max);
    AdsNetworks::Set(AdsNetworks::IronSource, &levelPlay);
    Registered keepMax{AdsNetworks::Max, &max}, keepLevelPlay{AdsNetworks::IronSource, &levelPlay};
    max.interstitialReady = levelPlay.interstitialReady = true;

    w.world.runtime().SendApplicationPause(false);
    w.world.Advance(0.3);
    ASSERT_EQ(max.appOpenMarks, std::vector<bool>{true});
    // The network reports, in a later frame, that it could not show the ad.
    AddsCalling::OnAdDisplayFailed(&max, false);
    EXPECT_EQ(levelPlay.interstitialsShown, 1);
    EXPECT_EQ(levelPlay.appOpenMarks, std::vector<bool>{true});
    EXPECT_FALSE(engine::sdk::AdNetworks::Current().AppOpenRequested()) << "the mark ends with the show call";

    // A plain interstitial that takes over is not marked (once the app-open ad has closed: one
    // full-screen ad at a time).
    levelPlay.Close();
    max.interstitialReady = levelPlay.interstitialReady = true;
    AdsManager::Interstitial_Ad();
    AddsCalling::OnAdDisplayFailed(&max, false);
    EXPECT_EQ(max.appOpenMarks, (std::vector<bool>{true, false}));
    EXPECT_EQ(levelPlay.appOpenMarks, (std::vector<bool>{true, false}));
}

TEST(PopupView, CompletionReportsWriteTheirLines) {
    engine::testing::World world;
    RegisterAdsTypes();
    engine::Runtime::Current().Get<engine::PlatformService>().device.OverrideNetworkReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    auto& popups = world.Add<PopupView>("Popups");
    using engine::popup::NativePopup;
    using engine::popup::RateAnswer;
    const struct {
        std::function<void()> report;
        std::string line;
    } cases[] = {
        {[] { NativePopup::RateCompleted().Invoke(RateAnswer::Rated); }, "Rate Button pressed"},
        {[] { NativePopup::RateCompleted().Invoke(RateAnswer::Remind); }, "Remind Button pressed"},
        {[] { NativePopup::RateCompleted().Invoke(RateAnswer::Declined); }, "Declined Button pressed"},
        {[] { NativePopup::YesNoCompleted().Invoke(true); }, "Yes button pressed"},
        {[] { NativePopup::YesNoCompleted().Invoke(false); }, "No button pressed"},
        {[] { NativePopup::MessageCompleted().Invoke(); }, "Ok button Clicked"},
    };
    auto& log = world.runtime().GetLog();
    for (const auto& c : cases) {
        const std::size_t before = log.Entries().size();
        c.report();
        ASSERT_EQ(log.Entries().size(), before + 1) << c.line;
        EXPECT_EQ(log.Entries().back().message, c.line);
    }
    // Disabled, the prompts no longer listen.
    popups.SetEnabled(false);
    const std::size_t before = log.Entries().size();
    for (const auto& c : cases) c.report();
    EXPECT_EQ(log.Entries().size(), before);
}

TEST(PopupView, EachCopyStopsListeningWhenDisabled) {
    engine::testing::World world;
    RegisterAdsTypes();
    engine::Runtime::Current().Get<engine::PlatformService>().device.OverrideNetworkReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    auto& first = world.Add<PopupView>("Popups");
    auto& second = world.Add<PopupView>("PopupsOfAScene");
    EXPECT_EQ(PopupView::Instance(), &first);
    auto& log = world.runtime().GetLog();
    auto lines = [&] {
        std::size_t before = log.Entries().size();
        engine::popup::NativePopup::YesNoCompleted().Invoke(true);
        return log.Entries().size() - before;
    };
    EXPECT_EQ(lines(), 2u);
    second.SetEnabled(false);
    EXPECT_EQ(lines(), 1u);
    first.SetEnabled(false);
    EXPECT_EQ(lines(), 0u);
}

}  // namespace

namespace {

// A reward that a network sends shortly after its ad closed belongs to that ad's request, also
// when the player has asked for the next rewarded video in the meantime.
TEST(AddsCalling, LateRewardPaysTheClosedRequestAfterANewRequestStarted) {
    AdsWorld w;
    w.adds->PrefKey = Adds::AdPrefKey::Max;
    w.adds->DisableInhouse = Adds::Status::Yes;
    int first = 0, second = 0, third = 0;
    w.max.rewardedReady = true;
    AdsManager::Rewarded_Ad([&] { ++first; });
    AddsCalling::OnAdClosed(&w.max, true);
    // Next request while the first reward is still on its way: the other network shows it.
    w.levelPlay.rewardedReady = true;
    AdsManager::Rewarded_Ad([&] { ++second; });
    ASSERT_EQ(w.levelPlay.rewardedShown, 1);
    w.world.Advance(0.25);
    AddsCalling::ClaimReward(&w.max);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    AddsCalling::ClaimReward(&w.max);
    AddsCalling::ClaimReward(&w.levelPlay);
    AddsCalling::ClaimReward(&w.levelPlay);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    w.levelPlay.Close(true);

    // No network has a video: the new request is paid at once and the late reward still pays the
    // closed one.
    w.levelPlay.rewardedReady = true;
    first = second = 0;
    AdsManager::Rewarded_Ad([&] { ++first; });
    AddsCalling::OnAdClosed(&w.levelPlay, true);
    AdsManager::Rewarded_Ad([&] { ++second; });
    EXPECT_EQ(second, 1);
    AddsCalling::ClaimReward(&w.levelPlay);
    EXPECT_EQ(first, 1);

    // Long after the close a report no longer reaches a closed request.
    w.max.rewardedReady = true;
    first = 0;
    AdsManager::Rewarded_Ad([&] { ++first; });
    AddsCalling::OnAdClosed(&w.max, true);
    w.levelPlay.rewardedReady = true;
    AdsManager::Rewarded_Ad([&] { ++third; });
    w.world.Advance(5.0);
    AddsCalling::ClaimReward(&w.max);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(third, 0);
    AddsCalling::ClaimReward(&w.levelPlay);
    EXPECT_EQ(third, 1);
}

}  // namespace

namespace {

TEST(Adds, UnderAPersistentRootStartsWithoutADontDestroyWarning) {
    engine::testing::World world;
    RegisterAdsTypes();
    auto& root = world.Create("Tallowby");
    engine::DontDestroyOnLoad(root);
    auto& ads = world.Create("Ads");
    ads.GetTransform().SetParent(&root.GetTransform());
    ads.AddComponent<Adds>();
    world.Step(2);
    for (const auto& e : world.runtime().GetLog().Entries())
        EXPECT_EQ(e.message.find("DontDestroyOnLoad only works for root GameObjects"), std::string::npos) << e.message;
    EXPECT_EQ(ads.GetScene(), &world.runtime().Scenes().PersistentScene());

    // A settings object that is a root of a scene is moved to the persistent scene.
    auto& other = world.Create("Settings");
    engine::Object::Destroy(&ads);
    world.Step();
    other.AddComponent<Adds>();
    world.Step(2);
    EXPECT_EQ(other.GetScene(), &world.runtime().Scenes().PersistentScene());
}

}  // namespace
