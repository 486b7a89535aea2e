/*
 * Guards the names under which the game stores its preferences. The constants, the composed names
 * and the descriptive table are compared with one list of literals, and then a fresh store is read
 * and written through both constants and literals to show that they meet at the same entry.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/services/Platform.h"
#include "engine/services/PlayerPrefs.h"
#include "persistence/PrefKeys.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

// Every fixed key of the game as it must appear in the store, spelt out here so that a misspelt
// constant fails.
struct Fixed {
    const char* constant;
    const char* expected;
};
// The odd spellings are the stored ones. Correcting one would leave values already saved under the
// old name unread.
const Fixed kFixedKeys[] = {
    {PrefKeys::Activity, "Activity"},
    {PrefKeys::UnlockedLevel, "UnlockedLevel"},
    {PrefKeys::ToturialDone, "ToturialDone"},
    {PrefKeys::FirstRun, "FirstRun"},
    {PrefKeys::Graphics_Setting, "Graphics_Setting"},
    {PrefKeys::T_Toturial, "T_Toturial"},
    {PrefKeys::BannerTutorial, "BannerTutorial"},
    {PrefKeys::Show_Ads, "Show_Ads"},
    {PrefKeys::adspur, "adspur"},
    {PrefKeys::SubscriptionOffer, "SubscriptionOffer"},
    {PrefKeys::CanShowRate, "CanShowRate"},
    {PrefKeys::AmazonAds, "AmazonAds"},
    {PrefKeys::IsRussia, "IsRussia"},
};

TEST(PrefKeys, ConstantsSpellTheStoredKeys) {
    // Compares the text, not the addresses of the two literals.
    for (auto& k : kFixedKeys) EXPECT_STREQ(k.constant, k.expected);
    // Composed keys: a fixed part and the level, tutorial or panel they belong to.
    EXPECT_EQ(PrefKeys::OneTimeTaskLevel(0), "OneTimeTaskLevel0");
    EXPECT_EQ(PrefKeys::OneTimeTaskLevel(12), "OneTimeTaskLevel12");
    // The fixed part comes after the tutorial's name here, whereas the level keys put it before
    // the number.
    EXPECT_EQ(PrefKeys::TutorialDone("Toturial_Move"), "Toturial_MoveToturialDone");
    EXPECT_EQ(PrefKeys::VideoTutorial("CrouchVideo"), "CrouchVideo");
}

TEST(PrefKeys, TheTableListsEveryFixedKeyOnceWithDefaultZero) {
    std::set<std::string> listed;
    for (auto& k : PrefKeys::Table()) {
        // The insertion reports false for a name already in the set, which marks a duplicate.
        EXPECT_TRUE(listed.insert(k.name).second) << k.name << " listed twice";
        EXPECT_EQ(k.defaultValue, 0) << k.name;
        EXPECT_STRNE(k.meaning, "") << k.name;
    }
    // With the size check below, thirteen names found here leave exactly three rows for the
    // composed keys.
    for (auto& k : kFixedKeys) EXPECT_EQ(listed.count(k.expected), 1u) << k.expected << " missing from the table";
    // Thirteen fixed keys and three composed ones.
    EXPECT_EQ(PrefKeys::Table().size(), 16u);
}

TEST(PrefKeys, EveryKeyReadsZeroOnAFreshInstallAndWritesReachTheirOwnKeyOnly) {
    World world;
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    // A key never written reads as 0 without the caller passing a default.
    for (auto& k : kFixedKeys) EXPECT_EQ(PlayerPrefs::GetInt(k.expected), 0) << k.expected;
    EXPECT_EQ(PlayerPrefs::GetInt("OneTimeTaskLevel3"), 0);
    PlayerPrefs::SetInt(PrefKeys::UnlockedLevel, 4);
    PlayerPrefs::SetInt(PrefKeys::OneTimeTaskLevel(3), 1);
    // Written through the constant and read by literal, so a mismatch between the two would read
    // 0.
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("OneTimeTaskLevel3"), 1);
    for (auto& k : kFixedKeys) {
        if (std::string(k.expected) != "UnlockedLevel") {
            EXPECT_EQ(PlayerPrefs::GetInt(k.expected), 0) << k.expected;
        }
    }
}

}  // namespace
}  // namespace engine::testing
