// A ragdoll of 11 bodies joined by 10 joints falling onto a furnished floor: the cost of one
// physics step while it falls and settles.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vector3;

void StaticBox(const Vector3& position, const Vector3& size) {
    auto& go = engine::GameObject::Create("Furniture");
    go.GetTransform().SetPosition(position);
    go.AddComponent<engine::BoxCollider>().size = size;
}

// The bones of the content's figure: parent index, local position, capsule (radius, height) or a
// box when the radius is 0, mass, hinge or cone joint.
struct Bone {
    int parent;
    Vector3 local;
    float radius, height;
    Vector3 box;
    float mass;
    bool hinge;
};

const Bone kBones[] = {
    {-1, {0, 0.95f, 0}, 0, 0, {0.34f, 0.2f, 0.2f}, 12, false},      // hips
    {0, {0, 0.12f, 0}, 0, 0, {0.36f, 0.42f, 0.22f}, 15, false},      // spine
    {1, {0, 0.46f, 0}, 0.12f, 0, {}, 5, false},                      // head (sphere)
    {1, {-0.24f, 0.38f, 0}, 0.06f, 0.3f, {}, 2, false},              // upper arms
    {3, {0, -0.3f, 0}, 0.05f, 0.3f, {}, 1.5f, true},                 // lower arms
    {1, {0.24f, 0.38f, 0}, 0.06f, 0.3f, {}, 2, false},
    {5, {0, -0.3f, 0}, 0.05f, 0.3f, {}, 1.5f, true},
    {0, {-0.1f, -0.05f, 0}, 0.08f, 0.45f, {}, 6, false},             // thighs
    {7, {0, -0.45f, 0}, 0.06f, 0.45f, {}, 4, true},                  // shins
    {0, {0.1f, -0.05f, 0}, 0.08f, 0.45f, {}, 6, false},
    {9, {0, -0.45f, 0}, 0.06f, 0.45f, {}, 4, true},
};

std::vector<engine::GameObject*> BuildRagdoll(const Vector3& at) {
    std::vector<engine::GameObject*> bones;
    auto& root = engine::GameObject::Create("Figure");
    root.GetTransform().SetPosition(at);
    bones.reserve(11);
    for (const Bone& b : kBones) {
        auto& go = engine::GameObject::Create("Bone");
        go.SetActive(false);
        go.GetTransform().SetParent(b.parent < 0 ? &root.GetTransform() : &bones[static_cast<std::size_t>(b.parent)]->GetTransform(), false);
        go.GetTransform().SetLocalPosition(b.local);
        auto& rb = go.AddComponent<engine::Rigidbody>();
        rb.mass = b.mass;
        if (b.radius == 0) {
            go.AddComponent<engine::BoxCollider>().size = b.box;
        } else if (b.height == 0) {
            go.AddComponent<engine::SphereCollider>().radius = b.radius;
        } else {
            auto& c = go.AddComponent<engine::CapsuleCollider>();
            c.radius = b.radius;
            c.height = b.height;
            c.center = {0, -b.height / 2, 0};
        }
        if (b.parent >= 0) {
            engine::Joint* j = b.hinge ? static_cast<engine::Joint*>(&go.AddComponent<engine::HingeJoint>())
                                       : static_cast<engine::Joint*>(&go.AddComponent<engine::CharacterJoint>());
            j->connectedBody = engine::Ref<engine::Rigidbody>(bones[static_cast<std::size_t>(b.parent)]->GetComponent<engine::Rigidbody>());
            j->axis = b.hinge ? Vector3{1, 0, 0} : Vector3{0, -1, 0};
        }
        go.SetActive(true);
        bones.push_back(&go);
    }
    bones.insert(bones.begin(), &root);
    return bones;
}

// Each round drops a fresh ragdoll from 1 m above the floor of a room with 200 pieces of furniture
// and steps 2 s (100 steps); the time is per step.
void BM_RagdollFallsOntoAFurnishedFloor(benchmark::State& state) {
    engine::Runtime runtime;
    auto& world = runtime.Get<engine::PhysicsWorld>();
    StaticBox({0, -0.5f, 0}, {40, 1, 40});
    for (int i = 0; i < 200; ++i) StaticBox({-18.0f + 1.8f * static_cast<float>(i % 20), 0.4f, 6.0f + 1.5f * static_cast<float>(i / 20)}, {0.8f, 0.8f, 0.6f});
    std::vector<engine::GameObject*> ragdoll;
    int step = 0;
    for (auto _ : state) {
        if (step % 100 == 0) {
            state.PauseTiming();
            if (!ragdoll.empty()) engine::Object::DestroyImmediate(ragdoll.front());  // the root takes its bones along
            ragdoll = BuildRagdoll({0, 1, 0});
            state.ResumeTiming();
        }
        world.OnFixedStep(0.02f);
        ++step;
    }
    state.counters["joints"] = static_cast<double>(world.JointCount());
}
BENCHMARK(BM_RagdollFallsOntoAFurnishedFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
