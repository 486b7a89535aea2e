// The furniture kit as level designers place it: every piece by its name, drawn from its model,
// colliding where it is drawn, with its moving parts as the game's fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Types.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/Fixtures.h"
#include "tests/common/World.h"

namespace {

using engine::Vector3;

struct Box {
    Vector3 min{1e9f}, max{-1e9f};
    void Add(Vector3 lo, Vector3 hi) {
        min = glm::min(min, lo);
        max = glm::max(max, hi);
    }
    bool Empty() const { return min.x > max.x; }
};

// Bounds in the prefab root's space of what `go` and its children draw and of their colliders.
void Gather(engine::GameObject& go, const glm::mat4& rootInverse, Box& drawn, Box& solid) {
    const glm::mat4 toRoot = rootInverse * go.GetTransform().LocalToWorldMatrix();
    auto add = [&toRoot](Box& b, Vector3 lo, Vector3 hi) {
        for (int c = 0; c < 8; ++c) {
            const glm::vec4 p = toRoot * glm::vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1);
            b.Add(Vector3(p), Vector3(p));
        }
    };
    for (auto* r : go.GetComponents<engine::MeshRenderer>()) {
        Vector3 lo, hi;
        r->LocalBounds(lo, hi);
        add(drawn, lo, hi);
    }
    for (auto* c : go.GetComponents<engine::BoxCollider>()) add(solid, c->center - c->size * 0.5f, c->center + c->size * 0.5f);
    for (auto* child : go.GetTransform().Children()) Gather(child->GetGameObject(), rootInverse, drawn, solid);
}

TEST(KitPrefabs, EveryPieceIsDrawnFromItsModelAndCollidesWhereItIsDrawn) {
    RegisterAllTypes();
    engine::testing::World world;
    // Pieces a player walks through or never touches carry no collider.
    const std::vector<std::string> open = {"Rug", "CeilingLamp", "Curtains"};
    const std::vector<std::string> loot = {"JewelleryBox", "CashBundle", "GoldBar", "Watch", "Laptop",
                                           "StatueHead", "StatueTorso", "StatueBase", "Key"};
    const std::vector<std::string> furniture = {
        "Sofa", "Armchair", "Bed", "Wardrobe", "ChestOfDrawers", "DiningTable", "CoffeeTable", "Chair", "Desk",
        "Bookshelf", "Television", "FloorLamp", "TableLamp", "CeilingLamp", "Fridge", "KitchenCounter", "Sink",
        "Bath", "Toilet", "Plant", "Rug", "Painting", "SafePainting", "Curtains", "Window", "Stairs", "Safe",
        "Crate", "Vent", "Vase", "Pedestal"};
    std::vector<std::string> all = furniture;
    all.insert(all.end(), loot.begin(), loot.end());
    for (const auto& name : all) {
        SCOPED_TRACE(name);
        engine::GameObject* root = nullptr;
        try {
            root = &world.runtime().Scenes().LoadPrefabOrThrow("kit/" + name);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        Box drawn, solid;
        Gather(*root, glm::inverse(root->GetTransform().LocalToWorldMatrix()), drawn, solid);
        ASSERT_FALSE(drawn.Empty());
        for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            ASSERT_NE(r->model, nullptr) << r->GetGameObject().Name();
            EXPECT_GT(r->model->TriangleCount(), 0);
        }
        const bool isLoot = std::find(loot.begin(), loot.end(), name) != loot.end();
        const bool isOpen = std::find(open.begin(), open.end(), name) != open.end();
        if (isLoot || isOpen) {
            // Loot looks are placed under a level's own pick-up, which carries the collider.
            EXPECT_TRUE(solid.Empty());
            continue;
        }
        ASSERT_FALSE(solid.Empty());
        // What collides covers what is drawn across and on top, give or take a handle or a rim
        // (under a bed is left open).
        for (int k : {0, 2}) {
            EXPECT_NEAR(solid.min[k], drawn.min[k], 0.12f) << "axis " << k;
            EXPECT_NEAR(solid.max[k], drawn.max[k], 0.12f) << "axis " << k;
        }
        EXPECT_NEAR(solid.max.y, drawn.max.y, 0.12f);
        // Standing pieces stand on the floor at their origin.
        if (name != "Painting" && name != "SafePainting" && name != "Vent" && name != "Window" && name != "Stairs") {
            EXPECT_NEAR(drawn.min.y, 0.0f, 0.02f);
        }
    }
}

TEST(KitPrefabs, MovingPartsAreTheGamesFixturesAndCountForNoTask) {
    RegisterAllTypes();
    engine::testing::World world;
    struct Case {
        const char* piece;
        int drawers, doors, paintings;
    } cases[] = {
        {"ChestOfDrawers", 3, 0, 0}, {"Wardrobe", 0, 2, 0}, {"Safe", 0, 1, 0},
        {"SafePainting", 0, 1, 1},   {"Painting", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        auto& root = world.runtime().Scenes().LoadPrefabOrThrow(std::string("kit/") + c.piece);
        auto drawers = root.GetComponentsInChildren<Drawer>(true);
        auto doors = root.GetComponentsInChildren<Door>(true);
        auto paintings = root.GetComponentsInChildren<Painting>(true);
        EXPECT_EQ(static_cast<int>(drawers.size()), c.drawers);
        EXPECT_EQ(static_cast<int>(doors.size()), c.doors);
        EXPECT_EQ(static_cast<int>(paintings.size()), c.paintings);
        std::vector<IInteract*> fixtures(drawers.begin(), drawers.end());
        fixtures.insert(fixtures.end(), doors.begin(), doors.end());
        fixtures.insert(fixtures.end(), paintings.begin(), paintings.end());
        for (IInteract* f : fixtures) {
            EXPECT_EQ(f->TaskID, -1);
            // The detection ray needs the fixture's own collider to find it.
            EXPECT_NE(f->GetGameObject().GetComponent<engine::BoxCollider>(), nullptr);
        }
        for (Drawer* d : drawers) EXPECT_GT(d->OpenOffset.z, 0.25f);
    }
}

}  // namespace
