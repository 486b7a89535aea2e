/*
 * Exercises events wired up in scene JSON, listeners added from code, Signal slots and the timed
 * calls of a behaviour. The Event tests that load a scene fire an Emitter and read the effects
 * back from the strings a Target collected. Several Event and Signal tests change the list of
 * receivers, or free an object, in the middle of an Invoke and then check which receivers still
 * ran. RegisterTypes has to run before a scene naming these types is loaded, because the loader
 * finds them in the global ComponentRegistry.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Event.h"
#include "engine/time/Time.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

// Each operation appends its name and argument to `calls`, so a single vector comparison checks
// order, number of calls and argument conversion together.
class Target : public Behaviour {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void SetCount(int n) { calls.push_back("SetCount" + std::to_string(n)); }
    // Multiplies by ten and cuts to an integer, so 0.5 is recorded as "Scale5" and float
    // formatting stays out of the comparison.
    void Scale(float f) { calls.push_back("Scale" + std::to_string(static_cast<int>(f * 10))); }
    void Say(const std::string& s) { calls.push_back("Say" + s); }
    void Follow(Transform* t) { calls.push_back("Follow" + (t ? t->Name() : std::string("null"))); }
};

class Emitter : public Behaviour {
public:
    Event onFire;
    // Frees the object this component sits on, and `onFire` with it. Nothing may touch a member
    // after this call returns.
    void Vanish() { Object::DestroyImmediate(&GetGameObject()); }
};

// Runs again in each test that loads these types, so the registry has to accept the same name more
// than once in a process.
void RegisterTypes() {
    ComponentRegistry::Global()
        .Register<Target>("Target")
        .Operation("Ping", &Target::Ping)
        .Operation("SetCount", &Target::SetCount)
        .Operation("Scale", &Target::Scale)
        .Operation("Say", &Target::Say)
        .Operation("Follow", &Target::Follow);
    ComponentRegistry::Global().Register<Emitter>("Emitter").Field("onFire", &Emitter::onFire).Operation("Vanish", &Emitter::Vanish);
}

// The arguments cover none, integer, float, string and an object id that has to become a
// Transform. The last call goes to the GameObject itself, so "anchor" needs no component, and its
// active flag shows that the end of the list was reached.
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
    // "Followanchor" shows that the id was resolved to the Transform of "anchor" before the call,
    // and "Scale5" comes from 0.5 * 10.
    EXPECT_EQ(t->calls, (std::vector<std::string>{"Ping", "SetCount3", "Scale5", "Sayhi", "Followanchor"}));
    EXPECT_FALSE(world.Find("anchor")->ActiveSelf());
    EXPECT_EQ(listened, 1);
    e->onFire.RemoveAllListeners();
    e->onFire.Invoke();
    EXPECT_EQ(listened, 1);
    // Five calls per Invoke reach the Target, so two Invokes give 10. The sixth goes to "anchor"
    // and adds no string.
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
    // The five calls ahead of SetActive have lost their target, yet the Invoke goes on to the one
    // that still has its own.
    EXPECT_FALSE(world.Find("anchor")->ActiveSelf());
}

TEST(Event, ACallThatFreesTheEventsOwnerEndsTheInvoke) {
    RegisterTypes();
    World world;
    world.LoadJson(R"({"objects": [
      {"id": "t", "components": [{"type": "Target"}]},
      {"id": "e", "components": [{"type": "Emitter", "onFire": [
          {"target": "t", "component": "Target", "operation": "Ping"},
          {"target": "e", "component": "Emitter", "operation": "Vanish"},
          {"target": "t", "component": "Target", "operation": "SetCount", "arg": 1}
      ]}]}
    ]})");
    auto* t = world.Find("t")->GetComponent<Target>();
    auto* e = world.Find("e")->GetComponent<Emitter>();
    int listened = 0;
    e->onFire.AddListener([&] { ++listened; });
    e->onFire.Invoke();  // frees `e`, and the event with it, in the second call
    EXPECT_EQ(world.Find("e"), nullptr);
    // SetCount is dropped although its target is still alive: once the event is gone, neither the
    // remaining calls nor the listener run.
    EXPECT_EQ(t->calls, (std::vector<std::string>{"Ping"}));
    EXPECT_EQ(listened, 0);
}

TEST(Event, AListenerRemovedWhileTheEventRunsIsNotCalled) {
    Event ev;
    int second = 0;
    // Declared ahead of the listeners and captured by reference, so the first one sees the value
    // assigned after it was added.
    Event::Token token = 0;
    ev.AddListener([&] { ev.RemoveListener(token); });
    token = ev.AddListener([&] { ++second; });
    ev.AddListener([&] { ev.AddListener([&] { ++second; }); });  // added while running: from next time
    ev.Invoke();
    EXPECT_EQ(second, 0);
    ev.Invoke();
    // The first Invoke adds one inner listener without running it. The second runs that one,
    // giving 1, and adds another that would wait for a third.
    EXPECT_EQ(second, 1);
}

TEST(Signal, ASlotRemovedOrFreedWhileTheSignalRunsIsNotCalled) {
    struct Listener : Behaviour {
        int heard = 0;
        Signal<>* signal = nullptr;
        Signal<>::Token token = 0;
        void On() { ++heard; }
        // Unsubscribes only where `signal` was set. The "quiet" case below leaves it null, so
        // there the slot stays in the signal.
        void OnDestroy() override {
            if (signal) signal->Remove(token);
        }
    };
    World world;
    {
        // An earlier slot frees the listener, whose OnDestroy unsubscribes its (plain) slot.
        Signal<> s;
        auto& victim = world.Create("victim");
        auto& l = victim.AddComponent<Listener>();
        Ref<Listener> ref(l);
        s.Add([&] { Object::DestroyImmediate(&victim); });
        l.signal = &s;
        // A plain lambda tells the signal nothing about the life of `l`. Only the Remove in
        // OnDestroy keeps the signal from calling into freed memory.
        l.token = s.Add([&l] { l.On(); });
        s.Invoke();
        EXPECT_FALSE(ref);
        EXPECT_EQ(s.Count(), 1u);
    }
    {
        // By token, from an earlier slot.
        Signal<int> s;
        int later = 0;
        Signal<int>::Token token = 0;
        s.Add([&](int) { s.Remove(token); });
        token = s.Add([&](int n) { later += n; });
        s.Invoke(1);
        EXPECT_EQ(later, 0);
        EXPECT_EQ(s.Count(), 1u);
    }
    {
        // A member slot of a destroyed object is skipped even when nobody removed it.
        Signal<> s;
        auto& l = world.Create("quiet").AddComponent<Listener>();
        s.Add(&l, &Listener::On);
        s.Invoke();
        // Destroy leaves the memory in place until the frame ends, so `l.heard` can still be read
        // below. It stays at 1 from the first Invoke.
        Object::Destroy(&l.GetGameObject());
        s.Invoke();
        EXPECT_EQ(l.heard, 1);
    }
    {
        // A signal freed by its own slot calls no further slot.
        auto owned = std::make_unique<Signal<>>();
        int after = 0;
        owned->Add([&] { owned.reset(); });
        owned->Add([&] { ++after; });
        // Invoke goes through a raw pointer because the first slot empties `owned` while the call
        // is still running.
        Signal<>* raw = owned.get();
        raw->Invoke();
        EXPECT_EQ(owned, nullptr);
        EXPECT_EQ(after, 0);
    }
    {
        // A copy has slots of its own.
        Signal<> a;
        int n = 0;
        auto token = a.Add([&] { ++n; });
        Signal<> b = a;
        // The token from `a` also names the copied slot in `b`. Removing it there leaves `a`
        // alone, so `n` grows once, not twice or not at all.
        b.Remove(token);
        a.Invoke();
        b.Invoke();
        EXPECT_EQ(n, 1);
    }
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
    // Had the repeated pair been kept, A would have run twice and given 4.
    EXPECT_EQ(c.a, 2);
    EXPECT_EQ(c.b, 2);
    s.Remove(&c, &Counter::A);
    s.Invoke(1);
    EXPECT_EQ(c.a, 2);
    // Removing A leaves B subscribed on the same object, so `b` goes from 2 to 3.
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
    // At scale zero a whole second of frames adds no game time, so the 0.5 s delay does not run
    // down.
    Time::SetTimeScale(0);
    world.Advance(1.0);
    EXPECT_EQ(d.fired, 0);
    Time::SetTimeScale(1);
    world.Advance(0.55);
    EXPECT_EQ(d.fired, 1);
    EXPECT_FALSE(d.IsInvoking("Fire"));
    d.InvokeRepeating("Fire", 0.1f, 0.1f);
    world.Advance(0.35);
    // Calls fall at 0.1, 0.2 and 0.3 within the 0.35 s, three on top of the one already counted.
    EXPECT_EQ(d.fired, 4);
    d.CancelInvoke("Fire");
    world.Advance(0.5);
    EXPECT_EQ(d.fired, 4);
    // An unknown name does not throw. It ends up in the log with the class and method names.
    d.Invoke("Missing", 0);
    world.Step();
    EXPECT_TRUE(world.runtime().GetLog().Contains("Trying to Invoke method: Delayed.Missing couldn't be called."));
}

}  // namespace
}  // namespace engine::testing
