// Cutscenes of a level: the running-time display, the rewarded skip and its panel, the camera and
// player switching of the cutscene root, and clip callbacks.
#include <gtest/gtest.h>

#include "app/Types.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "gameplay/AnimationEvents.h"
#include "gameplay/GameManager.h"
#include "gameplay/SceneHandler.h"
#include "gameplay/TimelineController.h"
#include "gameplay/TimelineEvent.h"
#include "gameplay/TimelineManager.h"
#include "gameplay/UIManager.h"
#include "tests/common/World.h"

namespace {

using engine::GameObject;
using engine::Ref;

// A level with its HUD, a player, the cutscene camera rig and a 10-second cutscene whose root
// (with TimelineEvent) is active while it plays.
struct CutsceneRig {
    engine::testing::World world;
    GameObject* player = nullptr;
    // The object that SceneHandler holds as its brain. It is separate from cams, which the
    // TimelineEvent on the root holds; both start inactive and have to switch together.
    GameObject* rig = nullptr;
    GameObject* cams = nullptr;
    GameObject* root = nullptr;
    GameObject* durationPanel = nullptr;
    GameObject* skipPanel = nullptr;
    engine::PlayableDirector* director = nullptr;
    TimelineManager* manager = nullptr;
    TimelineController* controller = nullptr;
    UIManager* ui = nullptr;

    CutsceneRig() {
        RegisterAllTypes();
        // The director's activation track drives the rest: it turns the root on from 0 to 10
        // seconds, and the root's TimelineEvent answers by switching cameras and player. The root,
        // cameras, brain and panels start inactive, so a test can tell that playing turned them
        // on.
        world.LoadJson(R"({"objects": [
          {"id": "hud", "name": "HUD", "components": [{"type": "Canvas", "sortingOrder": 0}, {"type": "UIManager", "mainCanvas": "hud"}]},
          {"id": "player", "name": "Player"},
          {"id": "gm", "name": "GameManager", "components": [{"type": "GameManager", "player": "player"}]},
          {"id": "brain", "name": "CutsceneBrain", "active": false},
          {"id": "sh", "name": "SceneHandler", "components": [{"type": "SceneHandler", "brain": "brain"}]},
          {"id": "cams", "name": "CutsceneCams", "active": false},
          {"id": "root", "name": "CutsceneRoot", "active": false, "components": [{"type": "TimelineEvent", "cameras": "cams"}]},
          {"id": "dpanel", "name": "DurationPanel", "active": false},
          {"id": "dtext", "name": "DurationText", "components": [{"type": "Text"}]},
          {"id": "spanel", "name": "SkipPanel", "active": false},
          {"id": "tm", "name": "TimelineManager", "components": [{"type": "TimelineManager",
             "skipFor_TimelinePromptPanel": "spanel", "timelineDurationPanel": "dpanel", "timelineDurationText": "dtext"}]},
          {"id": "dir", "name": "Intro", "components": [
             {"type": "PlayableDirector", "tracks": [{"kind": "Activation", "target": "root", "clips": [{"start": 0, "end": 10}]}]},
             {"type": "TimelineController", "director": "dir", "showSkipBtn": true}]}
        ]})");
        player = world.Find("Player");
        rig = world.Find("CutsceneBrain");
        cams = world.Find("CutsceneCams");
        root = world.Find("CutsceneRoot");
        durationPanel = world.Find("DurationPanel");
        skipPanel = world.Find("SkipPanel");
        director = world.Find("Intro")->GetComponent<engine::PlayableDirector>();
        controller = world.Find("Intro")->GetComponent<TimelineController>();
        // The singletons are read after the load, since the load is what creates their components.
        manager = TimelineManager::Instance();
        ui = UIManager::Instance();
        world.Step();
    }
    std::string Shown() { return world.Find("DurationText")->GetComponent<engine::Text>()->text; }
};

