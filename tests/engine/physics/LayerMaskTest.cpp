/*
 * Fixes the mapping between layer names and numbers in both directions, and the bit masks built
 * from names. Lookups that find nothing give -1 or an empty string.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"

namespace engine {
namespace {

TEST(LayerMask, NamesMapToTheProjectLayers) {
    const std::pair<const char*, int> table[] = {
        {"Default", 0},   {"TransparentFX", 1},        {"Ignore Raycast", 2}, {"Water", 4},
        {"UI", 5},        {"PlayerCollisionOnly", 8}, {"Player", 9},         {"CarriedItem", 13},
        {"Interactable", 30},
    };
    for (auto [name, layer] : table) {
        EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
}

TEST(LayerMask, UnknownNamesAndLayersAreEmpty) {
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers have no name to find";
    EXPECT_EQ(LayerMask::NameToLayer("default"), -1) << "names are case-sensitive";
    // Layer 3 is in range but has no name; -1 and 32 lie just outside the valid 0 to 31.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
}

TEST(LayerMask, GetMaskSetsOneBitPerKnownName) {
    EXPECT_EQ(LayerMask::GetMask("Default"), 1);
    EXPECT_EQ(LayerMask::GetMask("Default", "Player"), 1 | (1 << 9));
    // The unknown name adds no bit: its layer of -1 must not be used as a shift. Literals and
    // std::string may be mixed.
    EXPECT_EQ(LayerMask::GetMask("Interactable", "Nope", std::string("Water")), (1 << 30) | (1 << 4));
    EXPECT_EQ(LayerMask::GetMask({}), 0);
}

}  // namespace
}  // namespace engine
