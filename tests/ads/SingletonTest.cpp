// Components found or created on first use, and never created again once one was destroyed.
#include <gtest/gtest.h>

#include "ads/Singleton.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/World.h"

namespace {

// Empty on purpose: what is tested comes from the template. The type's name reappears in the
// created object's name, with a leading tilde, and in the log lines.
class StoreOverlayProbe : public Singleton<StoreOverlayProbe> {};

struct SingletonWorld {
    engine::testing::World world;
    // Members are constructed before the constructor body runs, so the world already exists when
    // the type is registered.
    SingletonWorld() { engine::ComponentRegistry::Global().Register<StoreOverlayProbe>("StoreOverlayProbe"); }
    bool Logged(const std::string& text) { return world.runtime().GetLog().Contains(text); }
};

TEST(Singleton, CreatesAPersistentObjectWhenTheSceneHasNone) {
    SingletonWorld w;
    w.world.LoadJson(R"({"objects": []})");
    auto* made = StoreOverlayProbe::Instance();
    // The empty scene holds no probe, so this first Instance call has to create the object itself.
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetGameObject().Name(), "~StoreOverlayProbe");
    EXPECT_TRUE(w.Logged("[Singleton] An instance of StoreOverlayProbe is needed in the scene, so '~StoreOverlayProbe (GameObject)' "
                         "was created with DontDestroyOnLoad."));
    EXPECT_EQ(StoreOverlayProbe::Instance(), made);
    // Loading another scene would take an ordinary object with it. The same pointer coming back
    // shows that the created one was kept.
    w.world.LoadJson(R"({"objects": []})", "Other");
    EXPECT_EQ(StoreOverlayProbe::Instance(), made) << "survives scene loads";
}

TEST(Singleton, UsesTheOneInTheScene) {
    SingletonWorld w;
    auto& one = w.world.Add<StoreOverlayProbe>("Overlay");
    EXPECT_EQ(StoreOverlayProbe::Instance(), &one);
    EXPECT_TRUE(w.Logged("[Singleton] Using instance already created: Overlay"));
}

TEST(Singleton, KeepsTheFirstOfTwoAndComplains) {
    SingletonWorld w2;
    auto& first = w2.world.Add<StoreOverlayProbe>("First");
    // The second copy neither replaces the first nor goes unnoticed: the lookup returns the one
    // added first and logs the complaint.
    w2.world.Add<StoreOverlayProbe>("Second");
    EXPECT_EQ(StoreOverlayProbe::Instance(), &first);
    EXPECT_TRUE(w2.Logged(
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the scene might fix it."));
}

TEST(Singleton, AnswersNoneAfterAnyInstanceWasDestroyed) {
    SingletonWorld w;
    auto* made = StoreOverlayProbe::Instance();
    ASSERT_TRUE(made);
    // Destroyed at once, without a frame in between, so the very next lookup must already answer
    // null instead of creating a replacement. That state is held per run: Restart clears the flag.
    engine::Object::DestroyImmediate(&made->GetGameObject());
    EXPECT_EQ(StoreOverlayProbe::Instance(), nullptr);
    EXPECT_TRUE(w.Logged(
        "[Singleton] Instance 'StoreOverlayProbe' already destroyed on application quit. Won't create again - returning null."));
    EXPECT_TRUE(StoreOverlayProbe::applicationIsQuitting());
    w.world.Restart();
    EXPECT_FALSE(StoreOverlayProbe::applicationIsQuitting()) << "a new run starts afresh";
}

}  // namespace
