// An upright capsule moved only by Move(delta): it slides along what it hits, climbs steps up to
// `stepOffset`, treats slopes steeper than `slopeLimit` as walls and never passes through colliders.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"

namespace engine {

// Which parts of the capsule touched something during the last Move (bit flags).
enum class CollisionFlags : unsigned {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) { return (set & flag) != CollisionFlags::None; }

class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Vector3 center{0, 0, 0};
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    float skinWidth = 0.08f;

    // Moves by `delta` (world space) with collide-and-slide; calls OnControllerColliderHit on the
    // behaviours of this object for each collider touched. Does nothing while disabled.
    CollisionFlags Move(const Vector3& delta);
    // True when the last Move touched ground below.
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // How fast the last Move went (its actual displacement over the frame's delta time).
    Vector3 velocity() const { return velocity_; }

    ColliderShape Shape() const override;

private:
    struct Capsule {
        float radius;
        float cylinder;  // length of the straight part between the hemispheres
        Vector3 offset;  // from the transform's position to the capsule's centre
    };
    enum class Pass { Up, Side, Down };
    Capsule Geometry() const;
    float SlideMove(Vector3& position, const Vector3& motion, Pass pass, CollisionFlags& flags);

    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_{0, 0, 0};
    Capsule capsule_{0.5f, 1.0f, {0, 0, 0}};
    float stepTop_ = 0;  // highest edge the current Move may stand on

    std::vector<ControllerColliderHit> hits_;
};

}  // namespace engine
