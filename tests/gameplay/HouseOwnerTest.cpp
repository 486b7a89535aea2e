// The house's owner: its patrol, its view cone with a line of sight, and the detection meter.
#include <gtest/gtest.h>

#include "app/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Image.h"
#include "gameplay/HouseOwner.h"
#include "tests/common/World.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// An owner walking from z 0 to z 10 and back along x 0; the player stands at x 3.
struct Patrol {
    engine::testing::World world;
    HouseOwner* owner = nullptr;
    GameObject* player = nullptr;
    int spotted = 0;

    // The owner comes from a prefab and gets HouseOwner in code, so its references are wired after
    // the level has loaded. The frame at the end runs with those fields already set.
    explicit Patrol(bool wall) {
        RegisterAllTypes();
        world.LoadJson(R"({"objects": [
          {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 5]}, "components": [{"type": "BoxCollider", "size": [20, 1, 30]}]},
          {"id": "sun", "name": "Sun", "components": [{"type": "Light", "intensity": 1}]},
          {"id": "a", "name": "WaypointA", "transform": {"position": [0, 0, 0]}},
          {"id": "b", "name": "WaypointB", "transform": {"position": [0, 0, 10]}},
          {"id": "meter", "name": "Meter", "components": [{"type": "Image", "imageType": 3, "fillAmount": 0}]},
          {"id": "player", "name": "Player", "transform": {"position": [3, 0, 6]},
           "components": [{"type": "CapsuleCollider", "center": [0, 0.9, 0], "height": 1.8, "radius": 0.3}]},
          {"id": "owner", "name": "Owner", "prefab": "Figure"}
        ]})");
        player = world.Find("Player");
        GameObject& o = *world.Find("Owner");
        owner = &o.AddComponent<HouseOwner>();
        owner->waypoints = {engine::Ref<engine::Transform>(&world.Find("WaypointA")->GetTransform()),
                            engine::Ref<engine::Transform>(&world.Find("WaypointB")->GetTransform())};
        owner->target = engine::Ref<engine::Transform>(&player->GetTransform());
        owner->detectionMeter = engine::Ref<engine::Image>(world.Find("Meter")->GetComponent<engine::Image>());
        // The listener captures this, so a Patrol must stay where it was built; a copy or move
        // would leave the count going to the old object.
        owner->OnSpotted.AddListener([this] { ++spotted; });
        if (wall) {
            GameObject& w = world.Create("Wall");
            // The slab spans x 1.4 to 1.6, y 0 to 3 and z -2 to 12. A level line from the path at
            // x 0 to the player at x 3, z 6 crosses x 1.5 at a z between 3 and 8, so the slab cuts
            // it from every point of the patrol.
            w.GetTransform().SetPosition({1.5f, 1.5f, 5});
            w.AddComponent<engine::BoxCollider>().size = {0.2f, 3, 14};
        }
        world.Step();
    }
    // Reads the image's fill, which is what shows on screen, and not the owner's own detection
    // value.
    float Meter() { return world.Find("Meter")->GetComponent<engine::Image>()->fillAmount; }
};

TEST(HouseOwner, SpotsAPlayerWhoWalksIntoItsCone) {
    Patrol p(false);
    p.player->GetTransform().SetPosition({6, 0, 9});  // out of range while the owner sets off
    p.world.Advance(2.5);
    EXPECT_EQ(p.spotted, 0);
    EXPECT_GT(p.owner->GetTransform().Position().z, 0.3f) << "walks its patrol";
    // At 0.1 a frame the player gets from x 6 to the 0.8 limit in 52 frames and waits there for
    // the rest; the loop ends early once the event has fired.
    for (int i = 0; i < 60 && p.spotted == 0; ++i) {  // steps in front of it
        Vector3 pos = p.player->GetTransform().Position();
        pos.x = std::max(0.8f, pos.x - 0.1f);
        p.player->GetTransform().SetPosition(pos);
        p.world.Step();
    }
    p.world.Advance(3.0);
    EXPECT_EQ(p.spotted, 1) << "a full meter fires once";
    EXPECT_FLOAT_EQ(p.Meter(), 1.0f);
}

TEST(HouseOwner, DoesNotSpotAPlayerWaitingBehindAWallUntilItHasPassed) {
    Patrol p(true);
    p.world.Advance(12.0);
    // Without this check an owner that stood still would pass the two that follow.
    EXPECT_GT(p.owner->GetTransform().Position().z, 5.0f) << "it went past the player";
    EXPECT_EQ(p.spotted, 0);
    EXPECT_FLOAT_EQ(p.Meter(), 0.0f);
}

TEST(HouseOwner, LosingSightDrainsTheMeter) {
    Patrol p(false);
    p.owner->waypoints.clear();  // stands at z 0 looking along +Z
    p.player->GetTransform().SetPosition({0.5f, 0, 4});
    p.world.Advance(0.8);
    const float seen = p.owner->detection;
    // The value has to be clearly above zero here, or the drain tested below would have nothing to
    // take away.
    EXPECT_GT(seen, 0.3f);
    EXPECT_EQ(p.spotted, 0);
    p.player->GetTransform().SetPosition({0, 0, -4});  // behind it
    p.world.Advance(0.5);
    EXPECT_LT(p.owner->detection, seen);
    EXPECT_EQ(p.spotted, 0);
}

TEST(HouseOwner, FillRateGrowsWhenRunningOrCarryingAndShrinksInTheDark) {
    Patrol p(false);
    HouseOwner& o = *p.owner;
    struct Case {
        bool running, carrying, dark;
        float rate;
    };
    // The factors multiply: running doubles the base of 0.6, carrying makes it 1.5 times as large
    // and darkness cuts it to 0.4 of itself. The last case has all three: 0.6 * 2 * 1.5 * 0.4 =
    // 0.72.
    for (const Case& c : {Case{false, false, false, 0.6f}, Case{true, false, false, 1.2f}, Case{false, true, false, 0.9f},
                          Case{false, false, true, 0.24f}, Case{true, true, true, 0.72f}})
        EXPECT_NEAR(o.FillRate(c.running, c.carrying, c.dark), c.rate, 1e-5) << c.running << c.carrying << c.dark;
}

}  // namespace
