#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Event.h"
#include "engine/time/Time.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

class Target : public Behaviour {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void SetCount(int n) { calls.push_back("SetCount" + std::to_string(n)); }
    void Scale(float f) { calls.push_back("Scale" + std::to_string(static_cast<int>(f * 10))); }
    void Say(const std::string& s) { calls.push_back("Say" + s); }
    void Follow(Transform* t) { calls.push_back("Follow" + (t ? t->Name() : std::string("null"))); }
};

class Emitter : public Behaviour {
public:
    Event onFire;
};

void RegisterTypes() {
    ComponentRegistry::Global()
        .Register<Target>("Target")
        .Operation("Ping", &Target::Ping)
        .Operation("SetCount", &Target::SetCount)
        .Operation("Scale", &Target::Scale)
        .Operation("Say", &Target::Say)
        .Operation("Follow", &Target::Follow);
    ComponentRegistry::Global().Register<Emitter>("Emitter").Field("onFire", &Emitter::onFire);
}

const char* kScene = R"({"objects": [
  {"id": "t", "components": [{"type": "Target"}]},
  {"id": "anchor"},
  {"id": "e", "components": [{"type": "Emitter", "onFire": [
      {"target": "t", "component": "Target", "operation": "Ping"},
      {"target": "t", "component": "Target", "operation": "SetCount", "arg": 3},
      {"target": "t", "component": "Target", "operation": "Scale", "arg": 0.5},
      {"target": "t", "component": "Target", "operation": "Say", "arg": "hi"},
      {"target": "t", "component": "Target", "operation": "Follow", "arg": "anchor"},
      {"target": "anchor", "component": "GameObject", "operation": "SetActive", "arg": false}
  ]}]}
]})";

TEST(Event, PersistentCallsRunInOrderAndSurviveRemoveAllListeners) {
    RegisterTypes();
    World world;
    world.LoadJson(std::string(kScene));
    auto* t = world.Find("t")->GetComponent<Target>();
    auto* e = world.Find("e")->GetComponent<Emitter>();
    int listened = 0;
    auto token = e->onFire.AddListener([&] { ++listened; });
    e->onFire.Invoke();
    EXPECT_EQ(t->calls, (std::vector<std::string>{"Ping", "SetCount3", "Scale5", "Sayhi", "Followanchor"}));
    EXPECT_FALSE(world.Find("anchor")->ActiveSelf());
    EXPECT_EQ(listened, 1);
    e->onFire.RemoveAllListeners();
    e->onFire.Invoke();
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(t->calls.size(), 10u);
    e->onFire.RemoveListener(token);  // already gone: harmless
}

TEST(Event, CallToDestroyedTargetIsSkipped) {
    RegisterTypes();
    World world;
    world.LoadJson(std::string(kScene));
    auto* e = world.Find("e")->GetComponent<Emitter>();
    Object::DestroyImmediate(world.Find("t"));
    e->onFire.Invoke();
    EXPECT_FALSE(world.Find("anchor")->ActiveSelf());
}

TEST(Signal, MemberFunctionsAreAddedAndRemovedByIdentity) {
    struct Counter {
        int a = 0, b = 0;
        void A(int n) { a += n; }
        void B(int n) { b += n; }
    } c;
    Signal<int> s;
    s.Add(&c, &Counter::A);
    s.Add(&c, &Counter::A);  // same pair once
    s.Add(&c, &Counter::B);
    s.Invoke(2);
    EXPECT_EQ(c.a, 2);
    EXPECT_EQ(c.b, 2);
    s.Remove(&c, &Counter::A);
    s.Invoke(1);
    EXPECT_EQ(c.a, 2);
    EXPECT_EQ(c.b, 3);
}

class Delayed : public Behaviour {
public:
    int fired = 0;
    void Fire() { ++fired; }
};

TEST(Invoke, CallsByNameOnGameTimeAndCanBeCancelled) {
    ComponentRegistry::Global().Register<Delayed>("Delayed").Operation("Fire", &Delayed::Fire);
    World world;
    auto& d = world.Add<Delayed>("d");
    d.Invoke("Fire", 0.5f);
    EXPECT_TRUE(d.IsInvoking("Fire"));
    Time::SetTimeScale(0);
    world.Advance(1.0);
    EXPECT_EQ(d.fired, 0);
    Time::SetTimeScale(1);
    world.Advance(0.55);
    EXPECT_EQ(d.fired, 1);
    EXPECT_FALSE(d.IsInvoking("Fire"));
    d.InvokeRepeating("Fire", 0.1f, 0.1f);
    world.Advance(0.35);
    EXPECT_EQ(d.fired, 4);
    d.CancelInvoke("Fire");
    world.Advance(0.5);
    EXPECT_EQ(d.fired, 4);
    d.Invoke("Missing", 0);
    world.Step();
    EXPECT_TRUE(world.runtime().GetLog().Contains("Trying to Invoke method: Delayed.Missing couldn't be called."));
}

}  // namespace
}  // namespace engine::testing
