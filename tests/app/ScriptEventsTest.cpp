/*
 * Plays JSON scripts of timed events against a World and reads their effect from components,
 * globals, the log and the trace. Events are checked when the script is parsed, so the operations
 * a script calls have to be registered first; an object missing from the scene only shows up when
 * its event comes due. Tests step the clock to moments between events, which makes both the order
 * and the timing visible. The last test goes through HeadlessHost with settings and script files
 * and judges the run by its trace alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/CommandLine.h"
#include "app/HeadlessHost.h"
#include "app/RunSettings.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/popup/NativePopup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/sdk/MaxAds.h"
#include "engine/sdk/SandboxNetworks.h"
#include "engine/services/AppState.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

using Json = nlohmann::json;

// Static operations have no object to keep results in, so they leave them in globals. These
// outlive a World, so a test resets the counter before it counts.
int g_interstitials = 0;
std::string g_lastText;
void ScriptedInterstitial() { ++g_interstitials; }
void ScriptedText(std::string s) { g_lastText = std::move(s); }

// Target for calls with "on": it keeps the arguments in order, so a call made twice or with a
// wrong index shows in the comparison.
struct ScriptedMissions : Behaviour {
    std::vector<int> shown;
    int resets = 0;
    void SetActivity(int index) { shown.push_back(index); }
    void ResetAll() { ++resets; }
};

// Pause and focus callbacks go into one list so that their order relative to each other can be
// checked; the update count tells whether frames ran.
struct AppProbe : Behaviour {
    std::vector<std::string> seen;
    int updates = 0;
    void Update() override { ++updates; }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "unpause"); }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
};

// The registry is global to the process, so when several tests run in one process the same names
// are registered again. Tests that parse scripts with these names call this first, because parsing
// refuses an unknown operation.
void RegisterScripted() {
    auto& reg = ComponentRegistry::Global();
    reg.StaticOperation("ScriptedAds.Interstitial_Ad", &ScriptedInterstitial);
    reg.StaticOperation("ScriptedAds.Say", &ScriptedText);
    reg.Register<ScriptedMissions>("ScriptedMissions").Operation("SetActivity", &ScriptedMissions::SetActivity).Operation("ResetAll", &ScriptedMissions::ResetAll);
}

TEST(ScriptEvents, CallsStaticOperationsAndOperationsOfNamedObjects) {
    RegisterScripted();
    World world;
    g_interstitials = 0;
    auto& missions = world.Add<ScriptedMissions>("Missions");
    // Event indices count from 0, so the call on "Nobody" is event 4 in the log. The operation
    // itself is known, which is why the script is accepted although the object does not exist.
    world.Script(Json::parse(R"({"events": [
        {"t": 0.1, "call": "ScriptedAds.Interstitial_Ad"},
        {"t": 0.1, "call": "ScriptedAds.Say", "args": ["hello"]},
        {"t": 0.2, "call": "SetActivity", "on": "Missions", "args": [3]},
        {"t": 0.2, "call": "ResetAll", "on": "Missions", "args": []},
        {"t": 0.3, "call": "SetActivity", "on": "Nobody", "args": [1]}
    ]})"));
    // The steps end between events: 0.15 s is past the calls at 0.1 but before those at 0.2, then
    // 0.25 s, then 0.35 s, past the last event at 0.3.
    world.Advance(0.15);
    EXPECT_EQ(g_interstitials, 1);
    EXPECT_EQ(g_lastText, "hello");
    EXPECT_TRUE(missions.shown.empty());
    world.Advance(0.1);
    EXPECT_EQ(missions.shown, std::vector<int>{3});
    EXPECT_EQ(missions.resets, 1);
    world.Advance(0.1);
    // An object missing at the event's time is an error of the run, not of the script.
    EXPECT_TRUE(world.runtime().GetLog().Contains("script: event 4: no object named 'Nobody' for call 'SetActivity'"));
}

TEST(ScriptEvents, RefusesUnknownNamesAndWrongArgumentsNamingTheEvent) {
    RegisterScripted();
    struct Case {
        const char* event;
        const char* message;
    };
    const Case cases[] = {
        {R"({"t": 1, "call": "AdsManager.No_Such_Ad"})", "s: event 1: unknown operation 'AdsManager.No_Such_Ad'"},
        {R"({"t": 1, "call": "NoSuchOperation", "on": "Missions"})", "s: event 1: unknown operation 'NoSuchOperation': no component type has it"},
        {R"({"t": 1, "call": "ScriptedAds.Interstitial_Ad", "args": [1]})", "s: event 1: operation 'ScriptedAds.Interstitial_Ad' takes no argument"},
        {R"({"t": 1, "call": "ScriptedAds.Say", "args": [1]})", "s: event 1: operation 'ScriptedAds.Say' takes one string"},
        {R"({"t": 1, "call": "SetActivity", "on": "Missions", "args": ["x"]})", "s: event 1: operation 'SetActivity' takes other arguments"},
        {R"({"t": 1, "call": "SetActivity", "on": "Missions", "args": [1, 2]})", "s: event 1: \"args\" is a list of at most one int, float, bool or string"},
        {R"({"t": 1, "on": "Missions"})", "s: event 1: needs exactly one of axis, press, hold, key, tap, pointer, drag, call, app, popup, ad"},
        {R"({"t": 1, "tap": "X", "args": []})", "s: event 1: \"on\" and \"args\" belong to a \"call\""},
        {R"({"t": 1, "app": "sleep"})", "s: event 1: app is \"pause\", \"resume\", \"blur\" or \"focus\""},
        {R"({"t": 1, "ad": "skip"})", "s: event 1: ad is \"close\" or \"click\""},
        // The forms a recorded window session writes, misused.
        {R"({"t": 1, "axis": "Vertical", "delta": 1})", "s: event 1: \"delta\" moves a look axis ('Mouse X', 'Mouse Y')"},
        {R"({"t": 1, "axis": "Mouse X", "delta": 1, "value": 2})", "s: event 1: an axis \"delta\" has no \"value\" or \"for\""},
        {R"({"t": 1, "press": "Jump", "delta": 1})", "s: event 1: \"delta\" belongs to an \"axis\""},
        {R"({"t": 1, "key": 101, "down": true, "for": 1})", "s: event 1: a press or key with \"down\" has no \"for\""},
        {R"({"t": 1, "press": "Jump", "down": "yes"})", "s: event 1: down is true or false"},
        // Mistakes that used to pass: names the game never reads, and a run held for days.
        {R"({"t": 1, "press": "Jmup"})", "s: event 1: unknown button 'Jmup' (one of 'Jump', 'Run', 'Reload')"},
        {R"({"t": 1, "hold": "run", "for": 1})", "s: event 1: unknown button 'run' (one of 'Jump', 'Run', 'Reload')"},
        {R"({"t": 1, "axis": "MouseX", "value": 1})", "s: event 1: unknown axis 'MouseX' (one of 'Horizontal', 'Vertical', 'Mouse X', 'Mouse Y')"},
        {R"({"t": 1e6, "press": "Jump"})", "s: event 1: needs a time \"t\" from 0 to 3600 seconds"},
        {R"({"t": 1, "axis": "Vertical", "value": 1, "for": 1e6})", "s: event 1: \"for\" is a duration from 0 to 3600 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // A valid event comes first, so the faulty one has index 1 and the expected "event 1"
        // proves that the message names the right event rather than always the first.
        Json doc = {{"events", Json::array({Json::parse(R"({"t": 0, "key": 105})"), Json::parse(c.event)})}};
        try {
            // No World is needed: these mistakes are refused while parsing, before a run exists.
            // The second argument is the source name that starts each message.
            ScriptPlayer::FromJson(doc, "s");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(ScriptEvents, SendsTheAppToTheBackgroundAndBack) {
    World world;
    auto& probe = world.Add<AppProbe>("Probe");
    // The second resume, at 1.5 s, arrives when the app is already in the foreground.
    world.Script(Json::parse(R"({"events": [{"t": 0.5, "app": "pause"}, {"t": 1.0, "app": "resume"}, {"t": 1.5, "app": "resume"}]})"));
    world.Advance(0.7);
    EXPECT_TRUE(AppState::Current().InBackground());
    // Focus goes before the pause, and on the way back the order is mirrored: unpause, then focus.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"blur", "pause"}));
    // In the background the frame loop stands still; real time goes on and jumps on the return.
    const int updates = probe.updates;
    // Taken while paused, so this is the game time at which the pause at 0.5 s stopped the clock.
    const double gameTime = world.runtime().GetClock().time;
    // Ends at 0.9 s, still before the resume at 1.0 s, so neither updates nor game time may move.
    world.Advance(0.2);
    EXPECT_EQ(probe.updates, updates);
    EXPECT_DOUBLE_EQ(world.runtime().GetClock().time, gameTime);
    // Ends at 1.7 s. The app has been back since 1.0 s, so game time gains 0.7 s and not the 0.8 s
    // advanced here; the tolerance covers frame steps.
    world.Advance(0.8);
    EXPECT_GT(probe.updates, updates);
    EXPECT_NEAR(world.runtime().GetClock().time, gameTime + 0.7, 0.05);
    EXPECT_FALSE(AppState::Current().InBackground());
    // A resume while in the foreground sends nothing more.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"blur", "pause", "unpause", "focus"}));
    auto app = world.runtime().GetTrace().OfKind("app");
    // One record for each change of state: the repeated resume leaves none. A wrong count stops
    // the test here, before the list is indexed.
    ASSERT_EQ(app.size(), 2u);
    EXPECT_EQ(app[0].value("state", ""), "background");
    EXPECT_EQ(app[1].value("state", ""), "foreground");
}

TEST(ScriptEvents, AnswersNativeDialogsAndTheSandboxAdsButtons) {
    World world;
    std::vector<popup::RateAnswer> answers;
    // The listener holds a reference to the local list, and is added before the dialog opens so
    // that the scripted answer reaches it.
    popup::NativePopup::RateCompleted().Add([&](popup::RateAnswer a) { answers.push_back(a); });
    popup::NativePopup::ShowRateDialog({"Like this game?", "Please rate", "Rate Now", "Later", "", "https://example.org/store"});
    sdk::MaxAds::SetSdkKey("k");
    sdk::MaxAds::InitialiseSdk();
    // Initialising and loading take time in the sandbox, so the clock has to run after each before
    // the next step: initialise, load, show.
    world.Advance(0.6);
    sdk::MaxAds::LoadInterstitial("in");
    world.Advance(0.6);
    sdk::MaxAds::ShowInterstitial("in");
    // Each kind of event comes twice. The first "popup" and the first "ad" find something to act
    // on; the second of each finds nothing left and is logged as events 1 and 3.
    world.Script(Json::parse(R"({"events": [{"t": 0.1, "popup": "Later"}, {"t": 0.2, "popup": "ok"}, {"t": 0.3, "ad": "close"}, {"t": 0.4, "ad": "close"}]})"));
    world.Advance(0.5);
    // "Later" arrives as Remind, and exactly once: the failed "ok" must not add an answer.
    EXPECT_EQ(answers, std::vector<popup::RateAnswer>{popup::RateAnswer::Remind});
    EXPECT_TRUE(world.runtime().GetLog().Contains("script: event 1: no open dialog has the answer 'ok'"));
    EXPECT_TRUE(sdk::SandboxViews().empty());
    EXPECT_TRUE(world.runtime().GetLog().Contains("script: event 3: no sandbox ad on screen to close"));
}

TEST(ScriptEvents, SettingsFileAdsAndPopupsBlocks) {
    World world;
    const auto file = world.DataDir() / "settings.json";
    {
        std::ofstream(file) << R"({"ads": {"configUrl": "http://127.0.0.1:9/ads.json", "sandbox": {"LevelPlay": {"seed": 3, "banner": {"fill": 0}}}},
                                   "popups": {"rate": "remind", "answerSeconds": 2}})";
    }
    RunSettings s = RunSettings::FromFile(file);
    EXPECT_EQ(s.ads.configUrl.value_or(""), "http://127.0.0.1:9/ads.json");
    EXPECT_EQ(s.ads.sandbox.levelPlay.seed, 3u);
    EXPECT_DOUBLE_EQ(s.ads.sandbox.levelPlay.banner.fill, 0);
    EXPECT_EQ(s.popups.rate.value_or(""), "remind");
    EXPECT_DOUBLE_EQ(s.popups.answerSeconds, 2);
    {
        // Replaces the first settings file. "fil" is a misspelt "fill" three levels below
        // "sandbox"'s parent block, and the refusal has to give the whole dotted path to it.
        std::ofstream(file) << R"({"ads": {"sandbox": {"LevelPlay": {"banner": {"fil": 0}}}}})";
    }
    try {
        RunSettings::FromFile(file);
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), file.string() + ": ads.sandbox.LevelPlay.banner.fil: unknown setting");
    }
}

TEST(ScriptEvents, AHeadlessRunPlaysTheSandboxOfItsSettingsAndTapsItsAds) {
    World scratch;  // only for its temporary folder
    const auto dir = scratch.DataDir();
    {
        // Rewarded ads never fill on either network, and LevelPlay has no interstitial either, so
        // an interstitial can only come from AppLovin. Its 30 s watch time keeps it on screen
        // until the scripted tap.
        std::ofstream(dir / "settings.json") << R"({"logEcho": false, "ads": {"sandbox": {
            "AppLovin": {"initSeconds": 2.5, "rewarded": {"fill": 0}, "interstitial": {"watchSeconds": 30}},
            "LevelPlay": {"rewarded": {"fill": 0}, "interstitial": {"fill": 0}}}}})";
        // Interstitials are asked for at 12 s and again at 13 s; the first "shown" record is
        // expected from the second call.
        std::ofstream(dir / "script.json") << R"({"events": [
            {"t": 12, "call": "AdsManager.Interstitial_Ad"}, {"t": 13, "call": "AdsManager.Interstitial_Ad"},
            {"t": 15, "tap": "SandboxAdClose"}]})";
    }
    const auto trace = dir / "trace.jsonl";
    // 16 s of run leaves one second after the tap at 15 s for the close to reach the trace.
    auto cl = CommandLine::Parse({"--headless", "--seconds", "16", "--config", (dir / "settings.json").string(), "--script", (dir / "script.json").string(),
                                  "--data-dir", (dir / "data").string(), "--trace", trace.string()});
    ASSERT_EQ(HeadlessHost::Run(cl), 0);
    // -1 means that no such record was seen, which fails the time checks below.
    double initialised = -1, shown = -1, closed = -1;
    int rewardedLoaded = 0, rewardedFailed = 0;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto r = Json::parse(line);
        const std::string what = r.value("network", "") + " " + r.value("format", "") + " " + r.value("event", "");
        // Has to come before the filter on "ad", since this record is of kind "sdk".
        if (r.value("kind", "") == "sdk" && r.value("network", "") == "AppLovin" && r.value("call", "") == "initialised") initialised = r.value("time", -1.0);
        if (r.value("kind", "") != "ad") continue;
        // Only the first "shown" and the first "closed" count, so later ads cannot move the times.
        if (what == "AppLovin interstitial shown" && shown < 0) shown = r.value("time", -1.0);
        if (what == "AppLovin interstitial closed" && closed < 0) closed = r.value("time", -1.0);
        rewardedLoaded += what == "AppLovin rewarded loaded" || what == "LevelPlay rewarded loaded";
        rewardedFailed += what == "AppLovin rewarded load_failed" || what == "LevelPlay rewarded load_failed";
    }
    // The adapter asks after 3 s; the settings' network answers 2.5 s later.
    EXPECT_NEAR(initialised, 5.5, 0.1);
    // No load may succeed at fill 0; the failures checked next prove that rewarded ads were
    // requested at all, so this zero is not an empty result.
    EXPECT_EQ(rewardedLoaded, 0);
    EXPECT_GT(rewardedFailed, 0);
    // A 30 s interstitial closed by the tap at 15 s.
    EXPECT_NEAR(shown, 13.0, 0.1);
    // Left alone for its 30 s the ad would stay until 43 s, beyond the end of the run, so a close
    // at 15 s has to come from the tap.
    EXPECT_NEAR(closed, 15.0, 0.1);
}

}  // namespace
}  // namespace engine::testing
