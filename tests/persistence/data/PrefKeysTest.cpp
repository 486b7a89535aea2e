#include <gtest/gtest.h>

#include <set>

#include "engine/services/Platform.h"
#include "engine/services/PlayerPrefs.h"
#include "persistence/PrefKeys.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

TEST(PrefKeys, EveryKeyReadsZeroOnAFreshInstallAndNamesAreUnique) {
    World world;
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    std::set<std::string> names;
    for (auto& k : PrefKeys::Table()) {
        EXPECT_TRUE(names.insert(k.name).second) << k.name;
        EXPECT_EQ(k.defaultValue, 0);
        EXPECT_EQ(PlayerPrefs::GetInt(k.name), 0) << k.name;
    }
    EXPECT_EQ(PrefKeys::OneTimeTaskLevel(12), "OneTimeTaskLevel12");
    EXPECT_EQ(PrefKeys::TutorialDone("Toturial_Move"), "Toturial_MoveToturialDone");
}

}  // namespace
}  // namespace engine::testing
