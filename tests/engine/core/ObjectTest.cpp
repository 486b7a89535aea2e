/*
 * Pins down when an object, its components and the Refs to them go away, whether by Destroy, by a
 * delay, by DestroyImmediate or because the scene is unloaded. Most tests read the order of
 * callbacks from the Probe journal, and Refs show the moment an object stops counting as alive,
 * which can come before its memory is freed. The fixture empties the journal and registers Probe,
 * so scene JSON can name that type.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/World.h"
#include "tests/engine/core/Probe.h"

namespace engine::testing {
namespace {

struct ObjectTest : ::testing::Test {
    void SetUp() override {
        // The journal is static and would otherwise still hold the entries of the test before.
        Probe::Journal().clear();
        RegisterProbe();
    }
    World world;
};

TEST_F(ObjectTest, DestroyMakesRefsFalseAtOnceAndFreesAtEndOfFrame) {
    auto& go = world.Create("victim");
    auto& child = world.Create("child");
    // Only the parent is destroyed below, so what happens to the child shows that destruction
    // reaches the whole subtree.
    child.GetTransform().SetParent(&go.GetTransform());
    auto& probe = child.AddComponent<Probe>();
    Ref<GameObject> ref(go);
    Ref<Probe> childProbe(probe);
    // Lets Start run first, so the journal ends in "child.Start" and a premature OnDestroy would
    // show up as a later entry.
    world.Step();
    Object::Destroy(&go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(Probe::Journal().back(), "child.Start");  // OnDestroy waits for the end of the frame
    world.Step();
    EXPECT_EQ(Probe::Journal().back(), "child.OnDestroy");
    EXPECT_EQ(world.Find("victim"), nullptr);
    EXPECT_EQ(world.Find("child"), nullptr);
}

TEST_F(ObjectTest, DestroyedBehaviourGetsNoMoreUpdates) {
    auto& p = world.Add<Probe>("p");
    world.Step();
    Object::Destroy(&p.GetGameObject());
    // Still in memory until the frame ends; its Update must not run in that frame.
    world.runtime().Tick(world.dt());
    EXPECT_EQ(Probe::Journal().back(), "p.OnDestroy");
}

TEST_F(ObjectTest, DestroyWithDelayWaitsForGameTime) {
    auto& go = world.Create("later");
    Ref<GameObject> ref(go);
    Object::Destroy(&go, 0.5f);
    // 0.4 s is short of the 0.5 s delay, and the next 0.2 s brings the total to 0.6, past it.
    world.Advance(0.4);
    EXPECT_TRUE(ref);
    world.Advance(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, DestroyImmediateFreesNowAndDestroyingComponentKeepsObject) {
    auto& go = world.Create("holder");
    auto& p = go.AddComponent<Probe>();
    Ref<Probe> ref(p);
    // Given a component, it removes just that one, and the GameObject stays usable for the lookups
    // that follow.
    Object::DestroyImmediate(&p);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(Probe::Journal().back(), "holder.OnDestroy");
    Ref<GameObject> goRef(go);
    Object::DestroyImmediate(&go);
    EXPECT_FALSE(goRef);
}

TEST_F(ObjectTest, OnDestroyMayDestroyPartsOfTheSameTreeAtOnce) {
    // Raw pointers on purpose: by OnDestroy every Ref into the tree already reads false.
    struct Tidy : Behaviour {
        GameObject* other = nullptr;
        Component* part = nullptr;
        void OnDestroy() override {
            // The component goes first because it sits on `other`. The tree is already being torn
            // down, so both requests concern things that are about to be freed anyway.
            Object::DestroyImmediate(part);
            Object::DestroyImmediate(other);
        }
    };
    auto& root = world.Create("root");
    auto& kid = world.Create("kid");
    kid.GetTransform().SetParent(&root.GetTransform());
    auto& probe = kid.AddComponent<Probe>();
    auto& t = root.AddComponent<Tidy>();
    t.other = &kid;
    t.part = &probe;
    Object::DestroyImmediate(&root);
    EXPECT_EQ(world.Find("root"), nullptr);
    EXPECT_EQ(world.Find("kid"), nullptr);
}

TEST_F(ObjectTest, DontDestroyOnLoadSurvivesSingleLoad) {
    world.LoadJson(R"({"objects": [{"id": "keeper"}, {"id": "local"}]})", "First");
    Ref<GameObject> keeper(world.Find("keeper"));
    Ref<GameObject> local(world.Find("local"));
    // Moves the object into the persistent scene, which the Single load below does not replace.
    DontDestroyOnLoad(*keeper);
    world.LoadJson(R"({"objects": []})", "Second");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    EXPECT_EQ(keeper->GetScene(), &world.runtime().Scenes().PersistentScene());
}

TEST_F(ObjectTest, RefToObjectOfUnloadedSceneReadsFalse) {
    world.LoadJson(R"({"objects": [{"id": "x", "components": [{"type": "Probe"}]}]})", "A");
    Ref<Probe> p(world.Find("x")->GetComponent<Probe>());
    world.Step();
    world.LoadJson(R"({"objects": []})", "B");
    EXPECT_FALSE(p);
    // No frame is stepped after the second load, so the unload itself has to run OnDestroy.
    EXPECT_EQ(Probe::Journal().back(), "x.OnDestroy");
}

TEST_F(ObjectTest, FreeingManyObjectsKeepsTheOrderAndCountOfTheRest) {
    // Enough frees that the scene closes the gaps they leave, mixed with objects that stay.
    std::vector<GameObject*> kept;
    std::vector<GameObject*> doomed;
    // Every third object stays, which gives 100 kept and 200 doomed, with the gaps spread evenly
    // between the survivors.
    for (int i = 0; i < 300; ++i) {
        auto& go = world.Create("o" + std::to_string(i));
        (i % 3 == 0 ? kept : doomed).push_back(&go);
    }
    Scene* scene = kept.front()->GetScene();
    // Measured rather than taken as 300, so the checks hold whatever else the scene contains.
    std::size_t before = scene->ObjectCount();
    for (auto* go : doomed) Object::DestroyImmediate(go);
    EXPECT_EQ(scene->ObjectCount(), before - doomed.size());
    auto roots = scene->GetRootGameObjects();
    std::vector<GameObject*> ours;
    // Picks out the kept objects in the scene's own order, so comparing with `kept` checks that
    // the order survived as well as the membership.
    for (auto* r : roots)
        if (std::find(kept.begin(), kept.end(), r) != kept.end())
            ours.push_back(r);
    EXPECT_EQ(ours, kept);
    // Sibling indices only have to rise. They need not be consecutive.
    for (std::size_t i = 1; i < kept.size(); ++i)
        EXPECT_LT(kept[i - 1]->GetTransform().GetSiblingIndex(), kept[i]->GetTransform().GetSiblingIndex());
    // Objects made after the gaps were closed are still found and freed correctly.
    auto& late = world.Create("late");
    // `kept` holds the multiples of three, so index 5 is "o15".
    Object::DestroyImmediate(kept[5]);
    EXPECT_EQ(world.Find("late"), &late);
    EXPECT_EQ(world.Find("o15"), nullptr);
    Object::DestroyImmediate(&late);
    // "late" came and went, so the only net change since the last count is "o15".
    EXPECT_EQ(scene->ObjectCount(), before - doomed.size() - 1);
}

TEST_F(ObjectTest, UnloadWhereOneRootsOnDestroyFreesAnotherRootFreesEachOnce) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        void OnDestroy() override { Object::DestroyImmediate(victim.Get()); }
    };
    world.LoadJson(R"({"objects": [{"id": "a"}, {"id": "b", "components": [{"type": "Probe"}]}, {"id": "c", "components": [{"type": "Probe"}]}]})", "A");
    // Lets the OnDestroy of one root free another root while the unload is still going through the
    // scene.
    world.Find("a")->AddComponent<Killer>().victim = Ref<GameObject>(world.Find("b"));
    world.Step();
    // Drops the start-up callbacks, so the comparison covers the unload alone.
    Probe::Journal().clear();
    world.LoadJson(R"({"objects": []})", "B");
    // "b" can be reached both through Killer and through the unload, yet its pair of callbacks
    // appears once. "a" carries no Probe and leaves no entry.
    EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"b.OnDisable", "b.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(ObjectTest, WhatWasDestroyedEarlierInTheFrameGetsItsCallbacksWhenItsSceneUnloads) {
    // Each case leaves a different part of the tree waiting for destruction when the scene goes:
    // the root, its child, one component, or the root after a delay of 5 s that never runs out.
    struct Case {
        const char* what;
        std::function<void(GameObject& root)> destroy;
    };
    const Case cases[] = {
        {"root", [](GameObject& root) { Object::Destroy(&root); }},
        {"child", [](GameObject& root) { Object::Destroy(&root.GetTransform().GetChild(0)->GetGameObject()); }},
        {"component", [](GameObject& root) { Object::Destroy(root.GetComponent<Probe>()); }},
        {"root later", [](GameObject& root) { Object::Destroy(&root, 5.0f); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.LoadJson(R"({"objects": [{"id": "x", "components": [{"type": "Probe"}]},
                                       {"id": "kid", "parent": "x", "components": [{"type": "Probe"}]}]})", "A");
        world.Step();
        Probe::Journal().clear();
        c.destroy(*world.Find("x"));
        world.LoadJson(R"({"objects": []})", "B");
        // Two more frames give a leftover destroy request the chance to repeat a callback, which
        // would push a count below to 2.
        world.Step(2);
        auto& j = Probe::Journal();
        for (const char* name : {"x", "kid"}) {
            EXPECT_EQ(std::count(j.begin(), j.end(), std::string(name) + ".OnDisable"), 1) << name;
            EXPECT_EQ(std::count(j.begin(), j.end(), std::string(name) + ".OnDestroy"), 1) << name;
        }
    }
}

}  // namespace
}  // namespace engine::testing
