/*
 * Drives an Animator by hand through Advance and checks its state, parameters, warnings, clip
 * events and the pose it writes to a child object. The fixture builds a small world with a tool,
 * its arm and an event probe, and gives the animator a three-state controller made from in-memory
 * clips. Most checks follow one pattern: set a parameter or call Play, advance by a chosen time,
 * then read the state back. Two tests go through the runtime's Tick instead, one for game time and
 * one for a controller loaded from files by name.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/anim/AnimTypes.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "tests/common/World.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Receives clip events and records them, so a test can count calls and see the argument that came
// with each. It hears events by operation name, which works once SetUp has registered its methods
// under those names.
class EventProbe : public Behaviour {
public:
    void Footstep(int i) { calls.push_back(i); }
    void Ping() { ++pings; }
    std::vector<int> calls;
    int pings = 0;
};

std::shared_ptr<AnimationClip> ClipFrom(const char* json, const std::string& name) {
    return AnimationClip::LoadFromJson(Json::parse(json), name);
}

// A hand-held tool's controller: idle, fire (on "Play"), reload (on the trigger), back to idle at
// the end of each; "selected" returns to idle from anywhere.
std::shared_ptr<AnimatorController> ToolController(std::map<std::string, std::shared_ptr<AnimationClip>>& clips) {
    // Idle has an event but no curves, so it leaves the arm alone; the tests rely on that to see
    // the arm's own position while idle plays.
    clips["idle"] = ClipFrom(R"({"length": 1, "events": [{"time": 0.5, "operation": "Footstep", "argument": 7}]})", "idle");
    clips["fire"] = ClipFrom(R"({"length": 0.5, "curves": [{"path": "Arm", "property": "position",
                                  "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 1]}]}]})", "fire");
    // The arm's height during reload is 2 + 2t, for example 2.2 at 0.1 s and 2.4 at 0.2 s; the
    // blending test counts on these numbers.
    clips["reload"] = ClipFrom(R"({"length": 1, "curves": [{"path": "Arm", "property": "position",
                                  "keys": [{"time": 0, "value": [0, 2, 0]}, {"time": 1, "value": [0, 4, 0]}]}]})", "reload");
    // The resolver hands out the same shared pointers that the map holds, so a test that later
    // adds an event to clips["reload"] changes the clip the controller plays. The count check
    // comes before the index because operator[] would insert an empty entry for an unknown name.
    return AnimatorController::LoadFromJson(Json::parse(R"({
        "parameters": [
            {"name": "speed", "type": "float"}, {"name": "grounded", "type": "bool", "default": true},
            {"name": "fireSpeed", "type": "float", "default": 1}, {"name": "Play", "type": "bool"},
            {"name": "selected", "type": "trigger"}, {"name": "reload", "type": "trigger"},
            {"name": "unused", "type": "trigger"}, {"name": "ammo", "type": "int", "default": 4}
        ],
        "defaultState": "idle",
        "states": [
            {"name": "fire", "clip": "fire", "speedParameter": "fireSpeed", "loop": false},
            {"name": "idle", "clip": "idle"},
            {"name": "reload", "clip": "reload", "loop": false}
        ],
        "transitions": [
            {"from": "idle", "to": "fire", "conditions": [{"parameter": "Play", "mode": "equals", "value": true}]},
            {"from": "fire", "to": "idle", "hasExitTime": true, "exitTime": 1},
            {"from": "Any", "to": "reload", "conditions": [{"parameter": "reload", "mode": "trigger"}]},
            {"from": "reload", "to": "idle", "hasExitTime": true, "exitTime": 1},
            {"from": "Any", "to": "idle", "conditions": [{"parameter": "selected", "mode": "trigger"}]}
        ]
    })"), "tool", [&](const std::string& n) { return clips.count(n) ? clips[n] : nullptr; });
}

struct AnimatorTest : ::testing::Test {
    void SetUp() override {
        // Clip events name their target as text, so the methods must be registered under
        // "Footstep" and "Ping" before a clip fires them.
        ComponentRegistry::Global().Register<EventProbe>("AnimEventProbe").Operation("Footstep", &EventProbe::Footstep).Operation("Ping", &EventProbe::Ping);
        // The curves address the path "Arm", which is looked up below the animator's object, hence
        // the parenting. The arm gets its place (9, 9, 9) before the controller is set, and that
        // is the pose the tests expect back wherever no clip animates it.
        arm.GetTransform().SetParent(&tool.GetTransform(), false);
        arm.GetTransform().SetLocalPosition({9, 9, 9});
        animator.SetController(ToolController(clips));
    }
    // While a cross-fade runs this still names the state being left; it changes to the target when
    // the fade is over.
    std::string State() const {
        auto info = animator.GetCurrentAnimatorStateInfo(0);
        return info.name;
    }
    // Returns a count and not a yes or no, because several tests must show that a repeated mistake
    // is logged exactly once.
    int WarningsContaining(const std::string& text) {
        auto& entries = world.runtime().GetLog().Entries();
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
            return e.level == LogLevel::Warning && e.message.find(text) != std::string::npos;
        }));
    }

    // Members are built in this order and destroyed in reverse. The world has to come first, since
    // the objects and components below are references to things created in it.
    testing::World world;
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
    GameObject& tool = world.Create("Tool");
    GameObject& arm = world.Create("Arm");
    Animator& animator = tool.AddComponent<Animator>();
    EventProbe& probe = tool.AddComponent<EventProbe>();
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndLooksStatesUpByName) {
    auto info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("idle"));
    EXPECT_FALSE(info.IsName("fire"));
    EXPECT_FALSE(info.IsName(""));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("idle"));
    EXPECT_NE(Animator::StringToHash("idle"), Animator::StringToHash("fire"));
    EXPECT_TRUE(animator.HasState(0, "reload"));
    EXPECT_FALSE(animator.HasState(0, "dead"));
    // The controller's states are on layer 0, so asking for layer 1 gives an info that matches no
    // idle state.
    EXPECT_FALSE(animator.GetCurrentAnimatorStateInfo(1).IsName("idle"));
    // Play takes effect at once; no Advance is needed before the new state can be read.
    animator.Play("reload");
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("reload"));
    animator.Play("dead");  // unknown: ignored with a warning
    EXPECT_EQ(State(), "reload");
    EXPECT_EQ(WarningsContaining("state 'dead' could not be found"), 1);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    animator.SetTrigger("reload");
    // A trigger can be read through GetBool: true while it is pending, false once a transition has
    // used it up.
    EXPECT_TRUE(animator.GetBool("reload"));
    animator.Advance(0.1f);
    EXPECT_EQ(State(), "reload");
    EXPECT_FALSE(animator.GetBool("reload"));
    // Reload plays to its end and hands back to idle; the spent trigger does not fire again.
    animator.Advance(1.0f);
    EXPECT_EQ(State(), "idle");
    animator.Advance(0.1f);
    EXPECT_EQ(State(), "idle");
    // A trigger no transition tests stays set; a reset one never fires.
    animator.SetTrigger("unused");
    animator.SetTrigger("reload");
    animator.ResetTrigger("reload");
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.GetBool("unused"));
    EXPECT_EQ(State(), "idle");
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheEndOfTheClip) {
    animator.SetBool("Play", true);
    // A step of zero length still evaluates transitions, so this enters fire while its playback
    // time stays at 0.
    animator.Advance(0.0f);
    ASSERT_EQ(State(), "fire");
    // Cleared so that idle, once reached, does not lead straight back into fire.
    animator.SetBool("Play", false);
    animator.SetFloat("fireSpeed", 2.0f);  // 0.5 s clip at double speed
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).length, 0.25f);
    // At double speed 0.2 s covers 0.4 s of the 0.5 s clip, which is 0.8 of it. The next 0.05 s
    // covers the remaining 0.1 s, reaches the exit time of 1 and starts idle from 0.
    animator.Advance(0.2f);
    EXPECT_EQ(State(), "fire");
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.8f, 1e-5);
    animator.Advance(0.05f);
    EXPECT_EQ(State(), "idle");
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, CrossFadeBlendsIntoTheTargetState) {
    animator.Advance(0.0f);
    EXPECT_EQ(arm.GetTransform().LocalPosition(), (Vector3{9, 9, 9}));  // idle does not animate the arm
    animator.CrossFadeInFixedTime("reload", 0.2f);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_EQ(State(), "idle");
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("reload"));
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInTransition(0));
    // Half-way between the pose before animation (9, 9, 9) and reload at 0.1 s (0, 2.2, 0).
    Vector3 p = arm.GetTransform().LocalPosition();
    // The weight is 0.1 / 0.2 = 0.5, so x is 0.5 * 9 + 0.5 * 0 = 4.5 and y is 0.5 * 9 + 0.5 * 2.2
    // = 5.6.
    EXPECT_NEAR(p.x, 4.5f, 1e-4);
    EXPECT_NEAR(p.y, 5.6f, 1e-4);
    // The target state has been playing since the fade began, so when the fade ends after 0.2 s
    // reload stands at 0.2 of its one second and not at its start.
    animator.Advance(0.1f);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(State(), "reload");
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5);
    EXPECT_NEAR(arm.GetTransform().LocalPosition().y, 2.4f, 1e-4);
    // Back in idle the arm returns to where it was before animation.
    animator.Advance(1.0f);
    EXPECT_EQ(State(), "idle");
    EXPECT_EQ(arm.GetTransform().LocalPosition(), (Vector3{9, 9, 9}));
}

TEST_F(AnimatorTest, RebindRestoresDefaultsAndTheDefaultState) {
    animator.SetFloat("speed", 3.0f);
    animator.SetBool("grounded", false);
    animator.SetInt("ammo", 0);
    animator.SetTrigger("selected");
    animator.Play("reload");
    animator.Advance(0.5f);
    animator.Rebind();
    // The speed parameter declares no default and so goes back to 0, while grounded and ammo go
    // back to the true and 4 given in the controller's JSON.
    EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 0.0f);
    EXPECT_TRUE(animator.GetBool("grounded"));
    EXPECT_EQ(animator.GetInt("ammo"), 4);
    EXPECT_FALSE(animator.GetBool("selected"));
    EXPECT_EQ(State(), "idle");
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // The pose before animation was kept, not the animated one that Rebind found.
    EXPECT_EQ(arm.GetTransform().LocalPosition(), (Vector3{9, 9, 9}));
}

TEST_F(AnimatorTest, ReenablingRestartsInTheDefaultState) {
    animator.SetInt("ammo", 1);
    animator.Play("reload");
    animator.Advance(0.3f);
    // Nothing is ticked or advanced between the two calls: switching the component off and on is
    // enough to restart the state and put the parameters back to their defaults.
    animator.SetEnabled(false);
    animator.SetEnabled(true);
    EXPECT_EQ(State(), "idle");
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_EQ(animator.GetInt("ammo"), 4);
    // The same when the object (a tool taken out again) is re-activated.
    animator.Play("fire");
    tool.SetActive(false);
    tool.SetActive(true);
    EXPECT_EQ(State(), "idle");
}

// An event at time t fires in the step that moves past t, not in the one that ends on it. Eighths
// of a second are exact in binary, so the sums carry no rounding error and the playhead really
// stands on 0.5 s after four steps.
TEST_F(AnimatorTest, ClipEventFiresOncePerPassAtItsTime) {
    // Steps of 1/8 s land exactly on the event at 0.5 s of the looping 1 s idle clip.
    for (int i = 0; i < 4; ++i) animator.Advance(0.125f);
    EXPECT_TRUE(probe.calls.empty());  // at 0.5 s, not past it yet
    animator.Advance(0.125f);
    EXPECT_EQ(probe.calls, (std::vector<int>{7}));
    // Twenty steps in total reach 2.5 s. The events at 0.5 and 1.5 s have fired and the one at 2.5
    // s is just reached, so the count is 2 until the next step.
    for (int i = 0; i < 15; ++i) animator.Advance(0.125f);  // up to 2.5 s
    EXPECT_EQ(probe.calls.size(), 2u);
    animator.Advance(0.125f);
    EXPECT_EQ(probe.calls.size(), 3u);
    // One long frame over several passes fires once for each pass.
    probe.calls.clear();
    // This goes from 2.625 s to 5.625 s and passes the event at 3.5, 4.5 and 5.5 s.
    animator.Advance(3.0f);
    EXPECT_EQ(probe.calls.size(), 3u);
}

TEST_F(AnimatorTest, EventsAddedInCodeAndAtTheEndOfAOneShotClipFireOnce) {
    // Events at both borders of a clip that does not loop: the one at 0 must not be lost because
    // playback starts on it, nor the one at 1 because playback stops there.
    clips["reload"]->AddEvent({0.0f, "Ping", 0});
    clips["reload"]->AddEvent({1.0f, "Footstep", 2});
    animator.Play("reload");
    animator.Advance(0.5f);
    EXPECT_EQ(probe.pings, 1);
    animator.Advance(0.5f);
    animator.Advance(0.5f);  // held at the end, then back to idle
    animator.Advance(0.5f);
    EXPECT_EQ(probe.pings, 1);
    // Looks for argument 2 alone, since idle's own footstep, with argument 7, may land in the same
    // list once reload is over.
    EXPECT_EQ(std::count(probe.calls.begin(), probe.calls.end(), 2), 1);
}

TEST_F(AnimatorTest, EventWithoutReceiverWarnsOnce) {
    clips["idle"]->AddEvent({0.1f, "Nobody", 0});
    animator.Advance(1.0f);
    // The second pass over the event at 0.1 s meets the same missing receiver and must stay quiet.
    animator.Advance(1.0f);
    EXPECT_EQ(WarningsContaining("no receiver for clip event 'Nobody'"), 1);
}

TEST_F(AnimatorTest, UnknownParameterIsIgnoredWithOneWarningPerName) {
    animator.SetFloat("nope", 1.0f);
    animator.SetTrigger("nope");
    // Reading counts as a use of the name too: the two setters and this getter share one warning,
    // and an unknown parameter reads as false.
    EXPECT_FALSE(animator.GetBool("nope"));
    animator.SetBool("other", true);
    animator.SetFloat("Play", 1.0f);  // exists, but is a bool
    EXPECT_EQ(WarningsContaining("parameter 'nope' does not exist"), 1);
    EXPECT_EQ(WarningsContaining("parameter 'other' does not exist"), 1);
    EXPECT_EQ(WarningsContaining("parameter 'Play' is not a float"), 1);
    // The write with the wrong type was dropped, not converted to true.
    EXPECT_FALSE(animator.GetBool("Play"));
}

TEST_F(AnimatorTest, WarningsQuoteOnlyAShortPrefixOfAHugeName) {
    const std::string huge(1 << 20, 'p');
    animator.SetFloat(huge, 1.0f);
    animator.Play(huge);
    int seen = 0;
    for (const LogEntry& e : world.runtime().GetLog().Entries()) {
        // The quoted run of p's picks out the warnings about the huge name; other log entries are
        // passed over.
        if (e.level != LogLevel::Warning || e.message.find("'pppp") == std::string::npos) continue;
        ++seen;
        EXPECT_LT(e.message.size(), 200u) << e.message.substr(0, 300);
        EXPECT_NE(e.message.find("...' (1048576 bytes)"), std::string::npos) << e.message.substr(0, 300);
    }
    // One warning comes from the unknown parameter and one from the unknown state.
    EXPECT_EQ(seen, 2);
}

TEST_F(AnimatorTest, AdvancesInLateUpdateOnGameTime) {
    // With a time scale of 0 the tick of 0.5 s adds no game time, so the animation must not move.
    world.runtime().GetClock().timeScale = 0.0f;
    world.runtime().Tick(0.5);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    world.runtime().GetClock().timeScale = 1.0f;
    world.runtime().Tick(0.25);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5);
    animator.SetEnabled(false);
    // A disabled animator is not advanced by the tick, yet its last state can still be read.
    world.runtime().Tick(0.25);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5);
}

TEST(AnimatorResources, ControllerNamedInSceneDataLoadsWithItsClips) {
    const auto dir = std::filesystem::temp_directory_path() / ("tallowby-anim-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir / "resources" / "tools");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the world looks for it.
    auto write = [&](const std::string& rel, const std::string& text) { std::ofstream(dir / "resources" / rel) << text; };
    // The curve names no path and therefore moves the animator's own object. It runs from 0 to 4
    // in 2 s, so two ticks of 0.25 s bring x to 1.
    write("tools/wave.anim.json", R"({"curves": [{"property": "position", "keys": [{"time": 0, "value": [0,0,0]}, {"time": 2, "value": [4,0,0]}]}]})");
    write("hand.controller.json", R"({"states": [{"name": "wave", "clip": "tools/wave", "loop": false}]})");
    write("broken.controller.json", R"({"states": [{"name": "wave", "clip": "tools/none"}]})");
    {
        // The inner block ends the world's life before the directory with its content is removed.
        testing::WorldOptions options;
        options.contentDir = dir;
        testing::World world(options);
        // The scene names its component type as text, so the type has to be registered before
        // LoadJson reads it.
        RegisterAnimTypes();
        world.LoadJson(R"({"objects": [
            {"id": "h", "name": "Hand", "components": [{"type": "Animator", "controller": "hand"}]},
            {"id": "b", "name": "Bad", "components": [{"type": "Animator", "controller": "broken"}]}
        ]})");
        auto* hand = world.Find("Hand")->GetComponent<Animator>();
        ASSERT_NE(hand->runtimeAnimatorController(), nullptr);
        EXPECT_TRUE(hand->GetCurrentAnimatorStateInfo(0).IsName("wave"));
        world.runtime().Tick(0.25);
        world.runtime().Tick(0.25);
        EXPECT_NEAR(hand->GetTransform().LocalPosition().x, 1.0f, 1e-4);
        auto* bad = world.Find("Bad")->GetComponent<Animator>();
        // A controller that fails to load does not take the scene down: the component exists, its
        // controller is null, and the log names the resource, the state and the clip at fault.
        EXPECT_EQ(bad->runtimeAnimatorController(), nullptr);
        EXPECT_TRUE(world.runtime().GetLog().Contains("resource 'broken' could not be read: animator controller 'broken' "
                                                      "states[0]: clip 'tools/none' not found or unreadable"));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
