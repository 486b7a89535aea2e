/*
 * Turns registered joints into Bullet constraints and takes them down again. Add only records a
 * joint; Build, run before each simulation step, makes the constraint once both bodies qualify,
 * and Drop strips it when a body is about to go, leaving the entry for a later Build. An entry
 * owns its constraint while the Bullet world holds a bare pointer to it, so every teardown goes
 * through Release, which also clears the joint's acting flag.
 */
#include "engine/physics/JointSet.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }

float Rad(float degrees) { return degrees * 3.14159265f / 180.0f; }

// A world frame at `point` whose column `main` (0 x, 2 z) is `axis`.
btTransform FrameAlong(const Vector3& point, Vector3 axis, int main) {
    // A zero-length axis cannot be normalized, so it falls back to X.
    if (glm::length(axis) < 1e-6f) axis = {1, 0, 0};
    axis = glm::normalize(axis);
    // The helper must not be nearly parallel to the axis, or the cross product shrinks towards
    // zero: Y serves until the axis comes within about 26 degrees of it, then X takes over.
    Vector3 helper = std::abs(axis.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    Vector3 u = glm::normalize(glm::cross(helper, axis));
    Vector3 v = glm::cross(axis, u);
    btMatrix3x3 basis;
    // Both column orders are cyclic shifts of axis, u, v, so the basis stays right-handed. For the
    // axis (1, 0, 0), u is (0, 0, -1) and v is (0, 1, 0).
    if (main == 0) {
        basis.setValue(axis.x, u.x, v.x, axis.y, u.y, v.y, axis.z, u.z, v.z);
    } else {
        basis.setValue(u.x, v.x, axis.x, u.y, v.y, axis.y, u.z, v.z, axis.z);
    }
    return btTransform(basis, Bt(point));
}

}  // namespace

struct JointSet::Impl {
    struct Entry {
        Joint* joint = nullptr;
        std::unique_ptr<btTypedConstraint> constraint;
        const btRigidBody* a = nullptr;
        const btRigidBody* b = nullptr;
    };
    explicit Impl(btDiscreteDynamicsWorld& w) : world(w) {}
    void Release(Entry& e) {
        // The constraint leaves the world before it is freed, or Bullet would keep a dangling
        // pointer.
        if (e.constraint) world.removeConstraint(e.constraint.get());
        e.constraint.reset();
        e.a = e.b = nullptr;
        if (e.joint) e.joint->acting_ = false;
    }
    btDiscreteDynamicsWorld& world;
    std::vector<Entry> joints;
};

JointSet::JointSet(btDiscreteDynamicsWorld& world) : impl_(std::make_unique<Impl>(world)) {}

JointSet::~JointSet() {
    for (auto& e : impl_->joints) impl_->Release(e);
}

std::size_t JointSet::Count() const { return impl_->joints.size(); }

void JointSet::Add(Joint& joint) {
    // Adding a joint twice changes nothing, which keeps one entry per joint.
    for (const auto& e : impl_->joints)
        if (e.joint == &joint) return;
    Impl::Entry e;
    e.joint = &joint;
    impl_->joints.push_back(std::move(e));
}

void JointSet::Remove(Joint& joint) {
    auto& list = impl_->joints;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->joint != &joint) continue;
        impl_->Release(*it);
        list.erase(it);
        return;
    }
}

void JointSet::Drop(const btCollisionObject* body) {
    for (auto& e : impl_->joints)
        if (e.constraint && (e.a == body || e.b == body)) impl_->Release(e);
}

void JointSet::Build(const BodyLookup& lookup) {
    for (auto& e : impl_->joints) {
        // A standing constraint is left as it is, so an edited anchor, axis or limit counts only
        // after a release and a new build.
        if (e.constraint) continue;
        Joint& j = *e.joint;
        if (!j.IsActiveAndEnabled()) continue;
        Rigidbody* own = j.GetGameObject().GetComponent<Rigidbody>();
        Rigidbody* other = j.connectedBody.Get();
        // An entry with a missing body, or joined to itself, stays listed and is tried again at
        // the next Build.
        if (!own || !other || own == other) continue;
        bool dynA = false, dynB = false;
        btRigidBody* a = lookup(*own, dynA);
        btRigidBody* b = lookup(*other, dynB);
        if (!a || !b || (!dynA && !dynB)) continue;
        const Transform& t = j.GetTransform();
        const Vector3 point = t.TransformPoint(j.anchor);
        const Vector3 axis = t.Rotation() * j.axis;
        if (auto* cj = dynamic_cast<CharacterJoint*>(&j)) {
            const btTransform world = FrameAlong(point, axis, 0);
            // Both local frames come from one world frame at the bodies' present poses, so the
            // joint starts with no error to correct; a rebuild measures its angles from the pose
            // at that moment.
            auto c = std::make_unique<btConeTwistConstraint>(*a, *b, a->getWorldTransform().inverse() * world,
                                                             b->getWorldTransform().inverse() * world);
            // Limits below one degree are raised to it: 0 becomes 1, about 0.017 radians.
            c->setLimit(Rad(std::max(cj->swing1Limit, 1.0f)), Rad(std::max(cj->swing2Limit, 1.0f)), Rad(std::max(cj->twistLimit, 1.0f)));
            e.constraint = std::move(c);
        } else if (auto* hj = dynamic_cast<HingeJoint*>(&j)) {
            const btTransform world = FrameAlong(point, axis, 2);
            auto c = std::make_unique<btHingeConstraint>(*a, *b, a->getWorldTransform().inverse() * world,
                                                         b->getWorldTransform().inverse() * world);
            // Bullet treats a low limit above the high one as no limit at all, so the two are
            // sorted: 30 and -10 become -10 to 30.
            c->setLimit(Rad(std::min(hj->lowLimit, hj->highLimit)), Rad(std::max(hj->lowLimit, hj->highLimit)));
            e.constraint = std::move(c);
        } else {
            // A plain Joint becomes a ball joint, which needs only the anchor in each body's space
            // and limits no rotation.
            const btTransform world = FrameAlong(point, axis, 0);
            e.constraint = std::make_unique<btPoint2PointConstraint>(*a, *b, (a->getWorldTransform().inverse() * world).getOrigin(),
                                                                     (b->getWorldTransform().inverse() * world).getOrigin());
        }
        // The true flag turns off collisions between the two linked bodies, which often overlap at
        // the anchor.
        impl_->world.addConstraint(e.constraint.get(), true);
        e.a = a;
        e.b = b;
        j.acting_ = true;
    }
}

}  // namespace engine::detail
