// The level-selection screen marks the houses that are still locked.
#include <gtest/gtest.h>

#include "app/Types.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "engine/services/PlayerPrefs.h"
#include "frontend/Resources_Loader.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

TEST(LevelLockMarks, LockedHousesShowALockAndUnlockedOnesDoNot) {
    World world;
    RegisterAllTypes();
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    PlayerPrefs::SetInt("UnlockedLevel", 2);
    Resources_Loader::Execute();
    world.runtime().Scenes().LoadSceneNow("House");
    world.Step(2);
    // Entries follow the level buttons from the second house on: two unlocked, two locked.
    for (const auto& [name, locked] : std::vector<std::pair<std::string, bool>>{
             {"Level2Lock", false}, {"Level3Lock", false}, {"Level4Lock", true}, {"Level5Lock", true}}) {
        GameObject* mark = nullptr;
        detail::ForEachLoadedObject([&](GameObject& go) {
            if (go.Name() == name) mark = &go;
            return mark == nullptr;
        });
        ASSERT_NE(mark, nullptr) << name;
        EXPECT_EQ(mark->ActiveInHierarchy(), locked) << name;
    }
}

}  // namespace
}  // namespace engine::testing
