/*
 * Checks the small components that surround an ad break: the loading prompt, the pause while an ad
 * object is active, the ad tiles of a level list and the app store handler. Each test builds its
 * own world, adds the component to an object and drives it by switching objects on and off,
 * stepping frames or calling it directly. Results are read from whether objects are alive or
 * active, from the time scale and audio pause, and from the log. Several components act as soon as
 * they become active, so preferences and wiring are set up beforehand.
 */
#include <gtest/gtest.h>

#include "ads/AdLoadingPrompt.h"
#include "ads/AppstoreHandler.h"
#include "ads/LevelsAdsHandler.h"
#include "ads/PauseOnShow.h"
#include "ads/networks/AdNetworkTypes.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/Find.h"
#include "engine/services/Application.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "tests/common/World.h"

using engine::testing::World;

TEST(AdLoadingPrompt, FirstOneStaysAndLaterCopiesRemoveThemselves) {
    World world;
    auto& first = world.Add<AdLoadingPrompt>("Prompt");
    auto& secondObject = world.Create("Prompt2");
    secondObject.AddComponent<AdLoadingPrompt>();
    EXPECT_EQ(AdLoadingPrompt::Instance(), &first);
    // No frame is stepped before this check, so the surplus copy has to remove its whole object
    // while the component is being added.
    EXPECT_FALSE(secondObject.IsAlive());
    auto& panel = world.Create("Panel");
    first.Panel = engine::Ref<engine::GameObject>(&panel);
    first.ShowPanel(false);
    EXPECT_FALSE(panel.ActiveSelf());
    first.ShowPanel(true);
    EXPECT_TRUE(panel.ActiveSelf());
}

TEST(PauseOnShow, FreezesWhileActiveAndRestoresTheScaleItFound) {
    World world;
    // A scale other than the usual 1 shows that the value found is restored, not a fixed default.
    engine::Time::SetTimeScale(0.5f);
    auto& ad = world.Create("InHouseAd");
    // Inactive while the component is added, so the freeze can only begin with the SetActive(true)
    // below.
    ad.SetActive(false);
    ad.AddComponent<PauseOnShow>();
    ad.SetActive(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0001f);
    EXPECT_TRUE(engine::AudioListener::pause());
    ad.SetActive(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(engine::AudioListener::pause());
}

// Two overlapping ads: the second must not save the nearly stopped scale as the one to restore.
TEST(PauseOnShow, OverlappingObjectsRestoreTheFirstSavedScale) {
    // Both orders matter. When the first ends first, the object that saved 0.5 is gone before the
    // scale is due back; when the second ends first, it must not lift the freeze early.
    for (bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "first ends first" : "second ends first");
        World world;
        engine::Time::SetTimeScale(0.5f);
        auto& a = world.Create("A");
        a.AddComponent<PauseOnShow>();
        auto& b = world.Create("B");
        b.AddComponent<PauseOnShow>();
        world.Step();
        (firstEndsFirst ? a : b).SetActive(false);
        // One object is still active, so time and audio have to stay held until the other is
        // switched off as well.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0001f);
        EXPECT_TRUE(engine::AudioListener::pause());
        (firstEndsFirst ? b : a).SetActive(false);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
        EXPECT_FALSE(engine::AudioListener::pause());
    }
}

namespace {
// A level-list view: its window is filled (shown) when the test says so.
class TestLevelAdView : public engine::Behaviour, public ILevelAdView {
public:
    // Assigned by the test before the tile is activated; the handler gets at it through
    // LevelAdWindow.
    engine::Ref<engine::GameObject> window;
    engine::GameObject* LevelAdWindow() override { return window.Get(); }
};
}  // namespace

TEST(LevelsAdsHandler, AListHoldsThreeTilesIndexedInCreationOrder) {
    World world;
    // With a value of 1 the handler removes its tile, as the purchase test below shows.
    engine::PlayerPrefs::SetInt("adspur", 0);
    std::vector<engine::GameObject*> tiles;
    for (int i = 0; i < 4; ++i) {
        auto& tile = world.Create("Tile" + std::to_string(i));
        // The tile stays inactive until its view, window and handler are in place, so the handler
        // finds them all when it is switched on.
        tile.SetActive(false);
        auto& view = tile.AddComponent<TestLevelAdView>();
        auto& window = world.Create("Window" + std::to_string(i));
        window.GetTransform().SetParent(&tile.GetTransform(), false);
        view.window = engine::Ref<engine::GameObject>(&window);
        tile.AddComponent<LevelsAdsHandler>();
        tile.SetActive(true);
        tiles.push_back(&tile);
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tiles[i]->IsAlive()) << i;
        auto* h = tiles[i]->GetComponent<LevelsAdsHandler>();
        EXPECT_EQ(h->GetIndex(), i);
        EXPECT_FALSE(h->useVideo);
        EXPECT_FALSE(tiles[i]->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());  // window hidden
    }
    // Three tiles fill the list, so the fourth, which would have had index 3, is removed on
    // activation.
    EXPECT_FALSE(tiles[3]->IsAlive());
    // Inserted once the view has filled its window.
    world.Step(3);
    // Three frames with a hidden window must not count as inserted. Once the test shows the window
    // of tile 0, the handler notices within two frames, and tile 1 is unaffected.
    auto* first = tiles[0]->GetComponent<LevelsAdsHandler>();
    EXPECT_FALSE(first->Inserted());
    tiles[0]->GetTransform().GetChild(0)->GetGameObject().SetActive(true);
    world.Step(2);
    EXPECT_TRUE(first->Inserted());
    EXPECT_FALSE(tiles[1]->GetComponent<LevelsAdsHandler>()->Inserted());
}

TEST(LevelsAdsHandler, NoAdsPurchaseRemovesTheTile) {
    World world;
    engine::PlayerPrefs::SetInt("adspur", 1);
    auto& tile = world.Create("Tile");
    // The tile is active already, so the handler acts during AddComponent and the object is gone
    // without a step.
    tile.AddComponent<LevelsAdsHandler>();
    EXPECT_FALSE(tile.IsAlive());
}

TEST(AppstoreHandler, CreatedOnFirstUseAndResetsToLandscape) {
    World world;
    RegisterAdNetworkTypes();
    auto& device = world.runtime().Get<engine::PlatformService>().device;
    // Starts in portrait so that the landscape result can only come from ResetTheScreen.
    device.SetOrientation(engine::ScreenOrientation::Portrait);
    auto* handler = AppstoreHandler::Instance();
    ASSERT_NE(handler, nullptr);
    EXPECT_NE(engine::FindGameObject("~AppstoreHandler"), nullptr);
    EXPECT_EQ(AppstoreHandler::Instance(), handler);
    handler->ResetTheScreen();
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
    handler->appstoreClosed();
    EXPECT_TRUE(world.runtime().GetLog().Contains("AppstoreHandler:: Appstore closed."));
}
