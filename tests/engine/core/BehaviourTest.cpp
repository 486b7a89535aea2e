/*
 * Checks when the runtime calls the callbacks of behaviours and services, and that one failing or
 * destroying something does not upset the rest. The tests build objects in a World, from JSON or
 * directly, advance it by frames and compare the order of entries written to a journal by Probe or
 * by the phase classes here. Errors thrown from callbacks are looked for in the runtime's log. The
 * journals are static and outlive a World, so a test clears them before it records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/World.h"
#include "tests/engine/core/Probe.h"

namespace engine::testing {
namespace {

using J = std::vector<std::string>;

// Creates an object in the middle of the update pass, once only, so that later steps show just the
// new object's callbacks.
class Spawner : public Behaviour {
public:
    void Update() override {
        if (spawned) return;
        spawned = true;
        auto& go = GameObject::Create("late");
        auto& p = go.AddComponent<Probe>();
        // Without this flag a Probe counts its updates but leaves them out of the journal.
        p.logUpdates = true;
    }
    bool spawned = false;
};

struct BehaviourTest : ::testing::Test {
    void SetUp() override {
        // The journal is shared by all probes and would otherwise still hold an earlier test's
        // entries.
        Probe::Journal().clear();
        // Scenes loaded from JSON name the type "Probe", so it has to be registered before any
        // load.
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
    // Loading alone runs Awake and OnEnable, object by object, before any frame; the inactive "c"
    // gets neither.
    EXPECT_EQ(Probe::Journal(), (J{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    world.Step();
    EXPECT_EQ(Probe::Journal(), (J{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start"}));
    auto* a = world.Find("a")->GetComponent<Probe>();
    world.Step(2);
    // One update from the first step, which also ran Start, and two from the next two.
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
    // The second activation adds OnEnable but no Awake, and Start waits for the step after all the
    // switching.
    EXPECT_EQ(Probe::Journal(), (J{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable", "c.Start"}));
}

TEST_F(BehaviourTest, ObjectCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    world.Add<Spawner>("spawner");
    world.Step();  // spawner starts and spawns during its Update
    // Awake and OnEnable ran at once inside AddComponent, but Start and the first Update did not
    // join the frame already under way.
    EXPECT_EQ(Probe::Journal(), (J{"late.Awake", "late.OnEnable"}));
    world.Step();
    EXPECT_EQ(Probe::Journal(), (J{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(BehaviourTest, DisabledBehaviourGetsNoUpdateAndStartWaitsForEnable) {
    auto& p = world.Add<Probe>("p");
    p.SetEnabled(false);
    world.Step(3);
    EXPECT_EQ(p.updates, 0);
    // The probe was enabled when added, so it has Awake and OnEnable behind it, but it was
    // disabled before a frame could start it.
    EXPECT_EQ(Probe::Journal(), (J{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    p.SetEnabled(true);
    world.Step();
    // Start and the first Update share this frame. Start is still the last entry because updates
    // are not logged here.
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
    // Only the effective state follows the parent; the child's own flag stays set.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    world.Step();
    // The single update dates from the step before the parent was switched off.
    EXPECT_EQ(p.updates, 1);
    EXPECT_EQ(Probe::Journal().back(), "child.OnDisable");
}

TEST_F(BehaviourTest, AwakeMayDestroyASiblingThatIsStillToBeAwoken) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        // DestroyImmediate frees the victim during the call, while the activation pass that called
        // Awake is still running.
        void Awake() override { Object::DestroyImmediate(victim.Get()); }
    };
    auto& parent = world.Create("parent");
    // Inactive before the components are added, so that their Awake waits for the activation below
    // and both fall in one pass.
    parent.SetActive(false);
    auto& a = world.Create("a");
    auto& b = world.Create("b");
    // a is attached before b, which puts its Awake ahead of b's.
    a.GetTransform().SetParent(&parent.GetTransform());
    b.GetTransform().SetParent(&parent.GetTransform());
    a.AddComponent<Killer>().victim = Ref<GameObject>(b);
    b.AddComponent<Probe>();
    parent.SetActive(true);  // a's Awake frees b while b is still waiting for its callbacks
    EXPECT_EQ(world.Find("b"), nullptr);
    // b was freed before its own Awake, so it gets no callback at all, not even OnDestroy.
    EXPECT_TRUE(Probe::Journal().empty());
}

TEST_F(BehaviourTest, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Added before the probe, so that the exception comes first and the probe's update shows the
    // pass went on.
    world.Add<Thrower>("t");
    auto& p = world.Add<Probe>("p");
    world.Step();
    EXPECT_EQ(p.updates, 1);
    bool logged = false;
    for (auto& e : world.runtime().GetLog().Entries()) logged |= e.message.find("boom") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Throws from the one callback named in ThrowIn(); quiet otherwise.
class Thrower : public Behaviour {
public:
    // One setting shared by all instances, because the scene loader creates the Thrower and its
    // Awake runs before the test can reach it.
    static std::string& ThrowIn() {
        static std::string which;
        return which;
    }
    void Awake() override { Maybe("Awake"); }
    void OnEnable() override { Maybe("OnEnable"); }
    void Start() override { Maybe("Start"); }
    void OnDisable() override { Maybe("OnDisable"); }
    void OnDestroy() override { Maybe("OnDestroy"); }
    void OnApplicationPause(bool) override { Maybe("OnApplicationPause"); }
    void OnApplicationFocus(bool) override { Maybe("OnApplicationFocus"); }
    void OnApplicationQuit() override { Maybe("OnApplicationQuit"); }
    // Reports itself as "Invoke", since the test reaches it through Invoke("Boom") and the table
    // lists it under that name.
    void Boom() { Maybe("Invoke"); }

private:
    static void Maybe(const char* callback) {
        // Compares the text, not the pointers, as the left side is a std::string.
        if (ThrowIn() == callback) throw std::runtime_error(std::string("thrown from ") + callback);
    }
};

// Both texts must occur in the same Error entry, so a message naming the callback cannot pair up
// with an exception text from another entry.
bool Logged(World& w, const std::string& a, const std::string& b = "") {
    for (auto& e : w.runtime().GetLog().Entries())
        if (e.level == LogLevel::Error && e.message.find(a) != std::string::npos && e.message.find(b) != std::string::npos) return true;
    return false;
}

// Runs one fresh world per case, with the Thrower ahead of the Probe under a common root. The
// callback under test is made to throw, and the Probe must still get its own call. The same
// callback can appear several times because it's reached by different routes, such as OnDestroy by
// delayed or immediate destruction or by loading another scene.
TEST(Callbacks, AnExceptionFromAnyCallbackIsLoggedAndThePassGoesOn) {
    RegisterProbe();
    // Registering Boom as an operation is what lets Invoke find it by name.
    ComponentRegistry::Global().Register<Thrower>("Thrower").Operation("Boom", &Thrower::Boom);
    // "t" throws; "p", a sibling called after it in the same pass, must still get its call.
    const char* scene = R"({"objects": [{"id": "root"},
        {"id": "t", "parent": "root", "components": [{"type": "Thrower"}]},
        {"id": "p", "parent": "root", "components": [{"type": "Probe"}]}]})";
    struct Case {
        const char* callback;
        const char* probeGets;
        // Null where loading the scene already causes the callback, as for Awake and OnEnable.
        std::function<void(World&, GameObject& root, Thrower& t, Probe& p)> trigger;
    };
    const Case cases[] = {
        {"Awake", "Awake", nullptr},
        {"OnEnable", "OnEnable", nullptr},
        {"Start", "Start", [](World& w, GameObject&, Thrower&, Probe&) { w.Step(); }},
        {"OnDisable", "OnDisable", [](World&, GameObject& root, Thrower&, Probe&) { root.SetActive(false); }},
        {"OnDisable", "OnDisable", [](World&, GameObject&, Thrower& t, Probe& p) { t.SetEnabled(false), p.SetEnabled(false); }},
        {"OnDestroy", "OnDestroy", [](World& w, GameObject& root, Thrower&, Probe&) { Object::Destroy(&root), w.Step(); }},
        {"OnDestroy", "OnDestroy", [](World&, GameObject& root, Thrower&, Probe&) { Object::DestroyImmediate(&root); }},
        {"OnDestroy", "OnDestroy", [](World&, GameObject&, Thrower& t, Probe& p) { Object::DestroyImmediate(&t), Object::DestroyImmediate(&p); }},
        {"OnDestroy", "OnDestroy", [](World& w, GameObject&, Thrower&, Probe&) { w.LoadJson(R"({"objects": []})", "Next"); }},
        {"Invoke", "Ping", [](World& w, GameObject&, Thrower& t, Probe& p) { t.Invoke("Boom", 0), p.Invoke("Ping", 0), w.Step(); }},
        {"OnApplicationPause", "OnApplicationPause", [](World& w, GameObject&, Thrower&, Probe&) { w.runtime().SendApplicationPause(true); }},
        {"OnApplicationFocus", "OnApplicationFocus", [](World& w, GameObject&, Thrower&, Probe&) { w.runtime().SendApplicationFocus(false); }},
        {"OnApplicationQuit", "OnApplicationQuit", [](World& w, GameObject&, Thrower&, Probe&) { w.runtime().Quit(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.callback) + " -> " + c.probeGets);
        Probe::Journal().clear();
        // Has to be set before the load, which already runs Awake and OnEnable.
        Thrower::ThrowIn() = c.callback;
        World w;
        ASSERT_NO_THROW(w.LoadJson(scene));
        GameObject* root = w.Find("root");
        ASSERT_NE(root, nullptr);
        if (c.trigger) {
            auto* t = w.Find("t")->GetComponent<Thrower>();
            auto* p = w.Find("p")->GetComponent<Probe>();
            ASSERT_TRUE(t && p);
            EXPECT_NO_THROW(c.trigger(w, *root, *t, *p));
        }
        // For the Invoke case this looks for: Invoke("Boom") of Thrower on 't' failed.
        EXPECT_TRUE(Logged(w, std::string(c.callback) + (c.callback == std::string("Invoke") ? "(\"Boom\")" : "") +
                                  " of Thrower on 't' failed", std::string("thrown from ") + c.callback));
        auto& j = Probe::Journal();
        EXPECT_NE(std::find(j.begin(), j.end(), std::string("p.") + c.probeGets), j.end());
        // Two more frames show that the failure left the world able to run.
        EXPECT_NO_THROW(w.Step(2));
    }
    // The setting is static and would otherwise outlast this test.
    Thrower::ThrowIn().clear();
}

// One frame's steps in the order docs/engine/lifecycle.md gives them, service hooks included.
std::vector<std::string>& FrameJournal() {
    static std::vector<std::string> j;
    return j;
}

// Each hook writes its own name to the journal that PhaseProbe also uses, so service and behaviour
// steps appear in one sequence.
struct PhaseService : Service {
    void OnInput() override { FrameJournal().push_back("OnInput"); }
    void OnFixedStep(float) override { FrameJournal().push_back("OnFixedStep"); }
    void OnPoll() override { FrameJournal().push_back("OnPoll"); }
    void OnTweens() override { FrameJournal().push_back("OnTweens"); }
    void OnLayout() override { FrameJournal().push_back("OnLayout"); }
    void OnRender() override { FrameJournal().push_back("OnRender"); }
    void OnEndOfFrame() override { FrameJournal().push_back("OnEndOfFrame"); }
};

// Writes the callbacks, the invoked operation and the two resumed sequences to the frame journal.
struct PhaseProbe : Behaviour {
    // Limits a second probe to its Start entry, so that its other callbacks do not appear twice in
    // the expected order.
    bool startOnly = false;
    void Note(const char* what) {
        if (!startOnly) FrameJournal().push_back(what);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    // The two texts tell the late probe's Start from that of the first one, which must not show up
    // in the recorded frame.
    void Start() override { FrameJournal().push_back(startOnly ? "Start" : "Start (first frame)"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Invoke"); }
    // Notes the point in the frame where a sequence waiting for the next frame is resumed.
    Sequence AfterFrame() {
        co_await NextFrame();
        Note("NextFrame");
    }
    // The same for a sequence waiting for the end of the frame, which comes after rendering.
    Sequence AtEnd() {
        co_await EndOfFrame();
        Note("EndOfFrame");
    }
};

// Uses one tick to get a probe started, then sets up work of each kind and records a single second
// tick.
TEST(FrameOrder, OneFrameRunsItsStepsInTheDocumentedOrder) {
    World w;
    ComponentRegistry::Global().Register<PhaseProbe>("PhaseProbe").Operation("Ping", &PhaseProbe::Ping);
    w.runtime().Install<PhaseService>(std::make_unique<PhaseService>());
    auto& p = w.Add<PhaseProbe>("p");
    w.runtime().Tick(0.01);  // p starts; no fixed step is due yet
    // Drops the first tick's entries, leaving just the frame under test.
    FrameJournal().clear();
    // Added after the first tick, so its Start falls in the recorded frame.
    w.Add<PhaseProbe>("late").startOnly = true;
    p.StartSequence(p.AfterFrame());
    p.StartSequence(p.AtEnd());
    p.Invoke("Ping", 0);
    // The 0.005 s delay is shorter than the coming 0.015 s tick, so the destruction falls due in
    // that frame and is carried out last.
    Object::Destroy(&p.GetGameObject(), 0.005f);
    // 0.01 + 0.015 = 0.025 s has built up, enough for one fixed step but not for two.
    w.runtime().Tick(0.015);  // one fixed step of 0.02 s
    EXPECT_EQ(FrameJournal(), (J{"OnInput", "FixedUpdate", "OnFixedStep", "Start", "Update", "OnPoll", "NextFrame", "Invoke", "OnTweens",
                                 "LateUpdate", "OnLayout", "OnRender", "EndOfFrame", "OnEndOfFrame", "OnDestroy"}));
}

// An object with a huge name (from scene data) is named by its first bytes in the engine's errors.
struct Crasher : Behaviour {
    void Update() override { throw std::runtime_error("update failed"); }
};

TEST(Callbacks, ErrorsNameAnObjectWithAHugeNameByAShortPrefix) {
    World w;
    // 1 << 20 is 1048576, the byte count that the shortened name must mention.
    const std::string huge(1 << 20, 'o');
    auto& f = w.Add<Crasher>(huge);
    w.Step();
    // 40 is outside the layer range, which gives a second error from a different place than the
    // failed Update.
    f.GetGameObject().SetLayer(40);
    int seen = 0;
    for (auto& e : w.runtime().GetLog().Entries()) {
        if (e.level != LogLevel::Error) continue;
        ++seen;
        // The limit is far below the name's length, so the full name cannot be in the message; the
        // substr calls keep a failing test's output short too.
        EXPECT_LT(e.message.size(), 200u) << e.message.substr(0, 300);
        EXPECT_NE(e.message.find("'oooo"), std::string::npos) << e.message.substr(0, 300);
        EXPECT_NE(e.message.find("...' (1048576 bytes)"), std::string::npos) << e.message.substr(0, 300);
    }
    // One error from Update and one from SetLayer; this also keeps the loop from passing with
    // nothing to check.
    EXPECT_EQ(seen, 2);
}

// The service throws in OnPoll in all three frames and the sequence's condition throws when it's
// tested. The probe's three updates show that the frames carried on.
TEST(Callbacks, ServiceHooksAndSequenceConditionsThatThrowAreLoggedAndTheFrameGoesOn) {
    struct Failing : Service {
        void OnPoll() override { throw std::runtime_error("poll failed"); }
    };
    struct Waiter : Behaviour {
        bool after = false;
        Sequence Run() {
            // The return type is spelled out because a body that only throws would be deduced as
            // void, not bool.
            co_await Until([]() -> bool { throw std::runtime_error("condition failed"); });
            after = true;
        }
    };
    World w;
    RegisterProbe();
    Probe::Journal().clear();
    w.runtime().Install<Failing>(std::make_unique<Failing>());
    auto& waiter = w.Add<Waiter>("w");
    auto handle = waiter.StartSequence(waiter.Run());
    auto& p = w.Add<Probe>("p");
    EXPECT_NO_THROW(w.Step(3));
    EXPECT_EQ(p.updates, 3);
    EXPECT_TRUE(Logged(w, "OnPoll of service", "poll failed"));
    EXPECT_TRUE(Logged(w, "condition of sequence", "condition failed"));
    // A condition that throws ends its sequence: it's neither retried nor resumed, so the line
    // after the wait does not run.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(waiter.after);
}

TEST(Callbacks, ApplicationCallbackThatFreesALaterBehaviourSkipsIt) {
    // Frees its victim from whichever application callback is sent, while the runtime is still
    // going through the behaviours.
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        void OnApplicationPause(bool) override { Object::DestroyImmediate(victim.Get()); }
        void OnApplicationFocus(bool) override { Object::DestroyImmediate(victim.Get()); }
        void OnApplicationQuit() override { Object::DestroyImmediate(victim.Get()); }
    };
    const std::function<void(Runtime&)> sends[] = {
        [](Runtime& rt) { rt.SendApplicationPause(true); },
        [](Runtime& rt) { rt.SendApplicationFocus(false); },
        [](Runtime& rt) { rt.Quit(); },
    };
    for (auto& send : sends) {
        World w;
        RegisterProbe();
        Probe::Journal().clear();
        auto& victim = w.Create("victim");
        // The killer's component is added before the victim's Probe, although the victim object is
        // older, so that it's called first.
        w.Create("killer").AddComponent<Killer>().victim = Ref<GameObject>(victim);
        victim.AddComponent<Probe>();
        // Gets both behaviours started, so that the journal holds the Probe's Start before the
        // callback is sent.
        w.Step();
        send(w.runtime());
        EXPECT_EQ(w.Find("victim"), nullptr);
        // Its OnDisable and OnDestroy, but not the application callback it was freed before.
        EXPECT_EQ(Probe::Journal(), (J{"victim.Awake", "victim.OnEnable", "victim.Start", "victim.OnDisable", "victim.OnDestroy"}));
    }
}

// 40 becomes 31 and -3 becomes 0, with one error each; 7 is in range and adds none, hence two in
// total.
TEST_F(BehaviourTest, LayersOutsideTheRangeAreClampedWithAnError) {
    auto& go = world.Create("layered");
    go.SetLayer(40);
    EXPECT_EQ(go.Layer(), 31);
    go.SetLayer(-3);
    EXPECT_EQ(go.Layer(), 0);
    go.SetLayer(7);
    EXPECT_EQ(go.Layer(), 7);
    int errors = 0;
    // Adds 1 for each Error entry that names the object, as the comparison's bool converts to 0 or
    // 1.
    for (auto& e : world.runtime().GetLog().Entries()) errors += e.level == LogLevel::Error && e.message.find("'layered'") != std::string::npos;
    EXPECT_EQ(errors, 2);
}

}  // namespace
}  // namespace engine::testing
