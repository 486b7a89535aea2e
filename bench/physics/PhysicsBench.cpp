// Physics costs that the frame budget depends on: a fixed step over a large static level, and the
// player's per-frame controller move plus interaction ray.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vector3;

engine::BoxCollider& AddBox(const Vector3& position, const Vector3& size) {
    auto& go = engine::GameObject::Create("Box");
    go.GetTransform().SetPosition(position);
    go.SetActive(false);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.size = size;
    go.SetActive(true);
    return box;
}

// A 5 × 5 grid of 8 m rooms with doorways, each with furniture: 1,000 static boxes with the floor.
void BuildHouse() {
    constexpr int rooms = 5;
    constexpr float room = 8.0f;
    AddBox({room * rooms / 2, -0.5f, room * rooms / 2}, {room * rooms, 1, room * rooms});
    int count = 1;
    for (int rx = 0; rx < rooms; ++rx) {
        for (int rz = 0; rz < rooms; ++rz) {
            float x0 = rx * room, z0 = rz * room;
            // Two wall pieces per side, leaving a 1.2 m doorway in the middle.
            for (int side = 0; side < 2; ++side) {
                float z = z0 + side * room;
                AddBox({x0 + 1.7f, 1.5f, z}, {3.4f, 3, 0.2f});
                AddBox({x0 + room - 1.7f, 1.5f, z}, {3.4f, 3, 0.2f});
                float x = x0 + side * room;
                AddBox({x, 1.5f, z0 + 1.7f}, {0.2f, 3, 3.4f});
                AddBox({x, 1.5f, z0 + room - 1.7f}, {0.2f, 3, 3.4f});
                count += 4;
            }
            // Furniture along the walls, away from the middle where the player walks.
            for (int i = 0; i < 32; ++i) {
                float t = static_cast<float>(i % 8) / 8.0f;
                Vector3 p{x0 + 1.0f + t * 6.0f, 0.4f, z0 + (i < 8 ? 0.8f : i < 16 ? room - 0.8f : 0.8f + static_cast<float>(i % 8) * 0.8f)};
                if (i >= 16) p.x = i < 24 ? x0 + 0.8f : x0 + room - 0.8f;
                if (count >= 1000) break;
                AddBox(p, {0.5f, 0.8f, 0.5f});
                ++count;
            }
        }
    }
}

void BM_FixedStepOverStaticBoxes(benchmark::State& state) {
    engine::Runtime runtime;
    auto& world = runtime.Get<engine::PhysicsWorld>();
    world.SetForceUpdateAllAabbs(state.range(0) != 0);
    for (int i = 0; i < 1000; ++i)
        AddBox({static_cast<float>(i % 32) * 1.5f, 0, static_cast<float>(i / 32) * 1.5f}, {1, 1, 1});
    for (int i = 0; i < 10; ++i) world.OnFixedStep(0.02f);  // settle the broadphase
    for (auto _ : state) world.OnFixedStep(0.02f);
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
}
BENCHMARK(BM_FixedStepOverStaticBoxes)->ArgName("forcedAabbs")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 10,000 interactables at rest, as a house holds them (a box collider and, with kinematic:1, a
// kinematic rigid body each; kinematic:0 is the same boxes static), and nothing moves: the cost of
// one 60 Hz frame of the runtime per interactable (per_body), fixed steps included.
void BM_IdleInteractablesFrame(benchmark::State& state) {
    constexpr int kBodies = 10000;
    engine::Runtime runtime;
    for (int i = 0; i < kBodies; ++i) {
        auto& box = AddBox({static_cast<float>(i % 100) * 1.5f, 1, static_cast<float>(i / 100) * 1.5f}, {0.4f, 0.4f, 0.4f});
        if (state.range(0) != 0) box.GetGameObject().AddComponent<engine::Rigidbody>().isKinematic = true;
    }
    for (int i = 0; i < 240; ++i) runtime.Tick(1.0 / 60);  // settle, and let what may sleep do so
    for (auto _ : state) runtime.Tick(1.0 / 60);
    state.counters["per_body"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBodies,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleInteractablesFrame)->ArgName("kinematic")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ControllerMoveAndRaycast(benchmark::State& state) {
    engine::Runtime runtime;
    auto& world = runtime.Get<engine::PhysicsWorld>();
    BuildHouse();
    auto& player = engine::GameObject::Create("Player");
    player.GetTransform().SetPosition({12, 1.1f, 12});
    auto& cc = player.AddComponent<engine::CharacterController>();
    for (int i = 0; i < 10; ++i) world.OnFixedStep(0.02f);
    float heading = 0;
    engine::RaycastHit hit;
    for (auto _ : state) {
        heading += 0.01f;
        Vector3 dir{std::cos(heading), 0, std::sin(heading)};
        cc.Move(dir * (4.0f / 60.0f) + Vector3{0, -0.15f, 0});
        Vector3 eye = player.GetTransform().Position() + Vector3{0, 0.6f, 0};
        benchmark::DoNotOptimize(engine::Physics::Raycast(engine::Ray(eye, dir), hit, 3.0f));
    }
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
}
BENCHMARK(BM_ControllerMoveAndRaycast)->Unit(benchmark::kMicrosecond);

// One 5 m ray through the house, nothing else: the eye sweeps round at 1.1 m, so rays hit walls and
// furniture at varying distances or pass through doorways.
void BM_Raycast5m(benchmark::State& state) {
    engine::Runtime runtime;
    auto& world = runtime.Get<engine::PhysicsWorld>();
    BuildHouse();
    for (int i = 0; i < 10; ++i) world.OnFixedStep(0.02f);
    float heading = 0;
    long rays = 0, hits = 0;
    engine::RaycastHit hit;
    for (auto _ : state) {
        heading += 0.37f;
        const Vector3 eye{12.0f + std::sin(heading * 0.1f) * 3.0f, 1.1f, 12.0f};
        const Vector3 dir{std::cos(heading), -0.05f, std::sin(heading)};
        const bool found = engine::Physics::Raycast(engine::Ray(eye, dir), hit, 5.0f);
        benchmark::DoNotOptimize(found);
        ++rays;
        hits += found;
    }
    state.counters["hit_share"] = rays > 0 ? static_cast<double>(hits) / static_cast<double>(rays) : 0.0;
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
}
BENCHMARK(BM_Raycast5m)->Unit(benchmark::kMicrosecond);

}  // namespace
