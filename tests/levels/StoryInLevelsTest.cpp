// The flat's intro cutscene and its owner, headless in the shipped level with the player rig.
#include <gtest/gtest.h>

#include "app/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "engine/services/PlayerPrefs.h"
#include "frontend/Resources_Loader.h"
#include "gameplay/GameManager.h"
#include "gameplay/HouseOwner.h"
#include "gameplay/TaskManager.h"
#include "gameplay/UIManager.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

// Puts a test straight into Level2 without playing the levels before it. The types, the platform
// and the loader come before the scene load, and the Activity preference is set to the same level
// index beforehand. Each test builds its own, so no world is shared between them.
struct Flat {
    World world;
    Flat() {
        RegisterAllTypes();
        InstallPlatform(world.runtime(), {world.DataDir(), true});
        Resources_Loader::Execute();
        PlayerPrefs::SetInt("Activity", 2);
        world.runtime().Scenes().LoadSceneNow("Level2");
    }
    // Looked up afresh on each call and null while there is no GameManager, so a test should
    // assert it once the scene has run before using it.
    Transform* Player() { return GameManager::Instance() ? GameManager::Instance()->player.Get() : nullptr; }
};

// The checks follow one clock: at 1 s the intro is running, at 3 s its camera must have moved, and
// at 7 s (1 + 2 + 4) it is over and control is tried.
TEST(FlatLevel, TheIntroCutscenePlaysToItsEndThenThePlayerTakesControl) {
    Flat f;
    f.world.Advance(1.0);
    ASSERT_TRUE(f.Player());
    EXPECT_FALSE(f.Player()->GetGameObject().ActiveSelf()) << "hidden while the intro plays";
    ASSERT_TRUE(Camera::Current());
    EXPECT_EQ(Camera::Current()->GetGameObject().Name(), "IntroCamera");
    const Vector3 camStart = Camera::Current()->GetTransform().Position();
    f.world.Advance(2.0);
    EXPECT_GT(glm::distance(Camera::Current()->GetTransform().Position(), camStart), 1.0f) << "the camera moves";
    EXPECT_TRUE(f.world.Find("CutscenePanel")->ActiveSelf());
    ASSERT_TRUE(TaskManager::Instance());
    EXPECT_FALSE(TaskManager::Instance()->IsOpened) << "the task list waits for the end of the intro";
    f.world.Advance(4.0);  // past its 6 s
    EXPECT_TRUE(f.Player()->GetGameObject().ActiveSelf());
    EXPECT_NE(Camera::Current()->GetGameObject().Name(), "IntroCamera");
    EXPECT_FALSE(f.world.Find("CutscenePanel")->ActiveSelf());
    const Vector3 before = f.Player()->Position();
    // The axis holds its value until it is set again, so it is put back to zero after 0.6 s of
    // walking. The distance check accepts movement in any direction.
    Input::System()->SetAxisRaw("Vertical", 1);
    f.world.Advance(0.6);
    Input::System()->SetAxisRaw("Vertical", 0);
    EXPECT_GT(glm::distance(f.Player()->Position(), before), 1.0f) << "walks under the player's control";
    EXPECT_TRUE(TaskManager::Instance()->IsOpened) << "the task list has come up after the intro";
}

// Waits out the intro first, because the player object is inactive until it ends.
TEST(FlatLevel, TheOwnerSpotsAPlayerInItsConeAndTheMissionFails) {
    Flat f;
    f.world.Advance(7.0);  // after the intro
    auto* owner = f.world.Find("Owner")->GetComponent<HouseOwner>();
    ASSERT_TRUE(owner);
    // Checked before the player is moved, so the panel seen at the end must come from what happens
    // after this point.
    EXPECT_FALSE(UIManager::Instance()->failedPanel->ActiveSelf());
    // In front of it, along its walk.
    const Vector3 o = owner->GetTransform().Position();
    // Placed 2.5 units ahead of where the owner stands now and 1 unit above its origin. The
    // owner's position is read just once, so later steps by the owner change the gap.
    f.Player()->SetPosition(o + owner->GetTransform().Forward() * 2.5f + Vector3{0, 1.0f, 0});
    f.world.Advance(3.0);
    EXPECT_TRUE(owner->spotted);
    EXPECT_TRUE(f.world.Find("DetectionMeter")->ActiveSelf());
    // The spotting is checked 3 s after the move and the panel 1 s later, so the failure has 4 s
    // in all to show.
    f.world.Advance(1.0);
    EXPECT_TRUE(UIManager::Instance()->failedPanel->ActiveSelf()) << "the failed panel shows";
}

}  // namespace
}  // namespace engine::testing
