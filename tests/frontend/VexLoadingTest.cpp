/*
 * Times the loading screen's ways of entering a level, using simulated frames instead of real
 * waiting. The fixture writes a boot scene and a level to a content folder, starts a world on it
 * and loads the boot scene, where the persistent VexLoading lives. Tests start a load, step until
 * the continue control appears, then tap or wait, and check the active scene and the number of
 * loads in the runtime's trace. The splash load waits for a tap, the gameplay load continues by
 * itself after five seconds, and the default load needs no tap.
 */
#include <gtest/gtest.h>

#include "app/Types.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "frontend/VexLoading.h"
#include "tests/common/World.h"
#include "tests/frontend/FlowContent.h"

namespace engine::testing {
namespace {

using nlohmann::json;

// A persistent loading screen (minimum wait 2 s) in a boot scene, and a level to load.
struct VexLoadingTest : ::testing::Test {
    // Declared before world, so it is destroyed after it and the content outlives the world that
    // reads it.
    FlowContent content;
    std::unique_ptr<World> world;
    // More fields of the loading screen's component, written into the boot scene.
    json moreFields = json::object();

    void SetUp() override {
        RegisterAllTypes();
        json vex = {{"type", "VexLoading"}, {"IsPersistent", true}, {"Delay", 2.0}, {"Loading", "screen"},
                    {"ClickForContinue", "tap"}, {"LoadingTxt", "ltxt"}, {"ClickForContinueTxt", "ctxt"}};
        // Entries in moreFields replace fields of the same name. A derived fixture must fill it
        // before calling this SetUp, because the scene is written just below.
        vex.update(moreFields);
        // The screen and its controls start inactive, so seeing them proves that a load call
        // showed them. The screen is a child of the persistent object and can therefore still be
        // found after Level0 replaces the boot scene.
        content.Scene("Boot", json::array({{{"id", "vex"}, {"name", "VexLoading"}, {"components", {vex}}},
                                           {{"id", "screen"}, {"name", "Screen"}, {"parent", "vex"}, {"active", false}, {"components", {{{"type", "CanvasGroup"}}}}},
                                           {{"id", "tap"}, {"name", "TapToContinue"}, {"parent", "screen"}, {"active", false}},
                                           {{"id", "ltxt"}, {"name", "LoadingText"}, {"parent", "screen"}, {"active", false}},
                                           {{"id", "ctxt"}, {"name", "ContinueText"}, {"parent", "screen"}, {"active", false}}}));
        content.Scene("Level0", json::array({{{"id", "m"}, {"name", "Level0Marker"}}}));
        content.Build({"Boot", "Level0"});
        WorldOptions options;
        options.contentDir = content.Path();
        world = std::make_unique<World>(options);
        InstallPlatform(world->runtime(), {world->DataDir(), true});
        world->runtime().Scenes().LoadSceneNow("Boot");
        world->Step();
    }
    VexLoading& Vex() { return *VexLoading::Instance(); }
    // Asks for activity in the hierarchy: a text or the tap control counts as shown only while the
    // screen above it is active too.
    bool Shown(const std::string& name) { return world->Find(name)->ActiveInHierarchy(); }
    std::string Active() { return world->runtime().Scenes().ActiveScene().Name(); }
    // Counts from the start of the world's trace, so an activation that happened twice would show
    // up as 2.
    int Loads(const std::string& scene) {
        int n = 0;
        for (auto& r : world->runtime().GetTrace().OfKind("scene_load")) n += r["scene"] == scene;
        return n;
    }
    // Seconds until the continue control shows (at most `limit`).
    double UntilContinue(double limit = 20) {
        double t = 0;
        while (!Shown("TapToContinue") && t < limit) {
            world->Step();
            t += world->dt();
        }
        return t;
    }
};

TEST_F(VexLoadingTest, SplashLoadWaitsForTheTapAndLetsTheSceneInOnce) {
    Vex().SplashLoad("Level0");
    EXPECT_TRUE(Shown("Screen"));
    EXPECT_TRUE(Shown("LoadingText"));
    EXPECT_TRUE(Shown("ContinueText"));
    // 3 s, then the longer of the load (a frame or two) and the 2 s minimum wait.
    EXPECT_NEAR(UntilContinue(), 5.0, 0.1);
    world->Advance(8);  // no auto-continue for the splash load
    EXPECT_EQ(Active(), "Boot");
    Vex().TurnOfClicktoContinue();
    // The second tap must have no effect; the load count of 1 below depends on it.
    Vex().TurnOfClicktoContinue();
    world->Step(2);
    EXPECT_EQ(Active(), "Level0");
    EXPECT_EQ(Loads("Level0"), 1);
    EXPECT_FALSE(Shown("TapToContinue"));
    EXPECT_FALSE(Shown("LoadingText"));
    // The screen fades out after a second and is hidden with its opacity restored.
    auto& group = *world->Find("Screen")->GetComponent<CanvasGroup>();
    // About 0.3 s into the fade, so the opacity lies strictly between 0 and 1. Half a second later
    // the fade is over.
    world->Advance(1.3);
    EXPECT_LT(group.alpha, 1.0f);
    EXPECT_GT(group.alpha, 0.0f);
    world->Advance(0.5);
    EXPECT_FALSE(Shown("Screen"));
    EXPECT_EQ(group.alpha, 1.0f);
}

TEST_F(VexLoadingTest, BeforeGameplayContinuesByItselfFiveSecondsLater) {
    struct Case {
        float customDelay;
        double continueAt;
    };
    // A custom delay of 0 means the component's own Delay of 2, so the control comes at 3 + 2 = 5
    // s. A delay of 4 replaces it and gives 3 + 4 = 7 s.
    for (Case c : {Case{0, 5.0}, Case{4, 7.0}}) {
        SCOPED_TRACE(c.customDelay);
        Vex().BeforeGameplayLoadScene("Level0", c.customDelay);
        EXPECT_FLOAT_EQ(Vex().TempDelay, c.customDelay == 0 ? 2.0f : c.customDelay);
        EXPECT_NEAR(UntilContinue(), c.continueAt, 0.1);
        // 4.9 s and then 0.2 s more enclose the five-second mark from both sides.
        world->Advance(4.9);
        EXPECT_NE(Active(), "Level0");
        world->Advance(0.2);
        world->Step(2);
        EXPECT_EQ(Active(), "Level0");
        // Returns to the boot scene so that the next round's check that Level0 is not yet active
        // means something.
        world->runtime().Scenes().LoadSceneNow("Boot");
        world->Step();
    }
}

TEST_F(VexLoadingTest, TapBeforeTheScheduledContinueActivatesOnce) {
    Vex().BeforeGameplayLoadScene("Level0", 0);
    UntilContinue();
    world->Advance(1);
    Vex().TurnOfClicktoContinue();
    world->Step(2);
    EXPECT_EQ(Active(), "Level0");
    // One of the five seconds had passed at the tap, so six more go well beyond the moment the
    // scheduled call was due.
    world->Advance(6);  // the scheduled call was cancelled
    EXPECT_EQ(Loads("Level0"), 1);
    EXPECT_FALSE(Vex().IsInvoking("TurnOfClicktoContinue"));
}

TEST_F(VexLoadingTest, CalledWhilePausedItStillEnds) {
    // With time stopped, waits that follow the time scale would never finish, so the load has to
    // set the scale back to 1 itself.
    Time::SetTimeScale(0);
    Vex().SplashLoad("Level0");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_NEAR(UntilContinue(), 5.0, 0.1);
}

TEST_F(VexLoadingTest, TapBeforeTheContinueStepAndASecondLoadAreIgnored) {
    Vex().SplashLoad("Level0");
    world->Advance(1);
    Vex().TurnOfClicktoContinue();  // nothing to let in yet
    // The early tap must not be remembered as the one tap, or the real one further down would be
    // ignored.
    EXPECT_FALSE(Vex().IsCalled);
    Vex().DefaultLoadScene("Level0");  // a load is under way
    UntilContinue();
    Vex().TurnOfClicktoContinue();
    world->Step(2);
    EXPECT_EQ(Loads("Level0"), 1);
}

// A loading screen saved with the state of an earlier load: the splash load starts afresh.
struct VexLoadingSavedStateTest : VexLoadingTest {
    void SetUp() override {
        // Set before the base SetUp runs, as that is where the fields go into the scene.
        moreFields = {{"IsCalled", true}, {"autoClick", true}, {"TempDelay", 9.0}};
        VexLoadingTest::SetUp();
    }
};

TEST_F(VexLoadingSavedStateTest, SplashLoadStartsAfresh) {
    // Confirms that the saved values really arrived; otherwise the checks after SplashLoad would
    // pass without proving a reset.
    EXPECT_TRUE(Vex().IsCalled);
    EXPECT_FLOAT_EQ(Vex().TempDelay, 9.0f);
    Vex().SplashLoad("Level0");
    EXPECT_FALSE(Vex().IsCalled);
    EXPECT_FALSE(Vex().autoClick);
    // A leftover TempDelay of 9 would give 3 + 9 = 12 s instead of 5.
    EXPECT_NEAR(UntilContinue(), 5.0, 0.1);
    world->Advance(6);  // no auto-continue
    EXPECT_EQ(Active(), "Boot");
    Vex().TurnOfClicktoContinue();
    world->Step(2);
    EXPECT_EQ(Active(), "Level0");
}

TEST_F(VexLoadingTest, LaterCopyRemovesItselfAndDefaultLoadHidesTheScreen) {
    VexLoading* first = &Vex();
    // Additive loading keeps the first boot scene's objects and brings in a second VexLoading,
    // which must give way to the first.
    world->runtime().Scenes().LoadSceneNow("Boot", LoadSceneMode::Additive);
    world->Step();
    EXPECT_EQ(VexLoading::Instance(), first);
    Vex().DefaultLoadScene("Level0");
    EXPECT_TRUE(Shown("Screen"));
    // Three frames are enough here: no minimum wait, no tap and no slow fade as after the splash
    // load.
    world->Step(3);
    EXPECT_EQ(Active(), "Level0");
    EXPECT_FALSE(Shown("Screen"));
}

}  // namespace
}  // namespace engine::testing