TEST(TimelineEvent, ACutsceneHidesThePlayerAndShowsItsCamerasWhileItPlays) {
    CutsceneRig r;
    // No step follows before the checks, so the call itself has to apply the track at time 0 and
    // pass the director to the manager.
    r.controller->PlayTimeline();
    EXPECT_EQ(r.manager->playableDirector.Get(), r.director);
    EXPECT_TRUE(r.root->ActiveSelf());
    EXPECT_TRUE(r.cams->ActiveSelf());
    EXPECT_TRUE(r.rig->ActiveSelf());
    EXPECT_FALSE(r.player->ActiveSelf());
    EXPECT_TRUE(r.durationPanel->ActiveSelf());
    EXPECT_TRUE(r.manager->IsTimelinePlaying);
    // Just past the clip's end at 10 seconds, the track turns the root off, and that has to undo
    // the changes made when it came on.
    r.world.Advance(10.1);
    EXPECT_FALSE(r.root->ActiveSelf());
    EXPECT_FALSE(r.cams->ActiveSelf());
    EXPECT_FALSE(r.rig->ActiveSelf());
    EXPECT_TRUE(r.player->ActiveSelf()) << "the player takes control again";
    EXPECT_FALSE(r.durationPanel->ActiveSelf());
    EXPECT_FALSE(r.manager->IsTimelinePlaying);
}

TEST(TimelineManager, RunningTimeShowsMinutesAndSecondsOfElapsedAndTotal) {
    struct Case {
        double elapsed, total;
        const char* shown;
    };
    // Fractions are cut, not rounded: 75.4 gives 1 minute 15, and a total of 59.9 shows as 00:59.
    // Minutes do not roll over into hours, so 3600 seconds read 60:00.
    for (const Case& c : {Case{75.4, 130, "01:15 / 02:10"}, Case{0.5, 59.9, "00:00 / 00:59"}, Case{12.7, 45, "00:12 / 00:45"},
                          Case{3599.9, 3600, "59:59 / 60:00"}}) {
        CutsceneRig r;
        r.director->authoredDuration = c.total;
        // The clip has to grow with the duration. Left at 10 seconds, it would have ended before
        // an elapsed time such as 75.4, and the root would be off by then.
        r.director->tracks[0].clips[0].end = c.total;
        r.controller->PlayTimeline();
        // Pausing before setting the time keeps the step below from moving it on; 3599.9 would
        // otherwise run into the end of the cutscene.
        r.director->Pause();
        r.director->SetTime(c.elapsed);
        r.world.Step();
        EXPECT_EQ(r.Shown(), c.shown) << c.elapsed << " of " << c.total;
    }
}

