/*
 * Drives the player controller, its tools and the touch controls through simulated frames and
 * checks the speeds, angles, tool states and sounds that come out. The ControllerTest cases load a
 * JSON scene made by Rig, feed raw input, step the world, then read public fields or the mixer's
 * list of played clips. Input has to be set before the step that should see it; buttons and keys
 * hold until they are set back, while look axes count for one frame. The plain TEST cases near the
 * end build their own World, one per table row where each row needs a clean start.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/ScriptPlayer.h"
#include "app/Types.h"
#include "engine/anim/Animator.h"
#include "engine/time/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/services/Platform.h"
#include "player/AmmoBox.h"
#include "player/Controller.h"
#include "player/RandomPlayer.h"
#include "player/Rotate_OnTouch.h"
#include "player/Weapon.h"
#include "player/WeaponAnimationEventHandler.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

using nlohmann::json;

// A floor with a 5 m high ledge at z in [-2, 2], x in [-2, 2], and the player rig on it.
json Rig(const json& tools = json::array({{{"prefab", "Flashlight"}}}), Vector3 start = {0, 6.0f, 0}, json extra = json::array()) {
    // The floor's top is at y = 0 (centre -0.5, 1 high) and the ledge's at y = 5, so a standing
    // body, 1.8 high, has its centre at about 0.9 or 5.9. Tests rely on these heights. The
    // controller refers to the camera, pivot, holder and footstep player by the ids below, so
    // renaming an id means changing both places.
    json objects = {
        {{"id", "floor"}, {"transform", {{"position", {0, -0.5, 0}}}}, {"components", {{{"type", "BoxCollider"}, {"size", {60, 1, 60}}}}}},
        {{"id", "ledge"}, {"transform", {{"position", {0, 2.5, 0}}}}, {"components", {{{"type", "BoxCollider"}, {"size", {4, 5, 4}}}}}},
        {{"id", "player"}, {"name", "Player"}, {"tag", "Player"}, {"transform", {{"position", {start.x, start.y, start.z}}}},
         {"components", {{{"type", "CharacterController"}, {"radius", 0.4}, {"height", 1.8}},
                         {{"type", "AudioSource"}, {"playOnAwake", false}},
                         {{"type", "RandomPlayer"}, {"Clips", {"Sounds/Footstep1", "Sounds/Footstep2"}}},
                         {{"type", "Controller"}, {"MainCamera", "cam"}, {"CameraPosition", "pivot"}, {"WeaponPosition", "hold"},
                          {"startingWeapons", tools}, {"FootstepPlayer", "player"}, {"JumpingAudioCLip", "Sounds/Jump"},
                          {"LandingAudioClip", "Sounds/Land"}}}}},
        {{"id", "pivot"}, {"name", "Pivot"}, {"parent", "player"}, {"transform", {{"position", {0, 0.7, 0}}}}},
        {{"id", "hold"}, {"parent", "pivot"}},
        {{"id", "cam"}, {"components", {{{"type", "Camera"}}}}},
    };
    // Extra objects join the same list, so their ids can be named in the tools argument, as the
    // tests with tool templates do.
    for (auto& e : extra) objects.push_back(e);
    return {{"objects", objects}};
}

struct ControllerTest : ::testing::Test {
    void SetUp() override {
        // Types come first because the scenes name their components by type string. GoogleTest
        // makes a new fixture for each test, so input, clock and played clips start afresh there,
        // but not between the rows of a table inside one test.
        RegisterAllTypes();
        InstallPlatform(world.runtime(), {world.DataDir(), true});
        input = &world.runtime().Get<InputSystem>();
    }
    Controller& Load(const json& doc = Rig()) {
        // Loading replaces the scene of an earlier call, so a Controller or Weapon taken before
        // this is gone afterwards; the looping tests fetch theirs again in each round. The step
        // runs one frame before the caller sees the controller.
        world.LoadJson(doc, "Rig");
        world.Step();
        return *Controller::Instance();
    }
    Transform& Player() { return world.Find("Player")->GetTransform(); }
    // Counts plays since the list was last cleared, over the whole runtime and not just the
    // current scene. Clips are listed without their folder: the rig's "Sounds/Jump" is counted as
    // "Jump".
    int Played(const std::string& clip) {
        int n = 0;
        for (auto& p : world.runtime().Get<AudioMixer>().PlayedClips()) n += p.clip == clip;
        return n;
    }
    // Steps until grounded again or the limit.
    void Settle(Controller& c, int frames = 120) {
        // Both answers are needed: the controller goes on reporting grounded for half a second
        // after the body has left the ground. Reaching the limit, 2 s by default, is not reported,
        // so a test that depends on the landing has to assert it.
        for (int i = 0; i < frames && !(c.Grounded() && GetBody().isGrounded()); ++i) world.Step();
    }
    CharacterController& GetBody() { return *world.Find("Player")->GetComponent<CharacterController>(); }
    World world;
    InputSystem* input = nullptr;
};

json Tools(int n) {
    // Up to three tools are all different. A fourth would repeat "Flashlight", and picking up a
    // tool already held adds to the supply instead of to the list, so m_Weapons would stay at
    // three.
    json t = json::array();
    const char* names[] = {"Flashlight", "Crowbar", "Screwdriver"};
    for (int i = 0; i < n; ++i) t.push_back({{"prefab", names[i % 3]}});
    return t;
}

TEST_F(ControllerTest, StartsHoldingTheLastToolAndChangeWeaponWraps) {
    auto& c = Load(Rig(Tools(3)));
    ASSERT_EQ(c.m_Weapons.size(), 3u);
    EXPECT_EQ(c.m_CurrentWeapon, 2);
    // Every tool stays in the list, but just the one in hand is an active object.
    int active = 0;
    for (auto& w : c.m_Weapons) active += w->GetGameObject().ActiveSelf();
    EXPECT_EQ(active, 1);
    // An index past either end wraps to the other: -1 gives the last tool, 2, and 3 gives the
    // first, 0.
    c.ChangeWeapon(-1);
    EXPECT_EQ(c.m_CurrentWeapon, 2);
    c.ChangeWeapon(3);
    EXPECT_EQ(c.m_CurrentWeapon, 0);
    EXPECT_EQ(c.currentWeapon.Get(), c.m_Weapons[0].Get());
    // Key codes are character codes, so the index is the code less 49: 50 gives tool 1. The key is
    // let go after one frame so that the next press counts as a new one.
    input->SetKey(50, true);  // key 2 selects tool 1
    world.Step();
    input->SetKey(50, false);
    EXPECT_EQ(c.m_CurrentWeapon, 1);
    input->SetKey(48, true);  // key 0 means tool 10: fewer tools, nothing happens
    world.Step();
    input->SetKey(48, false);
    EXPECT_EQ(c.m_CurrentWeapon, 1);
}

TEST_F(ControllerTest, PickingUpAHeldToolAddsItsClipToTheSupply) {
    auto& c = Load();
    // The same prefab the rig hands out at the start, so the controller must recognise it as
    // already held. The supply begins at 0 and ends at one clip, 4.
    GameObject* templ = world.runtime().Scenes().LoadPrefab("Flashlight");
    c.PickupWeapon(templ);
    EXPECT_EQ(c.m_Weapons.size(), 1u);
    EXPECT_EQ(c.GetAmmo(c.currentWeapon->ammoType), c.currentWeapon->clipSize);
    // The supply is clamped to 0..999 at each change: 4 + 5000 gives 999, and 999 - 5000 gives 0.
    // A type with no entry, such as 42, reads as 0.
    c.ChangeAmmo(0, 5000);
    EXPECT_EQ(c.GetAmmo(0), 999);
    c.ChangeAmmo(0, -5000);
    EXPECT_EQ(c.GetAmmo(0), 0);
    EXPECT_EQ(c.GetAmmo(42), 0);
}

TEST_F(ControllerTest, EmptySupplyChangeReselectsAHiddenTool) {
    auto& c = Load();
    Weapon* w = c.currentWeapon.Get();
    w->DisabledOnEmpty = true;
    w->m_ClipContent = 0;
    // With clip and supply both at 0, selecting the tool hides it. The later change of supply has
    // to select it again, which moves the 3 units straight into the clip and leaves the supply at
    // 0.
    w->Selected();
    EXPECT_FALSE(w->GetGameObject().ActiveSelf());
    c.ChangeAmmo(w->ammoType, 3);
    EXPECT_TRUE(w->GetGameObject().ActiveSelf());
    EXPECT_EQ(w->m_ClipContent, 3);
    EXPECT_EQ(c.GetAmmo(w->ammoType), 0);
}

TEST_F(ControllerTest, RefillMovesSupplyIntoTheClipAndPlaysTheReloadSound) {
    auto& c = Load();
    Weapon* w = c.currentWeapon.Get();
    w->m_ClipContent = 1;
    c.ChangeAmmo(w->ammoType, 10);
    // The clip of 4 holds 1, so 3 units move and 10 becomes 7. Clip, supply and state change
    // inside the call; no frame is stepped before the checks.
    w->Reload();
    EXPECT_EQ(w->m_ClipContent, w->clipSize);
    EXPECT_EQ(c.GetAmmo(w->ammoType), 10 - (w->clipSize - 1));
    EXPECT_EQ(w->m_CurrentState, Weapon::WeaponState::Reloading);
    EXPECT_EQ(Played("ToolReload"), 1);
}

TEST_F(ControllerTest, DiagonalInputIsNotFasterAndPartialInputIsNotScaledUp) {
    // Starting at z = -20 leaves 18 m of open floor before the ledge's near face, more than the
    // walks below use up.
    auto& c = Load(Rig(Tools(1), {0, 1.0f, -20}));
    Settle(c);
    input->SetAxisRaw("Horizontal", 1);
    input->SetAxisRaw("Vertical", 1);
    world.Advance(0.6);  // smoothing of the horizontal axis is done by now
    Vector3 a = Player().Position();
    world.Advance(0.5);
    Vector3 b = Player().Position();
    float speed = glm::length(Vector3{b.x - a.x, 0, b.z - a.z}) / 0.5f;
    // Both axes at 1 make a vector 1.41 long, which must be cut back to 1, or the player would
    // cover about 7 m a second instead of 5. Speed is given relative to PlayerSpeed, so full
    // walking reads 1.
    EXPECT_NEAR(speed, c.PlayerSpeed, 0.15f);
    EXPECT_NEAR(c.Speed, 1.0f, 0.05f);
    input->SetAxisRaw("Horizontal", 0);
    input->SetAxisRaw("Vertical", 0.5f);
    // The wait lets the sideways axis ease back to 0 as well; measuring sooner would mix leftover
    // sideways motion into the result. An input of 0.5 is shorter than 1 and must stay as it is.
    world.Advance(0.6);
    a = Player().Position();
    world.Advance(0.5);
    b = Player().Position();
    EXPECT_NEAR(glm::length(Vector3{b.x - a.x, 0, b.z - a.z}) / 0.5f, c.PlayerSpeed * 0.5f, 0.15f);
}

TEST_F(ControllerTest, YawWrapsHoweverFarOneFrameTurns) {
    auto& c = Load();
    struct Case {
        float start, mouseX, yaw;
    } cases[] = {
        {355, 0.1f, 5},       // past 360 by a little
        {5, -0.1f, 355},      // below 0 by a little
        {10, 7.3f, 20},       // 730 degrees in one frame
        {10, -7.5f, 340},     // -740 degrees in one frame
        {0, 3.6f, 360},       // exactly 360 stays 360
        {90, 0, 90},
    };
    // One unit of mouse movement turns the view by MouseSensitivity degrees, 100 here. For the
    // third row that is 10 + 730 = 740, and taking off two full turns leaves 20, so a single
    // subtraction of 360 would not be enough.
    for (auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.start << " + " << k.mouseX * c.MouseSensitivity);
        // Set directly so that each row starts from its own angle, whatever the row before left
        // behind.
        c.m_HorizontalAngle = k.start;
        input->SetAxisRaw("Mouse X", k.mouseX);
        world.Step();
        EXPECT_NEAR(c.m_HorizontalAngle, k.yaw, 1e-3);
    }
    // A movement whose turn is no longer a number leaves the view alone; a huge finite one still
    // lands inside the circle.
    c.m_HorizontalAngle = 45;
    // 1e37 times 100 is above the largest float, about 3.4e38, so the turn becomes infinite and
    // the angle must stay at 45. 1e30 times 100 still fits, and although no exact angle can be
    // expected from it, the result must lie in 0..360.
    input->SetAxisRaw("Mouse X", 1e37f);
    world.Step();
    EXPECT_FLOAT_EQ(c.m_HorizontalAngle, 45.0f);
    input->SetAxisRaw("Mouse X", 1e30f);
    world.Step();
    EXPECT_GE(c.m_HorizontalAngle, 0.0f);
    EXPECT_LE(c.m_HorizontalAngle, 360.0f);
    // A full turn below zero comes out as 0, whereas exactly 360 reached from below is kept as
    // 360. Both ends of the range can therefore occur.
    EXPECT_EQ(Controller::WrapYaw(-360.0f, 1), 0.0f);
}

TEST_F(ControllerTest, YawWrapsAndPitchStopsAt89) {
    auto& c = Load();
    // Look axes are movements: they must be fed every frame.
    auto look = [&](float x, float y, int frames) {
        for (int i = 0; i < frames; ++i) {
            input->SetAxisRaw("Mouse X", x);
            input->SetAxisRaw("Mouse Y", y);
            world.Step();
        }
    };
    c.m_HorizontalAngle = 355;
    look(0.1f, 0, 1);  // 10 degrees a frame
    EXPECT_NEAR(c.m_HorizontalAngle, 5.0f, 1e-3);
    // Two frames of -10 degrees pass through zero: 5, then 355, then 345.
    look(-0.1f, 0, 2);
    EXPECT_NEAR(c.m_HorizontalAngle, 345.0f, 1e-3);
    // Moving the mouse down raises m_VerticalAngle, so positive angles look down. The second run
    // crosses the whole 178 degrees between the two stops and must end exactly on the other one.
    look(0, -1.0f, 3);
    EXPECT_FLOAT_EQ(c.m_VerticalAngle, 89.0f);
    look(0, 1.0f, 3);
    EXPECT_FLOAT_EQ(c.m_VerticalAngle, -89.0f);
    // The transform reports angles in 0..360, so a pitch of -89 reads as 271.
    EXPECT_NEAR(world.Find("Pivot")->GetTransform().LocalEulerAngles().x, 271.0f, 1e-2);
}

// A script's look turns are degrees per second of game time: a turn recorded in the window at
// its frame rate replays the same headless at 60 frames a second, whatever the sensitivity.
TEST_F(ControllerTest, ScriptTurnsAreDegreesPerSecondOfGameTimeAtAnyFrameRate) {
    auto& c = Load();
    struct Case {
        double fps;
        float timeScale, sensitivity;
        float yaw, pitch;  // after 1.5 s of real time
    } cases[] = {
        {60, 1, 100, 90, 30},   // the headless host's step
        {30, 1, 100, 90, 30},   // a slow window
        {144, 1, 100, 90, 30},  // a fast one
        {60, 1, 40, 90, 30},    // the turn does not depend on the player's sensitivity
        {60, 0.5f, 100, 45, 15},  // half of the game time has passed in 1 s
    };
    for (auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.fps << " fps, time scale " << k.timeScale << ", sensitivity " << k.sensitivity);
        // Starting at 100 keeps the largest result, 190, clear of the wrap at 360, so a plain sum
        // can be compared.
        c.m_HorizontalAngle = 100;
        c.m_VerticalAngle = 0;
        c.MouseSensitivity = k.sensitivity;
        world.runtime().GetClock().timeScale = k.timeScale;
        // Right at 90 degrees a second and down at 30, for one second.
        auto script = ScriptPlayer::FromJson(json::parse(R"({"events": [
            {"t": 0, "axis": "Mouse X", "value": 90, "for": 1},
            {"t": 0, "axis": "Mouse Y", "value": -30, "for": 1}
        ]})"));
        const double dt = 1.0 / k.fps;
        // The script follows real time while the turn grows with game time, so at half time scale
        // one second of script gives 45 degrees instead of 90. The last half second lies after the
        // events and must add nothing.
        for (double now = 0; now < 1.5; now += dt) {
            script.Apply(now);
            world.runtime().Tick(dt);
        }
        // The tolerance is far below one frame's turn (90 / 60 = 1.5 degrees at 60 frames a
        // second, 0.6 at 144), so even one frame too many or too few would fail.
        EXPECT_NEAR(c.m_HorizontalAngle, 100 + k.yaw, 0.05);
        EXPECT_NEAR(c.m_VerticalAngle, k.pitch, 0.05);
    }
    world.runtime().GetClock().timeScale = 1;
}

TEST_F(ControllerTest, LedgeGraceThenFrozenAirSpeedUntilLanding) {
    // z = 1.2 is 0.8 m short of the ledge's edge at z = 2, so walking forward soon takes the body
    // over it.
    auto& c = Load(Rig(Tools(1), {0, 6.0f, 1.2f}));
    Settle(c);
    ASSERT_TRUE(c.Grounded());
    input->SetAxisRaw("Vertical", 1);
    double leftAt = -1, ungroundedAt = -1;
    for (int i = 0; i < 240 && ungroundedAt < 0; ++i) {
        world.Step();
        const double t = Time::time();
        // Two moments are recorded: when the body loses the ground and when the controller admits
        // it. Until the second comes, the controller must still say grounded unless 0.49 s have
        // gone by.
        if (leftAt < 0 && !GetBody().isGrounded()) leftAt = t;
        if (leftAt >= 0) {
            EXPECT_TRUE(c.Grounded() || t - leftAt >= 0.49);
        }
        if (!c.Grounded()) ungroundedAt = t;
    }
    ASSERT_GE(leftAt, 0) << "z " << Player().Position().z << " y " << Player().Position().y;
    ASSERT_GE(ungroundedAt, 0) << "z " << Player().Position().z << " y " << Player().Position().y;
    EXPECT_NEAR(ungroundedAt - leftAt, 0.5, 0.05);
    // The speed held at the end of the grace is what carries the player through the air. Had the
    // run toggle reached it, the last check would measure 7 instead of 5, well outside its
    // tolerance of 0.2.
    const float frozen = c.m_SpeedAtJump;
    EXPECT_NEAR(frozen, c.PlayerSpeed, 0.01f);
    // Toggling run in the air changes the target speed but not the speed through the air.
    input->SetButton("Run", true);
    world.Step();
    input->SetButton("Run", false);
    Vector3 a = Player().Position();
    world.Step(6);
    // Still falling down the 5 m ledge: the speed measured is the one through the air.
    ASSERT_FALSE(c.Grounded());
    ASSERT_FALSE(GetBody().isGrounded());
    Vector3 b = Player().Position();
    EXPECT_NEAR(glm::length(Vector3{b.x - a.x, 0, b.z - a.z}) / (6.0f / 60.0f), frozen, 0.2f);
}

TEST_F(ControllerTest, JumpWorksOffTheLedgeDuringTheGraceOnly) {
    struct Case {
        double afterLeaving;  // seconds between leaving the ledge and pressing Jump
        bool jumps;
    } cases[] = {{0.0, true}, {0.25, true}, {0.45, true}, {0.6, false}};
    for (auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "jump " << k.afterLeaving << " s after leaving");
        auto& c = Load(Rig(Tools(1), {0, 6.0f, 1.2f}));
        Settle(c);
        // The mixer belongs to the runtime and outlives the reload, so without this the jump
        // sounds of earlier rows would be counted too.
        world.runtime().Get<AudioMixer>().ClearPlayedClips();
        input->SetAxisRaw("Vertical", 1);
        for (int i = 0; i < 240 && GetBody().isGrounded(); ++i) world.Step();
        ASSERT_FALSE(GetBody().isGrounded());
        // The loop above stops at the first frame with the body in the air, so this wait is
        // counted from leaving the ledge; 0 steps no time at all.
        world.Advance(k.afterLeaving);
        ASSERT_FALSE(GetBody().isGrounded()) << "still falling down the 5 m ledge";
        const float before = c.m_VerticalSpeed;
        input->SetButton("Jump", true);
        world.Step();
        input->SetButton("Jump", false);
        EXPECT_EQ(Played("Jump"), k.jumps ? 1 : 0);
        EXPECT_FALSE(c.Grounded());
        if (k.jumps) {
            // The jump replaces the falling speed instead of adding to it, and the same frame then
            // takes off one step of gravity: 5 - 15 / 60 = 4.75.
            EXPECT_NEAR(c.m_VerticalSpeed, c.JumpSpeed - Controller::kGravity / 60.0f, 1e-3);
        } else {
            // The fall must still be short of its cap of 10 a second here, or the speed could not
            // drop any further.
            EXPECT_LT(c.m_VerticalSpeed, before);
        }
    }
}

TEST_F(ControllerTest, FallSpeedIsCappedAndLandingPlaysOnce) {
    // This spot is over open floor, beside the ledge. The fall of about 29 m takes a little over 3
    // s of the 6.7 s stepped, so the rest of the time shows that the landing sound does not repeat
    // at rest.
    auto& c = Load(Rig(Tools(1), {10, 30, 10}));
    float fastest = 0;
    for (int i = 0; i < 400; ++i) {
        world.Step();
        // Downward speed is negative, so the minimum is the fastest fall.
        fastest = std::min(fastest, c.m_VerticalSpeed);
    }
    EXPECT_FLOAT_EQ(fastest, -10.0f);
    EXPECT_EQ(Played("Land"), 1);
    EXPECT_NEAR(Player().Position().y, 0.9f, 0.1f);
}

TEST_F(ControllerTest, LockedControlsStillFallAndLandWithSpeedZero) {
    auto& c = Load(Rig(Tools(1), {10, 5, 10}));
    c.LockControl = true;
    input->SetAxisRaw("Vertical", 1);
    // Forward input is held all the while, yet z must not change; the drop of about 4 m needs less
    // than one of these two seconds.
    world.Advance(2.0);
    EXPECT_NEAR(Player().Position().y, 0.9f, 0.1f);
    EXPECT_NEAR(Player().Position().z, 10.0f, 1e-3);
    EXPECT_FLOAT_EQ(c.Speed, 0.0f);
}

TEST_F(ControllerTest, JumpLeavesTheGroundWithJumpSpeedAndPlaysTheJumpClip) {
    auto& c = Load(Rig(Tools(1), {10, 1.0f, 10}));
    Settle(c);
    input->SetButton("Jump", true);
    world.Step();
    input->SetButton("Jump", false);
    EXPECT_FALSE(c.Grounded());
    EXPECT_EQ(Played("Jump"), 1);
    float top = 0;
    // With a take-off speed of 5 and gravity of 15 the top comes after a third of a second, 20
    // frames, so 60 frames cover the whole jump.
    for (int i = 0; i < 60; ++i) {
        world.Step();
        top = std::max(top, Player().Position().y);
    }
    // v^2 / 2g with g = 15: about 0.83 m above the start.
    EXPECT_NEAR(top - 0.9f, 25.0f / 30.0f, 0.12f);
}

TEST_F(ControllerTest, ToolUseKeyDrivesTheAnimatorAndParticles) {
    auto& c = Load();
    auto* beam = c.currentWeapon->WeaponParticles.Get();
    ASSERT_TRUE(beam);
    input->SetKey(105, true);
    world.Step();
    EXPECT_TRUE(beam->isPlaying());
    EXPECT_TRUE(c.WeaponAnim->GetBool("Play"));
    input->SetKey(105, false);
    world.Step();
    EXPECT_FALSE(beam->isPlaying());
    EXPECT_TRUE(world.runtime().GetLog().Contains("TurnOff"));
    // With Gun set, one short press is enough: the key is already up, yet the beam must still play
    // three frames later. Without it, as checked above, the beam stops in the frame after release.
    c.currentWeapon->Gun = true;
    input->SetKey(105, true);
    world.Step();
    input->SetKey(105, false);
    world.Step(3);
    EXPECT_TRUE(c.AutoPlay);
    EXPECT_TRUE(beam->isPlaying());
}

TEST_F(ControllerTest, AmmoBoxAddsSupplyOnContactAndGoes) {
    // The trigger spans z from 1 to 2 on top of the ledge. The player starts at z = -1, clear of
    // it, and walks in, so contact begins during the walk. A supply of exactly 6 also shows the
    // box paid out once.
    json box = {{"id", "box"}, {"name", "Box"}, {"transform", {{"position", {0, 6, 1.5}}}},
                {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 2, 1}}}, {{"type", "AmmoBox"}, {"ammoType", 0}, {"amount", 6}}}}};
    auto& c = Load(Rig(Tools(1), {0, 6.0f, -1.0f}, json::array({box})));
    Settle(c);
    input->SetAxisRaw("Vertical", 1);
    world.Advance(0.8);
    EXPECT_EQ(c.GetAmmo(0), 6);
    EXPECT_EQ(world.Find("Box"), nullptr);
}

TEST_F(ControllerTest, SecondBodyWalksOnGroundAndFallsAtAConstantSpeedInTheAir) {
    json doc = {{"objects", {
        {{"id", "floor"}, {"transform", {{"position", {0, -0.5, 0}}}}, {"components", {{{"type", "BoxCollider"}, {"size", {20, 1, 20}}}}}},
        {{"id", "walker"}, {"name", "Walker"}, {"transform", {{"position", {0, 1.0, 0}}}},
         {"components", {{{"type", "CharacterController"}, {"radius", 0.4}, {"height", 1.8}},
                         {{"type", "PlayerController"}, {"raycastDistance", 1.2}}}}},
        {{"id", "faller"}, {"name", "Faller"}, {"transform", {{"position", {30, 20, 0}}}},
         {"components", {{{"type", "CharacterController"}, {"radius", 0.4}, {"height", 1.8}},
                         {{"type", "PlayerController"}, {"raycastDistance", 1.2}}}}},
    }}};
    world.LoadJson(doc, "Bodies");
    // The walker floats at y = 1.0, within reach of its 1.2 m ground ray. The faller is at x = 30,
    // far outside this floor's edge at x = 10, so its ray finds nothing.
    world.Step(5);
    Transform& walker = world.Find("Walker")->GetTransform();
    Transform& faller = world.Find("Faller")->GetTransform();
    const float y0 = faller.Position().y;
    input->SetAxisRaw("Vertical", 1);
    world.Advance(1.0);
    // The ground ray hits the floor: 5 units a second forward at full deflection once the axis has
    // eased in; no gravity.
    EXPECT_GT(walker.Position().z, 3.0f);
    EXPECT_NEAR(walker.Position().y, 1.0f, 0.15f);
    // No ground below: half air control forward and a constant 9.8 a second down.
    const float fell = y0 - faller.Position().y;
    // A fall that sped up from rest at 9.8 would cover just 4.9 m in its first second, so this
    // distance shows that the speed is constant.
    EXPECT_NEAR(fell, 9.8f * 1.0f, 0.3f);
    EXPECT_LT(faller.Position().z, walker.Position().z);
}

TEST_F(ControllerTest, InstanceIsTheLastCreatedAndReadsAbsentOnceItsSceneIsGone) {
    auto& first = Load();
    EXPECT_EQ(Controller::Instance(), &first);
    // Additive loading keeps the first scene, so two controllers exist at once and the newer one
    // takes over. No frame runs before the check, which is why its position can be compared
    // exactly.
    world.runtime().Scenes().LoadSceneFromJson(Rig(Tools(1), {20, 1, 20}), "Second", LoadSceneMode::Additive);
    Controller* second = Controller::Instance();
    EXPECT_NE(second, &first);
    EXPECT_EQ(second->GetTransform().Position().x, 20.0f);
    world.LoadJson(R"({"objects": [{"id": "empty"}]})", "Empty");
    world.Step();
    EXPECT_EQ(Controller::Instance(), nullptr);
}

TEST_F(ControllerTest, ToolsOutlivingTheirControllerNeitherCrashNorPlay) {
    auto& c = Load();
    Weapon* w = c.currentWeapon.Get();
    auto* handler = w->GetComponentInChildren<WeaponAnimationEventHandler>();
    ASSERT_TRUE(handler);
    handler->PlayFootstep();
    EXPECT_EQ(Played("Footstep1") + Played("Footstep2"), 1);
    // From here on c refers to a destroyed object and must not be used; w and handler belong to
    // the tool, which lives on. Its link to the owner has to read as absent instead of pointing at
    // the old controller.
    Object::DestroyImmediate(&c);  // the controller alone; its body and tools stay
    EXPECT_FALSE(w->m_Owner);
    world.Step(3);  // the tool's frame update reads its owner
    handler->PlayFootstep();
    // An empty clip would normally lead to a refill from the owner's supply. Without an owner both
    // calls must leave the clip at 0.
    w->m_ClipContent = 0;
    w->Reload();
    w->Selected();
    EXPECT_EQ(Played("Footstep1") + Played("Footstep2"), 1);
    EXPECT_EQ(w->m_ClipContent, 0);
}

TEST_F(ControllerTest, FootstepsPlayWhileWalkingOnly) {
    auto& c = Load(Rig(Tools(1), {10, 1.0f, 10}));
    Settle(c);
    world.Advance(0.5);
    world.runtime().Get<AudioMixer>().ClearPlayedClips();
    auto steps = [&] { return Played("Footstep1") + Played("Footstep2"); };
    world.Advance(3.0);
    EXPECT_EQ(steps(), 0) << "standing still";
    EXPECT_EQ(c.WeaponAnim->GetCurrentAnimatorStateInfo(0).IsName("idle"), true);
    input->SetAxisRaw("Vertical", 1);
    // Three seconds at 5 m a second lead from z = 10 to about 25, still on the floor, which ends
    // at z = 30. A much longer walk would run off it.
    world.Advance(3.0);
    EXPECT_TRUE(c.WeaponAnim->GetCurrentAnimatorStateInfo(0).IsName("walk"));
    // Two steps a second at walking speed, less the cross-fade in.
    EXPECT_GE(steps(), 5);
    EXPECT_LE(steps(), 6);
    input->SetAxisRaw("Vertical", 0);
    // Gives the walk animation time to fade out before the count is taken; a step during the fade
    // would otherwise look like one made while standing.
    world.Advance(0.5);
    const int walked = steps();
    world.Advance(3.0);
    EXPECT_EQ(steps(), walked) << "standing still again";
}

TEST_F(ControllerTest, ToolStateFollowsTheAnimatorAndAnEmptyClipRefillsWhenUseEnds) {
    auto& c = Load(Rig(Tools(1), {10, 1.0f, 10}));
    Settle(c);
    Weapon* w = c.currentWeapon.Get();
    EXPECT_EQ(w->m_CurrentState, Weapon::WeaponState::Idle);
    c.ChangeAmmo(w->ammoType, 5);
    input->SetKey(Controller::kUseKey, true);
    world.Advance(0.3);
    EXPECT_EQ(w->m_CurrentState, Weapon::WeaponState::Firing);
    w->m_ClipContent = 0;
    EXPECT_EQ(c.GetAmmo(w->ammoType), 5);
    input->SetKey(Controller::kUseKey, false);
    // The animator leaves "fire" after its cross-fade; the tool notices the frame after.
    for (int i = 0; i < 30 && w->m_ClipContent == 0; ++i) world.Step();
    // The refill takes 4 of the 5 units as soon as use ends, without a call to Reload here. The
    // clip is full at the start of the reload, and the tool returns to Idle later, when the
    // animation is over.
    EXPECT_EQ(w->m_ClipContent, w->clipSize);
    EXPECT_EQ(c.GetAmmo(w->ammoType), 1);
    EXPECT_EQ(Played("ToolReload"), 1);
    world.Advance(0.3);
    EXPECT_EQ(w->m_CurrentState, Weapon::WeaponState::Reloading);
    world.Advance(3.0);
    EXPECT_EQ(w->m_CurrentState, Weapon::WeaponState::Idle);
}

TEST_F(ControllerTest, RunToggleGivesSevenMetresASecondAndIsIgnoredWhileTheToolFires) {
    auto& c = Load(Rig(Tools(1), {0, 1.0f, -20}));
    Settle(c);
    // The toggle reacts to the press, so the button is held for one frame and let go; a second
    // call then switches back.
    auto pressRun = [&] {
        input->SetButton("Run", true);
        world.Step();
        input->SetButton("Run", false);
    };
    auto measured = [&] {
        world.Advance(0.5);  // the speed has eased in
        Vector3 a = Player().Position();
        world.Advance(0.5);
        Vector3 b = Player().Position();
        return glm::length(Vector3{b.x - a.x, 0, b.z - a.z}) / 0.5f;
    };
    // The three measured walks need about 5 + 7 + 5 = 17 m of the 18 m before the ledge, so longer
    // measuring times would run the player into it.
    input->SetAxisRaw("Vertical", 1);
    EXPECT_NEAR(measured(), 5.0f, 0.15f);
    pressRun();
    EXPECT_TRUE(c.running);
    EXPECT_NEAR(measured(), 7.0f, 0.15f);
    EXPECT_NEAR(c.Speed, 7.0f / 5.0f, 0.05f);
    input->SetAxisRaw("Vertical", 0);
    // While the tool is in use the toggle does nothing.
    input->SetKey(Controller::kUseKey, true);
    world.Advance(0.3);
    ASSERT_EQ(c.currentWeapon->m_CurrentState, Weapon::WeaponState::Firing);
    pressRun();
    EXPECT_TRUE(c.running);
    input->SetKey(Controller::kUseKey, false);
    // The animator leads the tool back to Idle over several frames after the key is released, and
    // a toggle pressed before that would still be ignored.
    for (int i = 0; i < 60 && c.currentWeapon->m_CurrentState != Weapon::WeaponState::Idle; ++i) world.Step();
    ASSERT_EQ(c.currentWeapon->m_CurrentState, Weapon::WeaponState::Idle);
    pressRun();
    EXPECT_FALSE(c.running);
    input->SetAxisRaw("Vertical", 1);
    EXPECT_NEAR(measured(), 5.0f, 0.15f);
}

// A tool built in the scene with its own rates; its animator is the shared tool controller.
json ToolTemplate(const std::string& id, const std::string& name, float fireRate, float reloadTime, bool clips) {
    json weapon = {{"type", "Weapon"}, {"fireRate", fireRate}, {"reloadTime", reloadTime}};
    if (clips) {
        weapon["FireAnimationClip"] = "Anim/Tool_Fire";      // 0.5 s long
        weapon["ReloadAnimationClip"] = "Anim/Tool_Reload";  // 1 s long
    }
    // The root is inactive, so it serves as a template and not as a tool at work in the scene. The
    // animator sits on a child object, tied to it by the id.
    return json::array({{{"id", id}, {"name", name}, {"active", false}, {"components", {weapon}}},
                        {{"id", id + "model"}, {"parent", id}, {"components", {{{"type", "Animator"}, {"controller", "Anim/Tool"}}}}}});
}

TEST_F(ControllerTest, SelectingAToolSetsItsAnimatorSpeedsFromItsClipsAndRates) {
    json extra = json::array();
    for (auto& o : ToolTemplate("lamp", "Lamp", 0.25f, 4.0f, true)) extra.push_back(o);
    for (auto& o : ToolTemplate("file", "File", 0.25f, 4.0f, false)) extra.push_back(o);
    // The last tool listed is the one held at the start, hence Lamp. Both tools have the same
    // rates, so any difference in speed comes from having clips or not.
    auto& c = Load(Rig(json::array({"file", "lamp"}), {10, 1.0f, 10}, extra));
    ASSERT_EQ(c.m_Weapons.size(), 2u);
    ASSERT_EQ(c.currentWeapon->Name(), "Lamp");
    EXPECT_FLOAT_EQ(c.WeaponAnim->GetFloat("fireSpeed"), 2.0f);     // 0.5 s / 0.25
    EXPECT_FLOAT_EQ(c.WeaponAnim->GetFloat("reloadSpeed"), 0.25f);  // 1 s / 4
    c.ChangeWeapon(0);
    ASSERT_EQ(c.currentWeapon->Name(), "File");
    // No clips: the speeds stay at the tool controller's default of 1.
    EXPECT_FLOAT_EQ(c.WeaponAnim->GetFloat("fireSpeed"), 1.0f);
    EXPECT_FLOAT_EQ(c.WeaponAnim->GetFloat("reloadSpeed"), 1.0f);
    // Put away resets the animator; taking the tool again sets the speeds again.
    c.ChangeWeapon(1);
    EXPECT_FLOAT_EQ(c.WeaponAnim->GetFloat("fireSpeed"), 2.0f);
    EXPECT_FLOAT_EQ(c.WeaponAnim->GetFloat("reloadSpeed"), 0.25f);
}

TEST_F(ControllerTest, RefillDoesNothingUnlessIdleAndNotFullAndAnEmptySupplyHidesATool) {
    struct Case {
        const char* what;
        Weapon::WeaponState state;
        int clip, supply;
        bool disabledOnEmpty;
        int clipAfter, supplyAfter;
        bool activeAfter;
        int sounds;
    } cases[] = {
        {"idle, room in the clip", Weapon::WeaponState::Idle, 1, 10, false, 4, 7, true, 1},
        {"still reloading", Weapon::WeaponState::Reloading, 1, 10, false, 1, 10, true, 0},
        {"in use", Weapon::WeaponState::Firing, 1, 10, false, 1, 10, true, 0},
        {"clip full", Weapon::WeaponState::Idle, 4, 10, false, 4, 10, true, 0},
        {"no supply", Weapon::WeaponState::Idle, 1, 0, false, 1, 0, true, 0},
        {"no supply, hidden when empty", Weapon::WeaponState::Idle, 1, 0, true, 1, 0, false, 0},
        {"full, hidden when empty", Weapon::WeaponState::Idle, 4, 0, true, 4, 0, true, 0},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto& c = Load();
        Weapon* w = c.currentWeapon.Get();
        ASSERT_EQ(w->clipSize, 4);
        // Load starts the supply at 0 again in each round, but the list of sounds carries over.
        world.runtime().Get<AudioMixer>().ClearPlayedClips();
        w->DisabledOnEmpty = k.disabledOnEmpty;
        w->m_ClipContent = k.clip;
        c.ChangeAmmo(w->ammoType, k.supply);
        // Set last, with no frame before the checks: the tool takes its state from the animator as
        // frames run, which would overwrite this value. In the first row 3 units fill the clip of
        // 4, leaving 7. The last row shows that a full clip ends the call before the empty supply
        // can hide the tool.
        w->m_CurrentState = k.state;
        w->Reload();
        EXPECT_EQ(w->m_ClipContent, k.clipAfter);
        EXPECT_EQ(c.GetAmmo(w->ammoType), k.supplyAfter);
        EXPECT_EQ(w->GetGameObject().ActiveSelf(), k.activeAfter);
        EXPECT_EQ(Played("ToolReload"), k.sounds);
    }
}

TEST_F(ControllerTest, KeyZeroSelectsTheEleventhTool) {
    json extra = json::array();
    json tools = json::array();
    for (int i = 0; i < 11; ++i) {
        std::string id = "t" + std::to_string(i);
        extra.push_back({{"id", id}, {"prefab", "Flashlight"}, {"name", "Tool" + std::to_string(i)}, {"active", false}});
        tools.push_back(id);
    }
    auto& c = Load(Rig(tools, {10, 1.0f, 10}, extra));
    ASSERT_EQ(c.m_Weapons.size(), 11u);
    // At the start the last tool, 10, is in hand, so key 0 would seem to work even if it did
    // nothing. Moving to tool 0 first makes the press count.
    c.ChangeWeapon(0);
    input->SetKey(48, true);
    world.Step();
    input->SetKey(48, false);
    EXPECT_EQ(c.m_CurrentWeapon, 10);
    EXPECT_EQ(c.currentWeapon->Name(), "Tool10");
    input->SetKey(57, true);  // key 9 is tool 8
    world.Step();
    input->SetKey(57, false);
    EXPECT_EQ(c.currentWeapon->Name(), "Tool8");
}

TEST(RandomPlayer, PlaysOneOfItsClipsWithAPitchInItsRangeAndNothingWithoutClips) {
    RegisterAllTypes();
    struct Case {
        std::vector<std::string> clips;
        float pitchMin, pitchMax;
    } cases[] = {
        {{"Sounds/Footstep1", "Sounds/Footstep2"}, 0.9f, 1.1f},
        {{"Sounds/Jump"}, 0.5f, 0.5f},
        {{"Sounds/Land"}, 1.2f, 2.0f},
        {{}, 0.9f, 1.1f},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.clips.size() << " clips, pitch " << k.pitchMin << ".." << k.pitchMax);
        World world;
        InstallPlatform(world.runtime(), {world.DataDir(), true});
        json clips = k.clips;
        world.LoadJson(json{{"objects", {{{"id", "p"}, {"name", "P"}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}},
                                                                              {{"type", "RandomPlayer"}, {"Clips", clips},
                                                                               {"PitchMin", k.pitchMin}, {"PitchMax", k.pitchMax}}}}}}}});
        auto* player = world.Find("P")->GetComponent<RandomPlayer>();
        // With two equally likely clips, the chance that 40 plays miss one of them is 2 in 2^40,
        // so the check on the set of clips does not fail by bad luck.
        for (int i = 0; i < 40; ++i) player->PlayRandom();
        auto& played = world.runtime().Get<AudioMixer>().PlayedClips();
        ASSERT_EQ(played.size(), k.clips.empty() ? 0u : 40u);
        std::set<std::string> seen;
        for (auto& p : played) {
            seen.insert(p.clip);
            EXPECT_GE(p.pitch, k.pitchMin);
            EXPECT_LE(p.pitch, k.pitchMax);
        }
        EXPECT_EQ(seen.size(), k.clips.size()) << "every clip comes up in 40 plays";
    }
}

TEST(ControllerScene, EveryTouchControlTakesThePressesOnItsArea) {
    RegisterAllTypes();
    World world;
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    auto& input = world.runtime().Get<InputSystem>();
    input.SetScreenSize({1000, 1000});
    world.runtime().Scenes().LoadSceneNow("Controller");
    world.Step();
    struct Case {
        const char* control;
        const char* button;  // or null
        int key;             // or -1
    } cases[] = {
        {"JumpButton", "Jump", -1}, {"RunButton", "Run", -1},   {"ReloadButton", "Reload", -1}, {"UseButton", nullptr, 105},
        {"Tool1Button", nullptr, 49}, {"Tool2Button", nullptr, 50}, {"Tool3Button", nullptr, 51},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.control);
        GameObject* go = world.Find(k.control);
        ASSERT_TRUE(go);
        auto* b = go->GetComponent<TouchButton>();
        ASSERT_TRUE(b);
        // The area holds left, bottom or top edge, width and height as fractions of the screen,
        // here 1000 px each way: an x of 0.8 and a width of 0.1 would put the centre at 850.
        const Vector2 centre{(b->area.x + b->area.z / 2) * 1000, (b->area.y + b->area.w / 2) * 1000};
        input.SetPointer(centre, true, 3);
        world.Step();
        if (k.button) {
            EXPECT_TRUE(Input::GetButtonDown(k.button));
        }
        if (k.key >= 0) {
            EXPECT_TRUE(Input::GetKeyDown(k.key));
        }
        // The release gets a frame of its own, so the next control sees a fresh press and not a
        // finger sliding over from this one.
        input.SetPointer(centre, false, 3);
        world.Step();
    }
    // Beside the buttons the right half looks around.
    input.SetPointer({600, 500}, true, 3);
    world.Step();
    // The first frame only puts the finger down; the look movement is the 50 px travelled since
    // then, read as 0.05.
    input.SetPointer({650, 500}, true, 3);
    world.Step();
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 0.05f, 1e-4);
}

TEST(Rotate_OnTouch, ADragOverTheTurntableTurnsItAboutWorldUpAndOneBesideItDoesNot) {
    RegisterAllTypes();
    struct Case {
        const char* what;
        json drag;
        float yaw;
    } cases[] = {
        // 100 px right is 10 on the pointer's "Mouse X": -(10 x rotSpeed 3) degrees.
        {"right across it", {{"from", {640, 360}}, {"to", {740, 360}}}, 330},
        {"left, starting on it", {{"from", {640, 360}}, {"to", {580, 300}}}, 18},
        {"beside it", {{"from", {100, 360}}, {"to", {640, 360}}}, 0},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        World world;
        auto& input = world.runtime().Get<InputSystem>();
        input.SetScreenSize({1280, 720});
        auto& cam = world.Add<Camera>("Camera");
        // The camera looks along z straight at the table, so the screen's centre, (640, 360), lies
        // on it. Where the press begins decides the outcome: the third drag ends on the table but
        // starts beside it, and must not turn it.
        cam.GetTransform().SetPosition({0, 1, -5});
        GameObject& table = world.Create("Turntable");
        table.GetTransform().SetPosition({0, 1, 0});
        table.GetTransform().SetEulerAngles({10, 0, 0});  // tilted: the turn is still about world up
        table.AddComponent<BoxCollider>().size = {1.5f, 1.5f, 1.5f};
        auto& turn = table.AddComponent<Rotate_OnTouch>();
        auto script = ScriptPlayer::FromJson(json{{"events", {{{"t", 0.1}, {"drag", k.drag}, {"for", 0.5}}}}});
        double now = 0;
        bool heldDuring = false;
        for (int i = 0; i < 60; ++i) {
            script.Apply(now);
            world.runtime().Tick(1.0 / 60);
            now += 1.0 / 60;
            // The drag lasts from 0.1 to 0.6 s, so this window lies well inside it and avoids the
            // frames of press and release.
            if (now > 0.3 && now < 0.5) heldDuring = heldDuring || !turn.canRotate;
        }
        EXPECT_TRUE(script.Finished());
        const Vector3 e = table.GetTransform().EulerAngles();
        EXPECT_NEAR(e.x, 10.0f, 1e-2);
        // In the second row the pointer moves 60 px left, which is -6, so the turn is -(-6 x 3) =
        // 18 degrees; the 60 px of vertical movement have no effect.
        EXPECT_NEAR(e.y, k.yaw, 1e-2);
        EXPECT_EQ(heldDuring, k.yaw != 0) << "held (no auto spin) while dragged";
        EXPECT_TRUE(turn.canRotate);
    }
}

TEST(Rotate_OnTouch, SpinsByItselfPerFrameUnlessHeld) {
    RegisterAllTypes();
    World world;
    auto& r = world.Add<Rotate_OnTouch>("turntable");
    r.Auto_Rotate = true;
    world.Step(10);
    // The spin is 3 degrees per frame, not per second: 10 frames give 30. Holding stops it without
    // losing the angle, and the first frame after release goes on to 33.
    EXPECT_NEAR(r.GetTransform().EulerAngles().y, 30.0f, 1e-2);
    r.OnPointerDown({});
    world.Step(10);
    EXPECT_NEAR(r.GetTransform().EulerAngles().y, 30.0f, 1e-2);
    r.OnPointerUp({});
    world.Step();
    EXPECT_NEAR(r.GetTransform().EulerAngles().y, 33.0f, 1e-2);
}

}  // namespace
}  // namespace engine::testing
