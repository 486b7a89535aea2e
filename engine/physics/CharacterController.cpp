#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BehaviourCalls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "engine/io/QuoteInput.h"

namespace engine {

namespace {
constexpr int kSlideIterations = 4;
constexpr float kDegToRad = 0.017453292519943295f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float Sane(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

ColliderShape CharacterController::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = 1;
    return s;
}

CharacterController::Capsule CharacterController::Geometry() const {
    ColliderShape s = Shape().Scaled(GetTransform().LossyScale());
    return {s.radius, s.CylinderLength(), s.center};
}

float CharacterController::SlideMove(Vector3& position, const Vector3& motion, Pass pass, CollisionFlags& flags) {
    PhysicsWorld& world = *World();
    const float skin = std::clamp(Sane(skinWidth, 0.08f), 0.001f, std::max(capsule_.radius, 0.001f));
    const float walkableY = std::cos(std::clamp(Sane(slopeLimit, 45.0f), 0.0f, 90.0f) * kDegToRad);
    Vector3 remaining = motion;
    float travelled = 0;
    for (int i = 0; i < kSlideIterations; ++i) {
        float len = glm::length(remaining);
        if (len < 1e-5f) break;
        Vector3 dir = remaining / len;
        PhysicsWorld::SweepHit hit;
        // Swept one skin further than asked, so the capsule stops a skin short of what it meets.
        if (!world.SweepController(*this, position, dir * (len + skin), hit)) {
            position += remaining;
            travelled += len;
            break;
        }
        float reach = hit.fraction * (len + skin);
        float facing = -glm::dot(dir, hit.normal);
        // Backing off along the motion by skin / cos keeps one skin to the surface's plane.
        float move = std::clamp(reach - skin / std::max(facing, 0.1f), 0.0f, len);
        position += dir * move;
        travelled += move;
        hits_.push_back({this, hit.collider, hit.point, hit.normal, dir, move});

        bool walkable = hit.normal.y >= walkableY && hit.normal.y > 1e-3f;
        if (!walkable && pass == Pass::Down && hit.point.y < position.y - capsule_.cylinder * 0.5f &&
            hit.point.y <= stepTop_) {
            // The rounded bottom resting on an edge reports a slanted normal; what counts is the
            // surface just past the edge (a stair's tread is walkable, a steep slope is not).
            Vector3 out{hit.point.x - position.x, 0, hit.point.z - position.z};
            if (glm::length(out) > 1e-4f) out = glm::normalize(out);
            Vector3 below;
            if (world.ProbeController(*this, hit.point + out * 0.02f + Vector3{0, 0.05f, 0}, {0, -0.1f, 0}, below))
                walkable = below.y >= walkableY;
        } else if (walkable && pass == Pass::Side) {
            // Walking into an edge also reports a slanted normal, which would let the capsule slide
            // up anything lower than its hemisphere. A ramp's face has the normal of the contact;
            // an edge's faces do not, and only the step logic may climb it.
            Vector3 face;
            if (world.ProbeController(*this, hit.point + hit.normal * 0.05f, hit.normal * -0.1f, face) &&
                glm::dot(face, hit.normal) < 0.996f)
                walkable = false;
        }
        if (walkable) {
            flags |= CollisionFlags::Below;
        } else if (hit.normal.y < 0 && hit.point.y > position.y + capsule_.cylinder * 0.5f) {
            flags |= CollisionFlags::Above;
        } else {
            flags |= CollisionFlags::Sides;
        }
        if (pass == Pass::Up) break;
        // Standing on walkable ground: no sliding down it.
        if (pass == Pass::Down && walkable) break;

        Vector3 rest = dir * (len - move);
        Vector3 plane = hit.normal;
        if (pass == Pass::Side && !walkable) {
            // A wall or too steep a slope: slide along it sideways, never up it.
            Vector3 flat{plane.x, 0, plane.z};
            if (glm::length(flat) > 1e-4f) plane = glm::normalize(flat);
        }
        rest -= plane * glm::dot(rest, plane);
        // Sliding must not turn the motion back on itself (corners).
        if (glm::dot(rest, motion) <= 0) break;
        remaining = rest;
    }
    return travelled;
}

CollisionFlags CharacterController::Move(const Vector3& delta) {
    PhysicsWorld* world = World();
    if (!world || !IsActiveAndEnabled()) return CollisionFlags::None;
    if (!Finite(delta)) {
        Debug::LogError("CharacterController.Move on " + QuoteInput(Name()) + " ignored a non-finite motion");
        return CollisionFlags::None;
    }
    world->SyncController(*this);
    capsule_ = Geometry();
    Transform& t = GetTransform();
    const Vector3 start = t.Position() + capsule_.offset;
    // Something may have moved into the capsule since the last Move (a door, a teleport).
    Vector3 pos = world->RecoverController(*this, start);
    hits_.clear();

    const Vector3 horizontal{delta.x, 0, delta.z};
    const bool walking = glm::length(horizontal) > 1e-6f;
    const float rise = std::max(delta.y, 0.0f);
    const float fall = std::max(-delta.y, 0.0f);
    const float fullHeight = capsule_.cylinder + 2 * capsule_.radius;
    const float stepHeight = std::clamp(Sane(stepOffset, 0.3f), 0.0f, fullHeight);

    // Up (the rise plus the step height), across, then down again by the step height plus the fall:
    // what stands lower than the step is climbed, what is taller blocks the way across.
    const Vector3 origin = pos;
    stepTop_ = origin.y - capsule_.cylinder * 0.5f - capsule_.radius + stepHeight;
    auto attempt = [&](float step) {
        CollisionFlags flags = CollisionFlags::None;
        float raised = 0;
        if (rise + step > 0) {
            float before = pos.y;
            SlideMove(pos, {0, rise + step, 0}, Pass::Up, flags);
            raised = pos.y - before;
            if (rise > 0 && raised < rise - 1e-4f) flags |= CollisionFlags::Above;
        }
        if (walking) SlideMove(pos, horizontal, Pass::Side, flags);
        float drop = std::max(raised - rise, 0.0f) + fall;
        CollisionFlags landing = CollisionFlags::None;
        if (drop > 0) SlideMove(pos, {0, -drop, 0}, Pass::Down, landing);
        return std::pair{flags | landing, HasFlag(landing, CollisionFlags::Below)};
    };
    auto [flags, landed] = attempt(grounded_ && walking ? stepHeight : 0.0f);
    if (grounded_ && walking && stepHeight > 0 && !landed) {
        // A step taken onto nothing walkable (a steep slope, a ledge) is not taken.
        pos = origin;
        hits_.clear();
        flags = attempt(0.0f).first;
    }
    pos = world->RecoverController(*this, pos);

    t.SetPosition(pos - capsule_.offset);
    world->SyncController(*this);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (pos - start) / dt : Vector3{0, 0, 0};
    grounded_ = HasFlag(flags, CollisionFlags::Below);
    flags_ = flags;

    auto hits = std::move(hits_);
    hits_.clear();
    // Weak handles taken now: a callback may destroy a collider hit later in the list, or this one.
    std::vector<Ref<Collider>> touched;
    touched.reserve(hits.size());
    for (auto& hit : hits) touched.emplace_back(hit.collider);
    Ref<CharacterController> self(this);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (!self) break;
        if (!touched[i]) continue;
        auto& hit = hits[i];
        detail::CallBehaviours(GetGameObject(), "OnControllerColliderHit",
                               [&](Behaviour& b) { b.OnControllerColliderHit(hit); });
    }
    return flags;
}

}  // namespace engine
