/*
 * Checks how the things in a level answer the action button and how trigger volumes, delays and
 * object events fire. The fixture tests share one path: an object is placed and looked at until
 * detection gives it the button, then it is pressed and game time is advanced past its movement.
 * Results are read from its pose, its listeners and the list of reported task ids, where an id
 * appears once however often the object is used. The last tests skip the button and drive bodies,
 * time scale and activation directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/ParticleSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "gameplay/Fixtures.h"
#include "gameplay/LevelTriggers.h"
#include "gameplay/TriggerEvent.h"
#include "tests/gameplay/HeistWorld.h"

namespace engine::testing {
namespace {

struct FixturesTest : ::testing::Test {
    HeistWorld h;
    // The order matters: the step lets the new object into the world before the view turns to it,
    // and the pass gives detection time to cast its ray and hand over the button. Without that a
    // later Press would not reach the object. It uses EXPECT because a fatal ASSERT cannot be used
    // in a function that returns a value.
    template <class T>
    T& LookAt(const std::string& name, float yaw = 0) {
        T& f = h.Place<T>(name, yaw);
        h.world.Step();
        h.Look(yaw);
        h.Pass();
        EXPECT_TRUE(h.ButtonShown()) << name;
        return f;
    }
};

float Yaw(const Transform& t) {
    float y = math::EulerAngles(t.LocalRotation()).y;
    return y < -1.0f ? y + 360.0f : y;
}

TEST_F(FixturesTest, LockedDoorNotifiesAndNeverReports) {
    auto& door = LookAt<Door>("Door");
    door.TaskID = 7;
    int locked = 0;
    door.DoorLocked.AddListener([&] { ++locked; });
    h.Press();
    h.world.Advance(1.5);
    h.Press();
    // Both presses notify, yet the door neither turns nor reports its task: a locked door can be
    // tried repeatedly without progress.
    EXPECT_EQ(locked, 2);
    EXPECT_EQ(h.noticeText->GetText(), "Find The Door Key");
    EXPECT_TRUE(h.notice->ActiveSelf());
    EXPECT_NEAR(Yaw(door.GetTransform()), 0.0f, 0.01f);
    EXPECT_FALSE(door.IsOpen);
    EXPECT_FALSE(door.IsDone);
    EXPECT_TRUE(h.tasks->ids.empty());
    h.world.Advance(4.1);
    EXPECT_FALSE(h.notice->ActiveSelf()) << "the notice shows for 4 s after the last press";
}

// The notice is the door's own: a sealed vault, which has no key, says so instead.
TEST_F(FixturesTest, ALockedDoorShowsItsOwnNotice) {
    auto& door = LookAt<Door>("Vault Door");
    EXPECT_EQ(door.LockedNotice, "Find The Door Key") << "the default";
    door.LockedNotice = "The vault is sealed";
    h.Press();
    EXPECT_EQ(h.noticeText->GetText(), "The vault is sealed");
    EXPECT_FALSE(door.IsOpen);
}

TEST_F(FixturesTest, DoorWithItsKeySwingsAndReportsOnce) {
    auto& door = LookAt<Door>("Door");
    door.TaskID = 7;
    // Unlocks the door directly, so no key has to be carried to it.
    door.KeyFound();
    // Each press swings between the closed pose and 100 degrees; only the first reports.
    const struct {
        float yaw;
        bool open;
    } steps[] = {{100, true}, {0, false}, {100, true}};
    for (const auto& s : steps) {
        h.Press();
        // A swing is over within 1.1 seconds, so the pose is read at rest.
        h.world.Advance(1.1);
        EXPECT_NEAR(Yaw(door.GetTransform()), s.yaw, 0.05f);
        EXPECT_EQ(door.IsOpen, s.open);
    }
    EXPECT_EQ(h.tasks->ids, (std::vector<int>{7}));
    EXPECT_TRUE(door.IsDone);
    EXPECT_FALSE(h.notice->ActiveSelf());
}

TEST_F(FixturesTest, DrawerMovesBetweenItsTwoPosesWhateverThePresses) {
    auto& drawer = LookAt<Drawer>("Drawer");
    drawer.TaskID = 3;
    drawer.OpenOffset = {0, 0, 0.4f};
    const Vector3 closed = drawer.GetTransform().LocalPosition();
    // The offset is subtracted: with 0.4 in z, the open drawer sits 0.4 below its closed z.
    const Vector3 open = closed - drawer.OpenOffset;
    int clicks = 0;
    drawer.OnClickEvents.AddListener([&] { ++clicks; });
    // {seconds to wait after the press, pose expected at the end}: a press during a move is
    // ignored and the drawer still ends on its track.
    const struct {
        double wait;
        // Press 3 starts opening, and press 4 comes 0.3 s into that move and is ignored; 0.8 s
        // later the drawer is open. Press 5 starts closing, presses 6 and 7 fall within that move,
        // and it ends closed. So presses 1, 2, 3 and 5 count, which gives the 4 clicks below.
        bool open;
    } presses[] = {{1.1, true}, {1.1, false}, {0.3, true}, {0.8, true}, {0.2, false}, {0.2, false}, {1.1, false}};
    for (const auto& p : presses) {
        h.Press();
        h.world.Advance(p.wait);
        // In mid-move there is no fixed pose to compare with, so a row is checked only if the
        // drawer has stopped.
        if (drawer.Moving()) continue;
        const Vector3 want = p.open ? open : closed;
        EXPECT_NEAR(glm::distance(drawer.GetTransform().LocalPosition(), want), 0.0f, 1e-4f);
        EXPECT_EQ(drawer.IsOpen, p.open);
    }
    h.world.Advance(1.1);
    EXPECT_NEAR(glm::distance(drawer.GetTransform().LocalPosition(), closed), 0.0f, 1e-4f);
    EXPECT_FALSE(drawer.IsOpen);
    EXPECT_EQ(clicks, 4) << "the three presses during a move count for nothing";
    EXPECT_EQ(h.tasks->ids, (std::vector<int>{3}));
}

TEST_F(FixturesTest, ClockMovesOnEveryPressAndSaysWhenDone) {
    // The leading :: names the class in the global namespace, whatever Clock the enclosing
    // namespaces may hold.
    auto& clock = LookAt<::Clock>("Clock");
    clock.TaskID = 4;
    clock.MoveOffset = {0, 0.1f, 0};
    const Vector3 start = clock.GetTransform().LocalPosition();
    int done = 0;
    clock.OnDone.AddListener([&] { ++done; });
    for (int i = 1; i <= 3; ++i) {
        h.Press();
        h.world.Advance(0.5);
        // Halfway through the move OnDone has not fired yet; it comes at the end, after the offset
        // is fully applied. Offsets add up from press to press, so three presses raise the clock
        // by 0.3.
        EXPECT_EQ(done, i - 1);
        h.world.Advance(0.6);
        EXPECT_EQ(done, i);
        EXPECT_NEAR(clock.GetTransform().LocalPosition().y, start.y + 0.1f * static_cast<float>(i), 1e-4f);
    }
    EXPECT_EQ(h.tasks->ids, (std::vector<int>{4}));
}

TEST_F(FixturesTest, PaintingFallsAndLeavesDetection) {
    auto& painting = LookAt<Painting>("Painting");
    ASSERT_NE(painting.body.Get(), nullptr);
    h.Press();
    EXPECT_FALSE(painting.body->isKinematic);
    // On layer 2 the detection ray passes through the painting, so the next pass finds nothing and
    // gives the button up.
    EXPECT_EQ(painting.GetGameObject().Layer(), 2);
    h.Pass();
    EXPECT_EQ(h.detection->CurrentDetectedItem.Get(), nullptr);
    EXPECT_FALSE(h.ButtonShown());
}

TEST_F(FixturesTest, WaterRunsTenSecondsAndIgnoresPressesMeanwhile) {
    auto& tap = LookAt<WaterDispencer>("Water");
    auto& water = h.world.Create("Water Flow");
    auto& ps = water.AddComponent<ParticleSystem>();
    water.SetActive(false);
    tap.WaterParticles = &water;
    h.Press();
    EXPECT_TRUE(tap.IsOpen);
    EXPECT_TRUE(water.ActiveSelf());
    EXPECT_TRUE(ps.isPlaying());
    h.world.Advance(6);
    EXPECT_GT(ps.particleCount(), 0);
    h.Press();  // ignored: the first run's timer stands
    // This is 10.1 s after the first press and 4.1 s after the ignored one. Had that press
    // restarted the timer, the water would run until 16 s.
    h.world.Advance(4.1);
    EXPECT_FALSE(tap.IsOpen);
    EXPECT_FALSE(water.ActiveSelf());
    h.Press();
    EXPECT_TRUE(tap.IsOpen);
    // The second run gets its full ten seconds: still open at 9.9, shut at 10.1.
    h.world.Advance(9.9);
    EXPECT_TRUE(tap.IsOpen);
    h.world.Advance(0.2);
    EXPECT_FALSE(tap.IsOpen);
}

TEST_F(FixturesTest, EveryPressFiresTheClickEventProgressOnce) {
    auto& bed = LookAt<CatBed>("Cat bed");
    bed.TaskID = 9;
    int clicks = 0;
    bed.OnClickEvents.AddListener([&] { ++clicks; });
    for (int i = 0; i < 3; ++i) h.Press();
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(h.tasks->ids, (std::vector<int>{9}));
    EXPECT_EQ(h.detection->CurrentDetectedItem.Get(), &bed);
}

// A trigger volume with its tags; a body falls through it twice (enter, leave, enter again).
struct TriggerCase {
    std::vector<std::string> tags;
    std::string bodyTag;
    // Both numbers are for a single passage: the body enters twice and leaves once, so the test
    // doubles enters but not exits.
    int enters, exits;
};
// GoogleTest finds this by the argument's type and uses it to describe a case in its messages.
void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << "body " << c.bodyTag << ", tags";
    for (const auto& t : c.tags) *os << " " << t;
}

class TriggerEntered : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerEntered, CountsEachMatchingTag) {
    HeistWorld h;
    auto& volume = h.world.Create("Volume");
    volume.GetTransform().SetPosition({0, 0, 10});
    auto& box = volume.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 2, 2};
    auto& trigger = volume.AddComponent<TriggerEvent>();
    trigger.tags = GetParam().tags;
    int enters = 0, exits = 0;
    trigger.EnterEvent.AddListener([&] { ++enters; });
    trigger.ExitEvent.AddListener([&] { ++exits; });

    auto& body = h.world.Create("Body");
    body.SetTag(GetParam().bodyTag);
    body.AddComponent<SphereCollider>();
    auto& rb = body.AddComponent<Rigidbody>();
    // Kinematic, so the body stays where the loop puts it instead of falling.
    rb.isKinematic = true;
    // Outside, inside, outside, inside: the volume reaches from z 9 to 11. The body ends inside,
    // which is why Check is expected to be true for a matching tag.
    for (float z : {5.0f, 10.0f, 15.0f, 10.0f}) {
        body.GetTransform().SetPosition({0, 0, z});
        h.world.Step(3);
    }
    EXPECT_EQ(enters, 2 * GetParam().enters);
    EXPECT_EQ(exits, GetParam().exits);
    EXPECT_EQ(trigger.Check, GetParam().enters > 0);
}

// A tag listed twice counts twice, so that case expects 4 enters and 2 exits in all. A body
// matching none of the tags fires nothing.
INSTANTIATE_TEST_SUITE_P(Heist, TriggerEntered,
                         ::testing::Values(TriggerCase{{"Player"}, "Player", 1, 1}, TriggerCase{{"Player"}, "Untagged", 0, 0},
                                           TriggerCase{{"Player", "Player"}, "Player", 2, 2},
                                           TriggerCase{{"Loot", "Player"}, "Loot", 1, 1}));

TEST(DelayTriggerTest, WaitsInGameTime) {
    HeistWorld h;
    auto& d = h.world.Add<DelayTrigger>("Delay");
    int fired = 0;
    d.OnDelayTrigger.AddListener([&] { ++fired; });
    // At time scale 0 the five seconds below count for neither delay. Once time runs again both
    // are still pending in full: the first fires by 2.05 s, the second by 3.05 s.
    Time::SetTimeScale(0);
    d.TriggerDelay(2);
    d.TriggerDelay(3);
    h.world.Advance(5);
    EXPECT_EQ(fired, 0);
    Time::SetTimeScale(1);
    h.world.Advance(2.05);
    EXPECT_EQ(fired, 1);
    h.world.Advance(1);
    EXPECT_EQ(fired, 2);
}

TEST(EventTriggerTest, FiresAtCreationEnablingDisablingAndFirstFrame) {
    HeistWorld h;
    auto& go = h.world.Create("Events");
    // Inactive before the component is added, so the listeners are in place when activation raises
    // the creation event.
    go.SetActive(false);
    auto& e = go.AddComponent<EventTrigger>();
    int created = 0, enabled = 0, disabled = 0, first = 0;
    e.CreatedEvent.AddListener([&] { ++created; });
    e.EnabledEvent.AddListener([&] { ++enabled; });
    e.DisabledEvent.AddListener([&] { ++disabled; });
    e.FirstFrameEvent.AddListener([&] { ++first; });
    go.SetActive(true);
    h.world.Step();
    // Off and on again repeats the enabling and disabling events, but creation and first frame
    // belong to the component's first activation and stay at 1.
    go.SetActive(false);
    go.SetActive(true);
    h.world.Step();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(enabled, 2);
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(first, 1);
}

}  // namespace
}  // namespace engine::testing
