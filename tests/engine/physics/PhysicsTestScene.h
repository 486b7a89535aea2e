// Builders and probes shared by the physics tests: colliders placed before they join the world,
// and a behaviour that records the physics callbacks it receives.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {

// The transform is set before the collider is added, so the collider joins the world in place.
inline GameObject& Place(const std::string& name, const Vector3& position, int layer = 0) {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetPosition(position);
    go.SetLayer(layer);
    return go;
}

inline BoxCollider& MakeBox(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0) {
    GameObject& go = Place(name, position, layer);
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    return box;
}

inline BoxCollider& MakeTrigger(const std::string& name, const Vector3& position, const Vector3& size) {
    GameObject& go = Place(name, position);
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return box;
}

inline CharacterController& MakeController(const Vector3& position, const std::string& name = "Player") {
    GameObject& go = Place(name, position);
    go.SetTag("Player");
    return go.AddComponent<CharacterController>();
}

// The floor's top face is at y = 0.
inline BoxCollider& MakeFloor(float size = 40.0f) { return MakeBox("Floor", {0, -0.5f, 0}, {size, 1, size}); }

class PhysicsProbe : public Behaviour {
public:
    std::vector<std::string> events;
    std::vector<ControllerColliderHit> hits;

    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.Name()); }
    void OnTriggerStay(Collider& other) override { events.push_back("stay " + other.Name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.Name()); }
    void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }

    int Count(const std::string& event) const {
        int n = 0;
        for (auto& e : events) n += e == event ? 1 : 0;
        return n;
    }
};

}  // namespace engine::testing
