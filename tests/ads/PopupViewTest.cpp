// The rating prompt and the no-internet message through the native dialogs.
#include <gtest/gtest.h>

#include "ads/AdsTypes.h"
#include "ads/PopupView.h"
#include "engine/popup/NativePopup.h"
#include "engine/services/Application.h"
#include "engine/services/PlayerPrefs.h"
#include "tests/common/World.h"

namespace {

using engine::popup::PopupService;

// The rating test writes CanShowRate in one run and relies on it after Restart, so its preferences
// must outlive the run. The other tests here take the default options.
engine::testing::WorldOptions Persistent() {
    engine::testing::WorldOptions o;
    o.sqlitePrefs = true;
    return o;
}

// The override is put on the platform service of the current runtime, so a world must exist before
// this is called. The rating test calls it again after Restart for the new run.
void Reachable(bool on) {
    engine::Runtime::Current().Get<engine::PlatformService>().device.OverrideNetworkReachability(
        on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork : engine::NetworkReachability::NotReachable);
}

const engine::popup::Dialog* Showing() { return PopupService::Current().Showing(); }

// The first run waits 3.5 s, past the three-second mark, so the missing dialog is due to the run
// count and not to the delay.
TEST(PopupView, RatingIsOfferedFromTheSecondRunThreeSecondsAfterStart) {
    engine::testing::World world(Persistent());
    RegisterAdsTypes();
    Reachable(true);
    world.Add<PopupView>("Popups");
    world.Advance(3.5);
    EXPECT_EQ(Showing(), nullptr) << "the first run only arms the prompt";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CanShowRate"), 1);

    world.Restart();
    Reachable(true);
    world.Add<PopupView>("Popups");
    // The two advances bracket the delay: at 2.9 s nothing may show, and at 2.9 + 0.2 = 3.1 s the
    // dialog must be up.
    world.Advance(2.9);
    EXPECT_EQ(Showing(), nullptr);
    world.Advance(0.2);
    ASSERT_NE(Showing(), nullptr);
    EXPECT_EQ(Showing()->kind, engine::popup::DialogKind::Rate);
    EXPECT_EQ(Showing()->title, "Like this game?");
    EXPECT_EQ(Showing()->message, "Please take a moment to rate it. Thanks for your support!");
    ASSERT_EQ(Showing()->buttons.size(), 2u);
    EXPECT_EQ(Showing()->buttons[0].label, "Rate Now");
    EXPECT_EQ(Showing()->buttons[1].label, "Later");
    EXPECT_NE(Showing()->storeLink.find("/store/apps/details?id="), std::string::npos);
    ASSERT_TRUE(PopupService::Current().Answer("remind"));
    world.Step(2);
    EXPECT_TRUE(world.runtime().GetLog().Contains("Remind Button pressed"));
}

TEST(PopupView, AmazonStoreLinkWhenAsked) {
    engine::testing::World world;
    // RatingLink is static, so no PopupView is added; the preference alone selects the Amazon
    // form. Comparing rfind at position 0 with 0 checks that the link starts with this text.
    engine::PlayerPrefs::SetInt("AmazonAds", 1);
    EXPECT_EQ(PopupView::RatingLink().rfind("amzn://apps/android?p=", 0), 0u);
}

TEST(PopupView, NoInternetIsShownOncePerRun) {
    engine::testing::World world;
    RegisterAdsTypes();
    Reachable(false);
    world.Add<PopupView>("Popups");
    world.Step(2);
    ASSERT_NE(Showing(), nullptr);
    EXPECT_EQ(Showing()->kind, engine::popup::DialogKind::Message);
    EXPECT_EQ(Showing()->title, "No Internet!");
    EXPECT_EQ(Showing()->message, "Please connect to internet and try again.");
    ASSERT_TRUE(PopupService::Current().Answer("ok"));
    world.Step(2);
    EXPECT_TRUE(world.runtime().GetLog().Contains("Ok button Clicked"));
    // The dialog has been answered by now, so a second one would be free to appear when the
    // connection drops again.
    Reachable(true);
    world.Step(5);
    Reachable(false);
    world.Step(5);
    EXPECT_EQ(Showing(), nullptr) << "losing the connection again shows nothing";
    EXPECT_FALSE(PopupView::internet());
}

TEST(PopupView, NoInternetNeverShownWithASubscription) {
    engine::testing::World world;
    RegisterAdsTypes();
    Reachable(false);
    // Set before the component is added, so its first frames already see the subscription.
    // internet() then answers true although the device is unreachable.
    engine::PlayerPrefs::SetInt("SubscriptionOffer", 1);
    world.Add<PopupView>("Popups");
    world.Step(5);
    EXPECT_EQ(Showing(), nullptr);
    EXPECT_TRUE(PopupView::internet());
}

}  // namespace
