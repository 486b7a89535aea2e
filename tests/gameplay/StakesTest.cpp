/*
 * Checks what puts pressure on a mission: locks that want a certain tool, tools lying about, a
 * noise gauge, a countdown and hint markers. The lock and pick-up tests go the whole way a player
 * does: an object is placed on the ring, the view turns to it, a detection pass shows the action
 * button, and a press leads to a notice and a progress id in the task log. Noise and time are
 * driven by direct calls and by advancing the world's clock. The hint test feeds the same task
 * manager by hand and watches which marker shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "gameplay/NoiseMeter.h"
#include "gameplay/TaskController.h"
#include "gameplay/TaskHint.h"
#include "gameplay/TimeLimit.h"
#include "gameplay/ToolLock.h"
#include "gameplay/ToolPickup.h"
#include "player/Controller.h"
#include "player/Weapon.h"
#include "tests/gameplay/HeistWorld.h"

namespace engine::testing {
namespace {

struct StakesTest : ::testing::Test {
    HeistWorld h;
    Controller* player = nullptr;
    // The player is inactive while Controller is added and its WeaponPosition assigned, so the
    // component first becomes active with its hold point in place.
    void SetUp() override {
        InstallPlatform(h.world.runtime(), {h.world.DataDir(), true});
        auto& go = h.world.Create("Player");
        auto& hold = h.world.Create("Hold");
        hold.GetTransform().SetParent(&go.GetTransform(), false);
        go.SetActive(false);
        player = &go.AddComponent<Controller>();
        player->WeaponPosition = &hold.GetTransform();
        go.SetActive(true);
        h.world.Step();
    }
    GameObject* Tool(const std::string& name) { return h.world.runtime().Scenes().LoadPrefab(name); }
    // Puts a T on the ring and turns the view to it. The detection pass has to run before the
    // button shows, so a caller may press as soon as this returns; fields set on the result
    // afterwards must be set before that press.
    template <class T>
    T& LookAt(const std::string& name, float yaw) {
        T& f = h.Place<T>(name, yaw);
        h.world.Step();
        h.Look(yaw);
        h.Pass();
        EXPECT_TRUE(h.ButtonShown()) << name;
        return f;
    }
};

// A crate the crowbar forces: pressed with no tool or the wrong one it shows its notice and stays
// shut; with the crowbar in hand it opens once, reports once and leaves detection.
TEST_F(StakesTest, AToolLockOpensOnlyToItsTool) {
    struct Case {
        const char* held;  // "" for no tool
        const char* notice;
        bool opens;
    };
    // The crate's RequiredTool is not set in this test, so the notice names the component's own
    // default, the Crowbar.
    for (const Case& c : {Case{"", "You need the Crowbar", false}, Case{"Screwdriver", "You need the Crowbar", false},
                          Case{"Crowbar", "", true}}) {
        SCOPED_TRACE(c.held);
        // The player outlives each case. If the Screwdriver stayed in the list, ChangeWeapon(0) in
        // the last case would select it and not the Crowbar. Slots may be null, hence the check.
        for (auto& w : player->m_Weapons)
            if (w) Object::Destroy(&w->GetGameObject());
        player->m_Weapons.clear();
        player->ChangeWeapon(-1);
        if (*c.held) {
            player->PickupWeapon(Tool(c.held));
            player->ChangeWeapon(0);
        }
        h.world.Step();
        EXPECT_EQ(ToolLock::HeldTool(), c.held);
        // The id log and the notice text also carry over between cases, so both are reset before
        // the presses.
        h.tasks->ids.clear();
        h.noticeText->SetText("");
        auto& crate = LookAt<ToolLock>(std::string("Crate") + c.held, 0);
        crate.TaskID = 4;
        int opened = 0, refused = 0;
        crate.OnUnlocked.AddListener([&] { ++opened; });
        crate.OnRefused.AddListener([&] { ++refused; });
        // Two presses tell the outcomes apart: an opened crate must ignore the second, while a
        // shut one refuses again, giving 1 opening or 2 refusals.
        h.Press();
        h.Press();
        EXPECT_EQ(h.noticeText->GetText(), c.notice);
        EXPECT_EQ(crate.IsUnlocked, c.opens);
        EXPECT_EQ(opened, c.opens ? 1 : 0);
        EXPECT_EQ(refused, c.opens ? 0 : 2);
        EXPECT_EQ(h.tasks->ids, c.opens ? std::vector<int>{4} : std::vector<int>{});
        // The fixture's detection mask is 1 << 30, so a crate moved to layer 2 is no longer hit by
        // the ray, while a refused one stays on 30 and can be tried again.
        EXPECT_EQ(crate.GetGameObject().Layer(), c.opens ? 2 : 30);
        // The next crate goes to the same spot at yaw 0, so this one has to be gone first.
        Object::Destroy(&crate.GetGameObject());
        h.world.Step();
    }
}

// A screwdriver lying in the house: pressed, the player holds it (and keeps the tools it had), the
// pick-up is gone, and a vent that wants the screwdriver now opens.
TEST_F(StakesTest, APickedUpToolIsHeldAndOpensWhatNeedsIt) {
    // Starting with a tool in hand lets the size of 2 below prove that the pick-up adds to the
    // list, and HeldTool that it also switches to the new tool.
    player->PickupWeapon(Tool("Flashlight"));
    player->ChangeWeapon(0);
    auto& pickup = LookAt<ToolPickup>("ScrewdriverPickup", 0);
    pickup.Tool = Ref<GameObject>(Tool("Screwdriver"));
    pickup.TaskID = 2;
    h.Press();
    h.world.Step();
    ASSERT_EQ(player->m_Weapons.size(), 2u);
    EXPECT_EQ(ToolLock::HeldTool(), "Screwdriver");
    EXPECT_FALSE(pickup.GetGameObject().ActiveSelf());
    EXPECT_EQ(h.noticeText->GetText(), "Screwdriver taken");
    EXPECT_EQ(h.tasks->ids, std::vector<int>{2});

    // Yaw 90 puts the vent at about (3, 0, 0), away from where the pick-up lay.
    auto& vent = LookAt<ToolLock>("Vent", 90);
    vent.RequiredTool = "Screwdriver";
    h.Press();
    EXPECT_TRUE(vent.IsUnlocked);
}

TEST_F(StakesTest, TheNoiseMeterFillsDiesDownAndWakesTheHouseOnce) {
    auto& meter = h.world.Add<NoiseMeter>("Noise");
    auto& gauge = h.world.Create("Gauge").AddComponent<Image>();
    auto& label = h.world.Create("Label").AddComponent<Text>();
    meter.Gauge = &gauge;
    meter.Label = &label;
    meter.Limit = 100;
    meter.DecayPerSecond = 10;
    int woke = 0;
    meter.OnTooLoud.AddListener([&] { ++woke; });
    h.world.Step();
    EXPECT_EQ(label.GetText(), "Noise 0%");
    meter.MakeNoise(50);
    EXPECT_EQ(label.GetText(), "Noise 50%");
    EXPECT_FLOAT_EQ(gauge.fillAmount, 0.5f);
    h.world.Advance(2.0);  // 20 of it dies down
    EXPECT_NEAR(meter.Level, 30, 0.5);
    meter.MakeNoise(-40);
    meter.MakeNoise(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR(meter.Level, 30, 0.5) << "only real noise counts";
    // 30 + 69 = 99 stays just under the limit of 100, even with the 0.5 tolerance above; the next
    // 5 would make 104, which is held at 100 and wakes the house.
    meter.MakeNoise(69);
    EXPECT_EQ(woke, 0);
    meter.MakeNoise(5);
    EXPECT_EQ(woke, 1);
    EXPECT_EQ(label.GetText(), "Noise 100%");
    // Once the limit has been hit, neither more noise nor a second of decay, worth 10, may change
    // the level.
    meter.MakeNoise(50);
    h.world.Advance(1.0);
    EXPECT_EQ(woke, 1);
    EXPECT_FLOAT_EQ(meter.Level, 100) << "once awake the house stays awake";
}

TEST_F(StakesTest, TheTimeLimitCountsDownShowsWhatIsLeftAndRunsOutOnce) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Part seconds round up, so 0.2 shows as 1 and 179.5 as 180, which is 03:00. Negative time
    // shows as zero, and minutes run past 99 without turning into hours.
    for (const Case& c : {Case{0, "00:00"}, Case{0.2f, "00:01"}, Case{59, "00:59"}, Case{179, "02:59"}, Case{179.5f, "03:00"},
                          Case{-3, "00:00"}, Case{6000, "100:00"}})
        EXPECT_EQ(TimeLimit::Format(c.seconds), c.text) << c.seconds;

    auto& limit = h.world.Add<TimeLimit>("Clock");
    auto& label = h.world.Create("Label").AddComponent<Text>();
    limit.Label = &label;
    limit.Seconds = 3;
    int up = 0;
    limit.OnTimeUp.AddListener([&] { ++up; });
    h.world.Advance(5.0);
    EXPECT_EQ(up, 0) << "the clock waits for the mission to start it";
    limit.StartTimer();
    EXPECT_EQ(label.GetText(), "00:03");
    // 3 - 1.5 leaves 1.5 s, shown rounded up as 00:02.
    h.world.Advance(1.5);
    EXPECT_EQ(label.GetText(), "00:02");
    limit.StopTimer();
    h.world.Advance(5.0);
    EXPECT_EQ(up, 0);
    // Starting again goes on from the 1.5 s left, so 1.6 s is enough to run out. A restart from 3
    // would still have 1.4 s to go.
    limit.StartTimer();
    h.world.Advance(1.6);
    EXPECT_EQ(up, 1);
    EXPECT_EQ(label.GetText(), "00:00");
    limit.StartTimer();
    h.world.Advance(2.0);
    EXPECT_EQ(up, 1) << "time runs out once";
}

// Each time the hints show, only the marker of the first task not done shows its visuals.
TEST_F(StakesTest, OnlyTheCurrentTasksHintShows) {
    auto& list = h.world.Add<TaskController>("List");
    list.Tasks = {ControlTask{{1}, "Take the jewellery box", 1, 0, "", false, {}},
                  ControlTask{{2, 3}, "Take the cash", 2, 0, "", false, {}}};
    h.tasks->GetTaskData(&list);
    struct Marker {
        GameObject* root;
        GameObject* look;
    };
    // The visuals are a child of the object with the TaskHint, so the hint can hide them while its
    // own object stays active. The root is returned inactive, ready for show() to switch it on.
    auto marker = [&](int task) {
        auto& root = h.world.Create("Hint" + std::to_string(task));
        root.AddComponent<TaskHint>().TaskID = task;
        auto& look = h.world.Create("Look" + std::to_string(task));
        look.GetTransform().SetParent(&root.GetTransform(), false);
        root.SetActive(false);
        return Marker{&root, &look};
    };
    Marker m1 = marker(1), m3 = marker(3);
    auto show = [&](bool on) {
        m1.root->SetActive(on);
        m3.root->SetActive(on);
    };
    show(true);
    EXPECT_TRUE(m1.look->ActiveSelf());
    EXPECT_FALSE(m3.look->ActiveSelf());
    // The markers go off and on again around the progress message because the choice of marker is
    // made when they show, not when a task completes.
    show(false);
    h.tasks->receiveMsgfromTask(1);
    show(true);
    EXPECT_FALSE(m1.look->ActiveSelf());
    EXPECT_TRUE(m3.look->ActiveSelf()) << "the second task lists 3";
}

}  // namespace
}  // namespace engine::testing
