// The level HUD's buttons do what their labels say in every house.
#include <gtest/gtest.h>

#include "app/Types.h"
#include "engine/render/Camera.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "engine/ui/Button.h"
#include "frontend/Resources_Loader.h"
#include "gameplay/GameManager.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

// The Eye button switches the player's camera to the eye-vision look for three seconds.
TEST(LevelHud, TheEyeButtonTurnsOnEyeVisionInEveryHouse) {
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        World world;
        RegisterAllTypes();
        InstallPlatform(world.runtime(), {world.DataDir(), true});
        Resources_Loader::Execute();
        world.runtime().Scenes().LoadSceneNow("Level" + std::to_string(level));
        world.Advance(1.0);
        GameObject* eye = world.Find("EyeVisionButton");
        ASSERT_TRUE(eye);
        ASSERT_TRUE(GameManager::Instance() && GameManager::Instance()->Brain);
        eye->GetComponent<Button>()->Press();
        EXPECT_EQ(GameManager::Instance()->Brain->rendererIndex, Camera::kEyeVisionLook);
        world.Advance(3.2);
        EXPECT_EQ(GameManager::Instance()->Brain->rendererIndex, Camera::kNormalLook);
    }
}

}  // namespace
}  // namespace engine::testing