// The rewarded skip with no ad facade at all: the ad call fails quietly and the skip happens, with
// the time running again, the HUD back in its order, the panel gone and the cutscene over.
TEST(TimelineManager, SkipRestoresTimeAndHudAndFinishesTheCutsceneWithoutAnAd) {
    CutsceneRig r;
    r.controller->PlayTimeline();
    r.world.Advance(2);
    // Opening the panel stops game time and lifts the HUD canvas from order 0 to 2. Both have to
    // be undone by the skip, or the level would stay frozen after it.
    r.manager->Show_Timeline_Panel_Status();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(r.ui->mainCanvas->sortingOrder, 2);
    EXPECT_TRUE(r.skipPanel->ActiveSelf());
    // The checks follow without a step, which time scale 0 would make unreliable for anything
    // waiting in game time: the skip has to do its work within the call.
    r.manager->SkipTimeline();
    EXPECT_TRUE(r.world.runtime().GetLog().Contains("No Ads"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(r.ui->mainCanvas->sortingOrder, 0);
    EXPECT_FALSE(r.skipPanel->ActiveSelf());
    EXPECT_EQ(r.director->state(), engine::PlayState::Stopped);
    // Stopping the director also has to turn the root off, since that is what brings the player
    // back and hides the cameras.
    EXPECT_FALSE(r.root->ActiveSelf());
    EXPECT_TRUE(r.player->ActiveSelf());
    EXPECT_FALSE(r.cams->ActiveSelf());
}

TEST(TimelineManager, MissingDirectorAndSingletonsAreSkipped) {
    CutsceneRig r;
    // The flag is set while playableDirector is still empty, so the manager's update has to cope
    // with having nothing to read the time from.
    r.manager->IsTimelinePlaying = true;  // a cutscene started without a controller
    r.world.Step(2);
    EXPECT_EQ(r.Shown(), "");
    r.manager->SkipTimeline();
    // The cutscene root with no scene-wide objects around it.
    engine::testing::World bare;
    RegisterAllTypes();
    bare.LoadJson(R"({"objects": [{"id": "root", "name": "Root", "active": false, "components": [{"type": "TimelineEvent"}]}]})");
    // Switching the root on and off runs both halves of TimelineEvent with no cameras, player or
    // brain to act on. Getting through both steps is the real check here.
    bare.Find("Root")->SetActive(true);
    bare.Step();
    bare.Find("Root")->SetActive(false);
    bare.Step();
    EXPECT_FALSE(bare.Find("Root")->ActiveSelf());
}

// One clip shared by the animators of two characters; each gets its own callback, and a scene
// restart (components made again) does not pile them up on the clip.
TEST(AnimationEvents, CallbacksAreAddedOncePerClipAndTargetAndFireOnTheirOwnObject) {
    engine::testing::World world;
    RegisterAllTypes();
    world.LoadJson(R"({"objects": []})");
    auto clip = engine::AnimationClip::LoadFromJson(nlohmann::json::parse(R"({"length": 1})"), "wave");
    auto controller = std::make_shared<engine::AnimatorController>();
    // Both animators use this one controller and so the same clip object, which makes events added
    // for one character visible to the other.
    controller->states.push_back({"wave", "wave", clip, 1, "", true});
    std::vector<int> fired;
    auto make = [&](const char* name, int tag) {
        GameObject& go = world.Create(name);
        go.AddComponent<engine::Animator>().SetController(controller);
        auto& ev = go.AddComponent<AnimationEvents>();
        AnimationData d;
        d.ClipName = "wave";
        d.animation = clip;
        d.CallTime = 0.5f;
        // The tag is captured by value because it is a parameter that ends with this call, while
        // the listener lives on; fired outlives the listeners and can be held by reference.
        d.AnimationEvent.AddListener([&fired, tag] { fired.push_back(tag); });
        ev.animationData.push_back(d);
        return &go;
    };
    for (int round = 0; round < 3; ++round) {
        GameObject* a = make("A", 1);
        GameObject* b = make("B", 2);
        world.Step();
        // One event for A and one for B. If events of destroyed characters stayed on the clip, the
        // second round would find 4 and the third 6.
        EXPECT_EQ(clip->Events().size(), 2u) << "round " << round;
        fired.clear();
        // The callback is due at 0.5 in a clip 1 second long, so 0.6 seconds pass it once and end
        // well before a second pass could reach it.
        world.Advance(0.6);
        // Which character fires first is not part of the rule, so the order is evened out before
        // comparing.
        std::sort(fired.begin(), fired.end());
        EXPECT_EQ(fired, (std::vector<int>{1, 2})) << "each character once";
        EXPECT_EQ(a->GetComponent<AnimationEvents>()->AnimationHashCodes.size(), 1u);
        // Destroyed at once, so that the events are off the clip before the next round adds its
        // own. The clip outlives the characters, and the final check finds it empty.
        engine::Object::DestroyImmediate(a);
        engine::Object::DestroyImmediate(b);
    }
    EXPECT_TRUE(clip->Events().empty());
    EXPECT_TRUE(world.runtime().GetLog().Contains("AnimationEventCalled"));
}

}  // namespace
