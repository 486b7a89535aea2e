#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/World.h"
#include "tests/engine/core/Probe.h"

namespace engine::testing {
namespace {

using J = std::vector<std::string>;

class Spawner : public Behaviour {
public:
    void Update() override {
        if (spawned) return;
        spawned = true;
        auto& go = GameObject::Create("late");
        auto& p = go.AddComponent<Probe>();
        p.logUpdates = true;
    }
    bool spawned = false;
};

struct BehaviourTest : ::testing::Test {
    void SetUp() override {
        Probe::Journal().clear();
        RegisterProbe();
    }
    World world;
};

TEST_F(BehaviourTest, AwakeAndOnEnableOfEveryObjectComeBeforeAnyStart) {
    world.LoadJson(R"({"objects": [
        {"id": "a", "components": [{"type": "Probe"}]},
        {"id": "b", "components": [{"type": "Probe"}]},
        {"id": "c", "active": false, "components": [{"type": "Probe"}]}
    ]})");
    EXPECT_EQ(Probe::Journal(), (J{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    world.Step();
    EXPECT_EQ(Probe::Journal(), (J{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start"}));
    auto* a = world.Find("a")->GetComponent<Probe>();
    world.Step(2);
    EXPECT_EQ(a->updates, 3);  // Start once, then Update in the same and every later frame
    EXPECT_EQ(std::count(Probe::Journal().begin(), Probe::Journal().end(), "a.Start"), 1);
}

TEST_F(BehaviourTest, InactiveObjectIsAwokenOnFirstActivationOnly) {
    world.LoadJson(R"({"objects": [{"id": "c", "active": false, "components": [{"type": "Probe"}]}]})");
    GameObject* c = world.Find("c");
    world.Step();
    EXPECT_TRUE(Probe::Journal().empty());
    c->SetActive(true);
    c->SetActive(false);
    c->SetActive(true);
    world.Step();
    EXPECT_EQ(Probe::Journal(), (J{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable", "c.Start"}));
}

TEST_F(BehaviourTest, ObjectCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    world.Add<Spawner>("spawner");
    world.Step();  // spawner starts and spawns during its Update
    EXPECT_EQ(Probe::Journal(), (J{"late.Awake", "late.OnEnable"}));
    world.Step();
    EXPECT_EQ(Probe::Journal(), (J{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(BehaviourTest, DisabledBehaviourGetsNoUpdateAndStartWaitsForEnable) {
    auto& p = world.Add<Probe>("p");
    p.SetEnabled(false);
    world.Step(3);
    EXPECT_EQ(p.updates, 0);
    EXPECT_EQ(Probe::Journal(), (J{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    p.SetEnabled(true);
    world.Step();
    EXPECT_EQ(p.updates, 1);
    EXPECT_EQ(Probe::Journal().back(), "p.Start");
}

TEST_F(BehaviourTest, DeactivatingParentDisablesChildren) {
    auto& parent = world.Create("parent");
    auto& child = world.Create("child");
    auto& p = child.AddComponent<Probe>();
    child.GetTransform().SetParent(&parent.GetTransform());
    world.Step();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    world.Step();
    EXPECT_EQ(p.updates, 1);
    EXPECT_EQ(Probe::Journal().back(), "child.OnDisable");
}

TEST_F(BehaviourTest, AwakeMayDestroyASiblingThatIsStillToBeAwoken) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        void Awake() override { Object::DestroyImmediate(victim.Get()); }
    };
    auto& parent = world.Create("parent");
    parent.SetActive(false);
    auto& a = world.Create("a");
    auto& b = world.Create("b");
    a.GetTransform().SetParent(&parent.GetTransform());
    b.GetTransform().SetParent(&parent.GetTransform());
    a.AddComponent<Killer>().victim = Ref<GameObject>(b);
    b.AddComponent<Probe>();
    parent.SetActive(true);  // a's Awake frees b while b is still waiting for its callbacks
    EXPECT_EQ(world.Find("b"), nullptr);
    EXPECT_TRUE(Probe::Journal().empty());
}

TEST_F(BehaviourTest, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    world.Add<Thrower>("t");
    auto& p = world.Add<Probe>("p");
    world.Step();
    EXPECT_EQ(p.updates, 1);
    bool logged = false;
    for (auto& e : world.runtime().GetLog().Entries()) logged |= e.message.find("boom") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace engine::testing
