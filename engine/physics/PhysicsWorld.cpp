#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BehaviourCalls.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointSet.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace detail {

// How a collider takes part in the simulation. Static ones are never re-bounded unless their
// transform changed; followers are colliders of a rigid body other than the one that carries it.
enum class BodyKind { Static, Follower, Kinematic, Dynamic, Controller };

struct PhysicsEntry {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    std::size_t index = 0;
    // The next entry on the same transform (the world's index by transform is a list per object).
    PhysicsEntry* nextOnTransform = nullptr;
    // Places in the world's lists of bodies and of non-static entries, for removal in O(1).
    std::size_t bodySlot = ~std::size_t{0};
    std::size_t movingSlot = ~std::size_t{0};
    std::size_t dynamicSlot = ~std::size_t{0};

    // The object refers to the shape and motion state by raw pointer. Members are destroyed in
    // reverse order, so the object goes first; Unbuild resets them in the same order.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btMotionState> motion;
    std::unique_ptr<btCollisionObject> object;

    // The component's shape and the transform's scale as last built, before one was applied to the
    // other. Sync compares the live values with these to choose between a rebuild and a plain
    // move.
    ColliderShape builtShape;
    Vector3 builtScale{1, 1, 1};
    // From the transform's pose to the shape's centre: in the rotated local frame, except for the
    // controller, whose capsule stays upright.
    Vector3 offset{0, 0, 0};

    // What this step wrote to a dynamic body's transform, so that the next sync can tell a
    // teleport by game code from its own write-back.
    bool written = false;
    Vector3 writtenPosition{0, 0, 0};
    Quaternion writtenRotation{1, 0, 0, 0};

    // The rigid body settings the Bullet body was built with (body entries only).
    float appliedMass = 0;
    bool appliedKinematic = false;
    bool appliedGravity = true;
    // Velocities last exchanged with Bullet. A component value that differs from these was set by
    // game code.
    Vector3 appliedVelocity{0, 0, 0};
    Vector3 appliedAngular{0, 0, 0};

    // Entries backed by a btRigidBody, which are the ones listed in Impl::bodies; the other kinds
    // use a plain btCollisionObject.
    bool IsBody() const { return kind == BodyKind::Kinematic || kind == BodyKind::Dynamic; }
    bool Moving() const { return kind != BodyKind::Static; }
};

}  // namespace detail

using detail::BodyKind;
using detail::PhysicsEntry;

namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// The component order differs: Bullet takes x, y, z, w, while the engine's Quaternion takes w
// first, so identity is {1, 0, 0, 0} here.
Quaternion FromBt(const btQuaternion& q) {
    return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z())};
}
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A mass that is not a positive number reads as the lightest one Bullet handles well.
float SaneMass(float m) { return std::isfinite(m) && m > 1e-4f ? m : 1e-4f; }

// Relies on Build having stored the entry as the user pointer; callers still check for null.
PhysicsEntry* EntryOf(const btCollisionObject* obj) {
    return obj ? static_cast<PhysicsEntry*>(obj->getUserPointer()) : nullptr;
}
PhysicsEntry* EntryOf(const btBroadphaseProxy* proxy) {
    return EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

constexpr btScalar kBoxMargin = 0.002f;

// Expects a shape that has been through Scaled. Bullet wants half extents for a box and, for a
// capsule, the length between the hemispheres: radius 0.5 and height 2 give a cylinder of 1.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Bullet rounds a box's edges by its margin (0.04 by default), which would let a capsule
            // sink that far into a wall's corner; a thin margin keeps boxes square.
            auto box = std::make_unique<btBoxShape>(ToBt(s.size * 0.5f));
            // Bullet's own margin stays when it is already the thinner one.
            box->setMargin(std::min<btScalar>(kBoxMargin, box->getMargin()));
            return box;
        }
        case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Kind::Capsule:
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(s.radius, s.CylinderLength());
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, s.CylinderLength());
            return std::make_unique<btCapsuleShape>(s.radius, s.CylinderLength());
    }
    return std::make_unique<btSphereShape>(s.radius);
}

std::uint64_t PairKey(const Collider* a, const Collider* b) {
    // Instance ids are unique for the process's lifetime, so a key never names two pairs.
    auto ia = static_cast<std::uint32_t>(a->GetInstanceID());
    auto ib = static_cast<std::uint32_t>(b->GetInstanceID());
    // The smaller id goes into the high half, so ids (7, 3) and (3, 7) give the same key. Bullet
    // may report a pair in either order and it still matches last step's.
    if (ia > ib) std::swap(ia, ib);
    return (static_cast<std::uint64_t>(ia) << 32) | ib;
}

// Leaves out pairs with a collider destroyed earlier in this frame (it is detached at the end of
// the frame), so that no contact or overlap is computed for it meanwhile.
class LiveDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        const PhysicsEntry* ea = EntryOf(a);
        const PhysicsEntry* eb = EntryOf(b);
        // Only after Bullet's own test agrees; an object without an entry is left out too.
        return ea && eb && ea->collider->IsAlive() && eb->collider->IsAlive();
    }
};

// Static colliders whose fields are re-read per step (all of them within entries / this many steps).
constexpr std::size_t kShapeChecksPerStep = 64;

// A sweep or ray of a character controller: it sees only what blocks that controller's body.
template <class Base, class World, class Entry>
struct ControllerQuery : Base {
    ControllerQuery(const btVector3& f, const btVector3& t, const World* w, const Entry* s)
        : Base(f, t), world(w), self(s) {}
    const World* world;
    const Entry* self;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world->Blocks(*self, static_cast<const btCollisionObject*>(proxy->m_clientObject), true);
    }
};

// A ray query of the game: it sees the layers of its mask, and triggers when asked to.
template <class Base, class World>
struct LayerQuery : Base {
    LayerQuery(const btVector3& f, const btVector3& t, const World* w, int m, bool withTriggers)
        : Base(f, t), world(w), mask(m), triggers(withTriggers) {
        // Bullet's default ray test for convex shapes is a faster approximation; this flag selects
        // the GJK convex cast instead.
        this->m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    const World* world;
    int mask;
    bool triggers;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world->Queryable(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    // Which broadphase pairs are worth keeping: the narrow phase only runs for those.
    struct PairFilter : btOverlapFilterCallback {
        const PhysicsWorld* owner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const PhysicsEntry* a = EntryOf(p0);
            const PhysicsEntry* b = EntryOf(p1);
            return a && b && owner->impl_->ShouldPair(*a, *b);
        }
    };

    // An overlap with a trigger on at least one side. The raw pointers in triggerPairs and
    // pendingExits stay usable because Detach drops the pairs of a collider that leaves.
    struct TriggerPair {
        std::uint64_t key;
        Collider* a;
        Collider* b;
    };

    explicit Impl(PhysicsWorld& o) : owner(o) {
        filter.owner = &o;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Bullet then refreshes bounding boxes only for active objects in a step, so SyncPose has
        // to update the box of a static collider it moves.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(o.gravity_));
    }

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    LiveDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    // Constraints of the joints; they hold Bullet bodies, so they go before any body does.
    detail::JointSet joints{world};

    std::vector<std::unique_ptr<PhysicsEntry>> entries;
    // Beside `entries`, index for index: the per-step scan for moved transforms reads only these.
    std::vector<Transform*> transforms;
    std::vector<PhysicsEntry*> moving;         // every entry but the static and kinematic ones
    std::size_t shapeCursor = 0;
    std::vector<PhysicsEntry*> bodies;         // kinematic and dynamic rigid bodies
    std::vector<PhysicsEntry*> dynamicBodies;  // the dynamic ones among them
    // Scratch of the step's first pass over the bodies.
    std::vector<Rigidbody*> goneScratch;
    std::vector<Rigidbody*> staleScratch;
    // The count of liveness and activity changes the last look at the bodies' Rigidbodies saw:
    // while it stands, every body's Rigidbody is still alive, enabled and active.
    std::uint64_t lifeChangesSeen = ~std::uint64_t{0};
    // Indexes, so that a rigid body, a layer change or a removal touches only its own entries.
    std::unordered_map<const Transform*, PhysicsEntry*> byTransform;  // head of a list per transform
    std::unordered_map<const Rigidbody*, std::vector<PhysicsEntry*>> carried;  // entries built on a body
    std::unordered_map<const Rigidbody*, PhysicsEntry*> bodyOf;       // the entry that is the body
    // Dynamic bodies are woken before the next step rather than at every change.
    bool wakePending = false;
    std::vector<TriggerPair> triggerPairs;     // sorted by key
    std::vector<TriggerPair> pendingExits;     // ended this step, not yet delivered
    std::vector<Transform*> consumed;          // scratch: transforms whose change was synced
    // Attached since the last sync: game code usually sets a new collider's fields (and
    // transform) right after adding it, so queries re-read these before they run.
    std::vector<PhysicsEntry*> fresh;

    bool ShouldPair(const PhysicsEntry& a, const PhysicsEntry& b) const {
        if (a.gameObject == b.gameObject) return false;
        // Colliders carried by one rigid body must not push each other apart.
        if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
        if (!a.Moving() && !b.Moving()) return false;
        bool dynamic = a.kind == BodyKind::Dynamic || b.kind == BodyKind::Dynamic;
        // Two solid colliders need a dynamic side to have any effect on each other. A kinematic
        // platform against a controller is not paired, for instance; the controller finds the
        // platform by its own sweeps.
        if (!dynamic && !a.trigger && !b.trigger) return false;
        return owner.LayersCollide(a.gameObject->Layer(), b.gameObject->Layer());
    }

    // The nearest enabled Rigidbody going up from the collider's own object. A disabled one is
    // passed over and the search goes on to its ancestors.
    Rigidbody* FindRigidbody(const Collider& c) const {
        for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
            for (Rigidbody* rb : t->GetGameObject().GetComponents<Rigidbody>())
                if (rb->IsActiveAndEnabled()) return rb;
        }
        return nullptr;
    }

    PhysicsEntry* BodyOf(const Rigidbody* rb) const {
        auto it = bodyOf.find(rb);
        return it == bodyOf.end() ? nullptr : it->second;
    }

    static void ListAdd(std::vector<PhysicsEntry*>& list, PhysicsEntry& e, std::size_t PhysicsEntry::*slot) {
        e.*slot = list.size();
        list.push_back(&e);
    }
    static void ListRemove(std::vector<PhysicsEntry*>& list, PhysicsEntry& e, std::size_t PhysicsEntry::*slot) {
        const std::size_t i = e.*slot;
        if (i >= list.size() || list[i] != &e) return;
        list[i] = list.back();
        list[i]->*slot = i;
        list.pop_back();
        e.*slot = ~std::size_t{0};
    }

    void IndexTransform(PhysicsEntry& e) {
        PhysicsEntry*& head = byTransform[e.transform];
        e.nextOnTransform = head;
        head = &e;
    }
    void UnindexTransform(PhysicsEntry& e) {
        auto it = byTransform.find(e.transform);
        if (it == byTransform.end()) return;
        for (PhysicsEntry** p = &it->second; *p; p = &(*p)->nextOnTransform) {
            if (*p == &e) {
                *p = e.nextOnTransform;
                break;
            }
        }
        e.nextOnTransform = nullptr;
        if (!it->second) byTransform.erase(it);
    }
    // The entries on `t` and every transform below it.
    void CollectSubtree(const Transform& t, std::vector<PhysicsEntry*>& out) const {
        if (auto it = byTransform.find(&t); it != byTransform.end())
            for (PhysicsEntry* e = it->second; e; e = e->nextOnTransform) out.push_back(e);
        for (const Transform* child : t.Children()) CollectSubtree(*child, out);
    }
    // In the order of `entries`, without repeats: the order a scan of every entry would give.
    static void InEntryOrder(std::vector<PhysicsEntry*>& list) {
        std::sort(list.begin(), list.end(), [](const PhysicsEntry* a, const PhysicsEntry* b) { return a->index < b->index; });
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }

    // World pose of the shape's centre. The offset is already scaled and only needs rotating:
    // position (5, 0, 0), half a turn about Y and offset (1, 0, 0) give a centre at (4, 0, 0).
    // WriteBack does the reverse.
    btTransform PoseOf(const PhysicsEntry& e) const {
        const Transform& t = *e.transform;
        if (e.kind == BodyKind::Controller) return btTransform(btQuaternion::getIdentity(), ToBt(t.Position() + e.offset));
        Quaternion r = t.Rotation();
        return btTransform(ToBt(r), ToBt(t.Position() + r * e.offset));
    }

    void WakeBodies() { wakePending = true; }
    void WakePendingBodies() {
        if (!wakePending) return;
        wakePending = false;
        for (PhysicsEntry* e : dynamicBodies) e->object->activate(true);
    }

    void Build(PhysicsEntry& e) {
        Collider& c = *e.collider;
        auto* controller = dynamic_cast<CharacterController*>(&c);
        Rigidbody* rb = controller ? nullptr : FindRigidbody(c);
        e.rigidbody = rb;
        e.trigger = !controller && c.isTrigger;
        e.builtShape = c.Shape();
        e.builtScale = e.transform->LossyScale();
        ColliderShape scaled = e.builtShape.Scaled(e.builtScale);
        e.offset = scaled.center;
        e.written = false;
        if (controller) {
            e.kind = BodyKind::Controller;
        } else if (rb && &rb->GetGameObject() == e.gameObject && !BodyOf(rb)) {
            e.kind = rb->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
        } else if (rb) {
            e.kind = BodyKind::Follower;
        } else {
            e.kind = BodyKind::Static;
        }
        e.shape = MakeShape(scaled);
        // Kinematic bodies are synced when their transform changes, like static colliders.
        if (e.Moving() && e.kind != BodyKind::Kinematic) ListAdd(moving, e, &PhysicsEntry::movingSlot);
        if (rb) carried[rb].push_back(&e);
        btTransform pose = PoseOf(e);

        if (e.IsBody()) {
            bool dynamic = e.kind == BodyKind::Dynamic;
            float mass = dynamic ? SaneMass(rb->mass) : 0.0f;
            btVector3 inertia(0, 0, 0);
            if (dynamic) e.shape->calculateLocalInertia(mass, inertia);
            if (!dynamic) e.motion = std::make_unique<btDefaultMotionState>(pose);
            btRigidBody::btRigidBodyConstructionInfo info(mass, e.motion.get(), e.shape.get(), inertia);
            info.m_startWorldTransform = pose;
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            int flags = body->getCollisionFlags();
            if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            if (!dynamic) {
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
                // An unmoved kinematic body sleeps: Bullet neither re-bounds it nor derives its
                // velocity each step. Moving its transform wakes it. Triggers stay awake so that a
                // resting body inside keeps its overlap.
                body->setActivationState(e.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            } else {
                // Triggers must never sleep, or their overlaps would end while nothing moved.
                if (e.trigger) body->setActivationState(DISABLE_DEACTIVATION);
                if (Finite(rb->velocity)) body->setLinearVelocity(ToBt(rb->velocity));
                if (Finite(rb->angularVelocity)) body->setAngularVelocity(ToBt(rb->angularVelocity));
                btVector3 lo, hi;
                e.shape->getAabb(btTransform::getIdentity(), lo, hi);
                btVector3 ext = (hi - lo) * 0.5;
                btScalar smallest = std::min({ext.x(), ext.y(), ext.z()});
                // Small fast items would tunnel through thin walls in one step; sweep them.
                body->setCcdMotionThreshold(smallest * 0.5f);
                body->setCcdSweptSphereRadius(smallest * 0.4f);
            }
            body->setCollisionFlags(flags);
            body->setUserPointer(&e);
            if (!rb->useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            e.appliedMass = SaneMass(rb->mass);
            e.appliedKinematic = rb->isKinematic;
            e.appliedGravity = rb->useGravity;
            e.appliedVelocity = rb->velocity;
            e.appliedAngular = rb->angularVelocity;
            btRigidBody* raw = body.get();
            e.object = std::move(body);
            world.addRigidBody(raw);
            if (!rb->useGravity) raw->setGravity(btVector3(0, 0, 0));
            // Bullet's addRigidBody makes a kinematic body active; it stays asleep until moved.
            if (!dynamic && !e.trigger) raw->setActivationState(ISLAND_SLEEPING);
            ListAdd(bodies, e, &PhysicsEntry::bodySlot);
            if (dynamic) ListAdd(dynamicBodies, e, &PhysicsEntry::dynamicSlot);
            bodyOf[rb] = &e;
        } else {
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(e.shape.get());
            obj->setWorldTransform(pose);
            obj->setInterpolationWorldTransform(pose);
            int flags = obj->getCollisionFlags();
            flags |= e.kind == BodyKind::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
            if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            obj->setCollisionFlags(flags);
            // Sleeping static colliders are skipped by Bullet's per-step re-bounding; triggers
            // stay awake so that a resting body inside them keeps its overlap.
            obj->setActivationState(e.kind == BodyKind::Static && !e.trigger ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
            obj->setUserPointer(&e);
            btCollisionObject* raw = obj.get();
            e.object = std::move(obj);
            world.addCollisionObject(raw);
        }
    }

    void Unbuild(PhysicsEntry& e) {
        if (!e.object) return;
        joints.Drop(e.object.get());
        if (auto* body = btRigidBody::upcast(e.object.get())) {
            world.removeRigidBody(body);
        } else {
            world.removeCollisionObject(e.object.get());
        }
        ListRemove(bodies, e, &PhysicsEntry::bodySlot);
        ListRemove(dynamicBodies, e, &PhysicsEntry::dynamicSlot);
        ListRemove(moving, e, &PhysicsEntry::movingSlot);
        if (e.rigidbody) {
            if (auto it = bodyOf.find(e.rigidbody); it != bodyOf.end() && it->second == &e) bodyOf.erase(it);
            if (auto it = carried.find(e.rigidbody); it != carried.end()) {
                std::erase(it->second, &e);
                if (it->second.empty()) carried.erase(it);
            }
        }
        e.object.reset();
        e.motion.reset();
        e.shape.reset();
    }

    // Gives the entry a new Bullet object, and with it a new broadphase proxy whose pairs are
    // filtered again. A dynamic body restarts with the velocities held by its Rigidbody.
    void Rebuild(PhysicsEntry& e) {
        Unbuild(e);
        Build(e);
        WakeBodies();
    }

    // Every collider that hangs on `rb` (or could): rebuilt with the body chosen afresh, solid
    // colliders of the body's own object first.
    void RebuildRigidbody(const Rigidbody& rb) {
        const Transform& root = rb.GetTransform();
        std::vector<PhysicsEntry*> affected;
        if (auto it = carried.find(&rb); it != carried.end()) affected = it->second;
        CollectSubtree(root, affected);
        InEntryOrder(affected);
        for (PhysicsEntry* e : affected) Unbuild(*e);
        std::stable_sort(affected.begin(), affected.end(), [&](PhysicsEntry* a, PhysicsEntry* b) {
            auto rank = [&](PhysicsEntry* e) { return (e->gameObject == &rb.GetGameObject() ? 0 : 2) + (e->collider->isTrigger ? 1 : 0); };
            return rank(a) < rank(b);
        });
        for (PhysicsEntry* e : affected) Build(*e);
        WakeBodies();
    }

    void BuildJoints() {
        joints.Build([this](const Rigidbody& rb, bool& dynamic) -> btRigidBody* {
            PhysicsEntry* e = BodyOf(&rb);
            if (!e || !e->object) return nullptr;
            dynamic = e->kind == BodyKind::Dynamic;
            return btRigidBody::upcast(e->object.get());
        });
    }

    void SyncPose(PhysicsEntry& e) {
        btTransform pose = PoseOf(e);
        btCollisionObject* obj = e.object.get();
        switch (e.kind) {
            case BodyKind::Dynamic: {
                if (e.written && e.transform->Position() == e.writtenPosition && e.transform->Rotation() == e.writtenRotation)
                    return;
                obj->setWorldTransform(pose);
                obj->setInterpolationWorldTransform(pose);
                obj->activate(true);
                world.updateSingleAabb(obj);
                e.written = false;
                return;
            }
            case BodyKind::Kinematic: {
                // Set to the pose it already has (code that writes its transform every frame):
                // it sleeps on.
                const btTransform& now = obj->getWorldTransform();
                if (now.getOrigin() == pose.getOrigin() && now.getRotation() == pose.getRotation()) return;
                e.motion->setWorldTransform(pose);
                obj->setWorldTransform(pose);
                world.updateSingleAabb(obj);
                if (!e.trigger) {
                    obj->activate(true);
                    // A body that fell asleep on it must not hang in the air once it moves away:
                    // Bullet only wakes what still touches it.
                    WakeBodies();
                }
                return;
            }
            case BodyKind::Static:
                obj->setWorldTransform(pose);
                world.updateSingleAabb(obj);
                WakeBodies();
                return;
            case BodyKind::Follower:
            case BodyKind::Controller:
                obj->setWorldTransform(pose);
                world.updateSingleAabb(obj);
                return;
        }
    }

    // Brings one collider's Bullet object in line with its component and transform. Returns true
    // when its transform's change was consumed.
    bool Sync(PhysicsEntry& e) {
        Collider& c = *e.collider;
        bool moved = e.transform->hasChanged;
        bool controller = e.kind == BodyKind::Controller;
        // Editing a field such as a radius raises no flag on the transform, so the shapes are
        // compared by value.
        bool reshape = c.Shape() != e.builtShape || (!controller && c.isTrigger != e.trigger);
        if (!moved && !reshape) return false;
        Rigidbody* now = controller ? nullptr : FindRigidbody(c);
        if (now != e.rigidbody) {
            // Re-parented onto or away from a rigid body: both bodies choose their colliders again.
            Rigidbody* before = e.rigidbody;
            // This reaches the entry through its recorded rigidbody, although it may no longer lie
            // below that object. Building it again finds the new Rigidbody, and the second rebuild
            // then settles which collider carries that one.
            if (before) RebuildRigidbody(*before);
            if (now) RebuildRigidbody(*now);
        } else if (reshape || e.transform->LossyScale() != e.builtScale) {
            Rebuild(e);
        } else {
            SyncPose(e);
        }
        // The flag is left up here: several colliders may share a transform, and the caller lowers
        // it once all of them have seen the change.
        return moved;
    }

    static bool Stale(const PhysicsEntry& e) {
        const Rigidbody& rb = *e.rigidbody;
        return SaneMass(rb.mass) != e.appliedMass || rb.isKinematic != e.appliedKinematic || rb.useGravity != e.appliedGravity;
    }

    // The step's first pass over the bodies, each Rigidbody read once (a world of thousands of
    // idle kinematic bodies pays little more than for as many static colliders): bodies whose
    // Rigidbody went this frame go to `gone`; moves are applied (they change transforms, which the
    // sync pass then carries over); bodies whose settings need a rebuild go to `stale`; kinematic
    // bodies drop the forces they ignore.
    void PrepareBodies(std::vector<Rigidbody*>& gone, std::vector<Rigidbody*>& stale) {
        const std::uint64_t changes = detail::LifeChanges();
        const bool checkLife = changes != lifeChangesSeen;
        lifeChangesSeen = changes;
        // Thousands of bodies, each entry and Rigidbody somewhere on the heap: the pass waits on
        // memory, so it asks for the entries and then their Rigidbodies a few bodies ahead.
        constexpr std::size_t kAhead = 8;
        const std::size_t n = bodies.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 2 * kAhead < n) __builtin_prefetch(bodies[i + 2 * kAhead]);
            if (i + kAhead < n) {
                Rigidbody* next = bodies[i + kAhead]->rigidbody;
                __builtin_prefetch(&next->mass);
                __builtin_prefetch(&next->PendingInput());
            }
            PhysicsEntry* e = bodies[i];
            Rigidbody& rb = *e->rigidbody;
            if (checkLife && !rb.IsActiveAndEnabled()) {
                gone.push_back(&rb);
                continue;
            }
            Rigidbody::Pending& p = rb.PendingInput();
            if (p.hasPosition) [[unlikely]] e->transform->SetPosition(p.position);
            if (p.hasRotation) [[unlikely]] e->transform->SetRotation(p.rotation);
            p.hasPosition = p.hasRotation = false;
            if (Stale(*e)) [[unlikely]] {
                stale.push_back(&rb);
            } else if (e->kind != BodyKind::Dynamic) {
                p.force = p.impulse = Vector3{0, 0, 0};
            }
        }
    }

    // Rebuilds the bodies `PrepareBodies` found stale (unless a rebuild since did), then hands
    // dynamic bodies their velocities and forces.
    void ApplyRigidbodyState(const std::vector<Rigidbody*>& stale) {
        for (Rigidbody* rb : stale) {
            PhysicsEntry* e = BodyOf(rb);
            if (!e) continue;
            if (Stale(*e)) RebuildRigidbody(*rb);
            // A body that is not dynamic now ignores what was added to it.
            if (PhysicsEntry* now = BodyOf(rb); now && now->kind != BodyKind::Dynamic)
                rb->PendingInput().force = rb->PendingInput().impulse = Vector3{0, 0, 0};
        }
        for (PhysicsEntry* e : dynamicBodies) {
            Rigidbody& rb = *e->rigidbody;
            Rigidbody::Pending& p = rb.PendingInput();
            auto* body = static_cast<btRigidBody*>(e->object.get());
            bool touched = false;
            if (rb.velocity != e->appliedVelocity && Finite(rb.velocity)) {
                body->setLinearVelocity(ToBt(rb.velocity));
                touched = true;
            }
            if (rb.angularVelocity != e->appliedAngular && Finite(rb.angularVelocity)) {
                body->setAngularVelocity(ToBt(rb.angularVelocity));
                touched = true;
            }
            if (p.force != Vector3{0, 0, 0}) {
                body->applyCentralForce(ToBt(p.force));
                touched = true;
            }
            if (p.impulse != Vector3{0, 0, 0}) {
                body->applyCentralImpulse(ToBt(p.impulse));
                touched = true;
            }
            if (touched) body->activate(true);
            p.force = p.impulse = Vector3{0, 0, 0};
        }
    }

    void WriteBack() {
        for (PhysicsEntry* e : dynamicBodies) {
            auto* body = static_cast<btRigidBody*>(e->object.get());
            const btTransform& pose = body->getWorldTransform();
            Quaternion r = FromBt(pose.getRotation());
            Vector3 p = FromBt(pose.getOrigin()) - r * e->offset;
            Transform& t = *e->transform;
            t.SetPositionAndRotation(p, r);
            e->written = true;
            e->writtenPosition = t.Position();
            e->writtenRotation = t.Rotation();
            Rigidbody& rb = *e->rigidbody;
            rb.velocity = e->appliedVelocity = FromBt(body->getLinearVelocity());
            rb.angularVelocity = e->appliedAngular = FromBt(body->getAngularVelocity());
        }
    }

    // The trigger overlaps Bullet found this step, sorted by key, one entry per pair.
    void CollectTriggerPairs(std::vector<TriggerPair>& out) {
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            PhysicsEntry* a = EntryOf(m->getBody0());
            PhysicsEntry* b = EntryOf(m->getBody1());
            if (!a || !b || (!a->trigger && !b->trigger)) continue;
            // Destroyed this frame: the overlap has ended, though Bullet still holds the pair.
            if (!a->collider->IsAlive() || !b->collider->IsAlive()) continue;
            bool touching = false;
            // Bullet can hold contact points for shapes that are close but still apart, with a
            // distance above zero. Only a negative distance, a real penetration, counts as an
            // overlap.
            for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() < 0;
            if (!touching) continue;
            out.push_back({PairKey(a->collider, b->collider), a->collider, b->collider});
        }
        // The order by key is needed three times: by the unique below, by the merge in
        // UpdateTriggers and by the binary search in PairCurrent.
        std::sort(out.begin(), out.end(), [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; });
        out.erase(std::unique(out.begin(), out.end(), [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
                  out.end());
    }

    // Whether the overlap still stands. EndPairsOf may erase pairs during the callbacks but keeps
    // the rest in order, so the search remains valid.
    bool PairCurrent(std::uint64_t key) const {
        auto it = std::lower_bound(triggerPairs.begin(), triggerPairs.end(), key,
                                   [](const TriggerPair& p, std::uint64_t k) { return p.key < k; });
        return it != triggerPairs.end() && it->key == key;
    }

    enum class Phase { Enter, Stay, Exit };

    // Tells both sides of a pair, first the object of `a` and then that of `b`, each with the
    // other collider. The checks are repeated for the second side because the first side's
    // callbacks may have changed everything.
    void Deliver(Phase phase, const TriggerPair& pair) {
        auto ca = pair.a->Control();
        auto cb = pair.b->Control();
        for (int side = 0; side < 2; ++side) {
            // A callback may have freed either collider or, for enter and stay, ended the overlap.
            if (!ca->object || !cb->object) return;
            // An exit skips these tests: its pair has already left triggerPairs, and a collider
            // that is destroyed but not yet freed still has its exit reported.
            if (phase != Phase::Exit && (!ca->alive || !cb->alive || !PairCurrent(pair.key))) return;
            Collider& self = side == 0 ? *pair.a : *pair.b;
            Collider& other = side == 0 ? *pair.b : *pair.a;
            switch (phase) {
                case Phase::Enter:
                    detail::CallBehaviours(self.GetGameObject(), "OnTriggerEnter", [&](Behaviour& b) { b.OnTriggerEnter(other); });
                    break;
                case Phase::Stay:
                    detail::CallBehaviours(self.GetGameObject(), "OnTriggerStay", [&](Behaviour& b) { b.OnTriggerStay(other); });
                    break;
                case Phase::Exit:
                    detail::CallBehaviours(self.GetGameObject(), "OnTriggerExit", [&](Behaviour& b) { b.OnTriggerExit(other); });
                    break;
            }
        }
    }

    void UpdateTriggers() {
        std::vector<TriggerPair> now;
        CollectTriggerPairs(now);
        std::vector<TriggerPair> entered, stayed, exited;
        std::size_t i = 0, j = 0;
        // Merges two lists sorted by key. With keys {3, 5} from the last step and {5, 8} now, 3
        // has exited, 5 stayed and 8 entered.
        while (i < triggerPairs.size() || j < now.size()) {
            if (j == now.size() || (i < triggerPairs.size() && triggerPairs[i].key < now[j].key)) {
                exited.push_back(triggerPairs[i++]);
            } else if (i == triggerPairs.size() || now[j].key < triggerPairs[i].key) {
                entered.push_back(now[j++]);
            } else {
                stayed.push_back(now[j++]);
                ++i;
            }
        }
        // Stored before the first callback runs, because Deliver checks enter and stay against
        // this list and EndPairsOf removes pairs from it.
        triggerPairs = std::move(now);
        // Kept in a member so that a collider removed by one of these callbacks also ends its
        // pairs still waiting here, and each exit is delivered once.
        pendingExits = std::move(exited);
        while (!pendingExits.empty()) {
            // Copied and removed before delivery, so a callback that detaches one of the two
            // colliders cannot find the same exit here again.
            TriggerPair p = pendingExits.front();
            pendingExits.erase(pendingExits.begin());
            Deliver(Phase::Exit, p);
        }
        // Enters follow the exits, and stays come last. A pair that entered in this step gets its
        // first stay in the next one.
        for (auto& p : entered) Deliver(Phase::Enter, p);
        for (auto& p : stayed) Deliver(Phase::Stay, p);
    }

    void EndPairsOf(const Collider& c, bool deliver) {
        std::vector<TriggerPair> ended;
        // An erase predicate that also records what it drops. A pair sits either among the current
        // ones or among the waiting exits, so both lists are searched.
        auto take = [&](const TriggerPair& p) {
            if (p.a != &c && p.b != &c) return false;
            ended.push_back(p);
            return true;
        };
        std::erase_if(triggerPairs, take);
        std::erase_if(pendingExits, take);
        // Delivery waits until the lists are cleaned up, since a callback may detach another
        // collider and come back into this method.
        if (deliver)
            for (auto& p : ended) Deliver(Phase::Exit, p);
    }

    // The per-step sync: moved transforms, every moving collider, and a slice of the static ones
    // for edited fields (Physics::SyncTransforms re-reads them all at once).
    void StepSync() {
        SyncFresh();
        consumed.clear();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (transforms[i]->hasChanged && Sync(*entries[i])) consumed.push_back(transforms[i]);
        auto snapshot = moving;  // a rebuild re-registers what it rebuilds
        for (PhysicsEntry* e : snapshot)
            if (!e->transform->hasChanged) Sync(*e);
        std::size_t n = entries.size();
        for (std::size_t k = 0; k < std::min(n, kShapeChecksPerStep); ++k) {
            shapeCursor = (shapeCursor + 1) % n;
            PhysicsEntry& e = *entries[shapeCursor];
            if ((e.kind == BodyKind::Static || e.kind == BodyKind::Kinematic) && !e.transform->hasChanged) Sync(e);
        }
        for (Transform* t : consumed) t->hasChanged = false;
    }

    void SyncFresh() {
        if (fresh.empty()) return;
        // Emptied before the syncs, so each new collider gets this early look once.
        auto list = std::move(fresh);
        fresh.clear();
        // The transform's change stays flagged: other colliders on it still need it at the step.
        for (PhysicsEntry* e : list) Sync(*e);
    }

    void RemoveEntry(PhysicsEntry& e) {
        // Fresh entries are usually the last ones attached.
        if (auto it = std::find(fresh.rbegin(), fresh.rend(), &e); it != fresh.rend()) fresh.erase(std::next(it).base());
        std::size_t idx = e.index;
        Unbuild(e);
        UnindexTransform(e);
        e.collider->world_ = nullptr;
        e.collider->entry_ = nullptr;
        if (idx + 1 != entries.size()) {
            std::swap(entries[idx], entries.back());
            std::swap(transforms[idx], transforms.back());
            entries[idx]->index = idx;
        }
        entries.pop_back();
        transforms.pop_back();
    }

    bool Queryable(const btCollisionObject* obj, int layerMask, bool hitTriggers) const {
        const PhysicsEntry* e = EntryOf(obj);
        if (!e || !e->collider->IsAlive()) return false;
        if (e->trigger && !hitTriggers) return false;
        // Shifts the layer's bit down to bit 0: a mask of 528 (bits 4 and 9) accepts layer 9,
        // since 528 >> 9 is 1. The cast keeps the shift unsigned for masks such as ~0, which are
        // negative as int.
        return (static_cast<unsigned>(layerMask) >> e->gameObject->Layer()) & 1u;
    }

    // Whether the controller's capsule is blocked by `obj`.
    bool Blocks(const PhysicsEntry& self, const btCollisionObject* obj, bool includeDynamic) const {
        const PhysicsEntry* e = EntryOf(obj);
        if (!e || e == &self || e->trigger || !e->collider->IsAlive()) return false;
        if (e->gameObject == self.gameObject) return false;
        // Sweeps and probes pass true and stop at dynamic bodies. RecoverController passes false,
        // so a loose object pressed into the capsule does not shove the character away.
        if (!includeDynamic && e->kind == BodyKind::Dynamic) return false;
        return owner.LayersCollide(self.gameObject->Layer(), e->gameObject->Layer());
    }
};

namespace {

// Registered with GameObject as a plain function, so it has to look up the world itself. Without a
// current runtime, or when that has no physics world, the change needs no action.
void OnLayerChangedHook(GameObject& obj) {
    if (auto* rt = Runtime::CurrentOrNull())
        if (auto* world = rt->Find<PhysicsWorld>()) world->OnLayerChanged(obj);
}

bool ResolveTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::Collide) return true;
    if (q == QueryTriggerInteraction::Ignore) return false;
    return Physics::queriesHitTriggers.Get();
}

// Turns a ray into the segment Bullet tests, or returns false when the ray has no usable direction
// or length. The direction is normalised, so (0, 0, 5) with distance 10 still ends 10 units away.
// An infinite distance passes the checks and is cut to kMaxQueryDistance; `length` lets callers
// turn hit fractions back into distances.
bool RaySegment(const Ray& ray, float maxDistance, btVector3& from, btVector3& to, float& length) {
    if (!Finite(ray.origin) || !Finite(ray.direction) || glm::length(ray.direction) < 1e-6f) return false;
    if (std::isnan(maxDistance) || maxDistance <= 0.0f) return false;
    length = std::min(maxDistance, Physics::kMaxQueryDistance);
    Vector3 dir = glm::normalize(ray.direction);
    from = ToBt(ray.origin);
    to = ToBt(ray.origin + dir * length);
    return true;
}

RaycastHit MakeHit(const PhysicsEntry& e, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.point = FromBt(point);
    Vector3 n = FromBt(normal);
    float len = glm::length(n);
    // A zero normal is passed on as it is, to avoid dividing by zero.
    hit.normal = len > 0 ? n / len : n;
    hit.distance = distance;
    hit.collider = Ref<Collider>(e.collider);
    hit.transform = Ref<Transform>(e.transform);
    hit.rigidbody = Ref<Rigidbody>(e.rigidbody);
    return hit;
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    // All bits set: every layer collides with every other until IgnoreLayerCollision clears a
    // pair.
    collides_.fill(0xFFFFFFFFu);
    // Impl's constructor reads gravity_ from this object, which its member initialiser must have
    // set by now.
    impl_ = std::make_unique<Impl>(*this);
    GameObject::SetLayerChangedHook(&OnLayerChangedHook);
}

PhysicsWorld::~PhysicsWorld() {
    // Bullet's world must not outlive the objects it holds, nor colliders keep a dangling world.
    while (!impl_->entries.empty()) impl_->RemoveEntry(*impl_->entries.back());
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    if (!Finite(g)) {
        Debug::LogError("Physics gravity must be finite; kept " + std::to_string(gravity_.y));
        return;
    }
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
    // Bodies asleep would not react to the new gravity.
    impl_->WakeBodies();
}

void PhysicsWorld::SetForceUpdateAllAabbs(bool on) { impl_->world.setForceUpdateAllAabbs(on); }

std::size_t PhysicsWorld::ColliderCount() const { return impl_->entries.size(); }

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    // Row `a`, bit `b`. IgnoreLayerCollision writes the mirrored bit as well, so the order of the
    // arguments does not matter.
    return (collides_[static_cast<std::size_t>(a)] >> b) & 1u;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogError("GetIgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
        return false;
    }
    return !LayersCollide(a, b);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogError("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    // Already as requested: colliding layers need work only when `ignore` is true, ignored ones
    // only when it is false. Returning here saves the rebuilds below.
    if (LayersCollide(a, b) != ignore) return;
    auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    if (ignore) {
        // Ignoring layers 4 and 9 clears bit 9 of row 4 and bit 4 of row 9. When both layers are
        // the same, the two lines touch the same bit.
        collides_[ua] &= ~(1u << b);
        collides_[ub] &= ~(1u << a);
    } else {
        collides_[ua] |= 1u << b;
        collides_[ub] |= 1u << a;
    }
    // Bullet only filters pairs when they appear; new proxies for the moving colliders of both
    // layers make it look again (pairs need a moving side, so static ones can stay).
    std::vector<PhysicsEntry*> affected;
    for (auto& e : impl_->entries) {
        int layer = e->gameObject->Layer();
        if (e->Moving() && (layer == a || layer == b)) affected.push_back(e.get());
    }
    for (PhysicsEntry* e : affected) impl_->Rebuild(*e);
}

void PhysicsWorld::Attach(Collider& c) {
    if (c.world_ == this) return;
    if (c.world_) c.world_->Detach(c, true);
    if (!c.IsAlive()) return;
    auto e = std::make_unique<PhysicsEntry>();
    e->collider = &c;
    e->gameObject = &c.GetGameObject();
    e->transform = &c.GetTransform();
    e->index = impl_->entries.size();
    PhysicsEntry& ref = *e;
    impl_->IndexTransform(ref);
    impl_->entries.push_back(std::move(e));
    impl_->transforms.push_back(&c.GetTransform());
    c.world_ = this;
    c.entry_ = &ref;
    impl_->Build(ref);
    impl_->fresh.push_back(&ref);
    impl_->WakeBodies();
    // A solid collider arriving on a body that so far only had a trigger takes over as the body.
    if (ref.kind == BodyKind::Follower && !c.isTrigger && ref.rigidbody && &ref.rigidbody->GetGameObject() == ref.gameObject)
        if (PhysicsEntry* body = impl_->BodyOf(ref.rigidbody); body && body->trigger) impl_->RebuildRigidbody(*ref.rigidbody);
}

void PhysicsWorld::Detach(Collider& c, bool deliverExits) {
    PhysicsEntry* e = c.entry_;
    if (!e || c.world_ != this) return;
    // Has to be read before RemoveEntry, which frees `e`.
    Rigidbody* carried = e->IsBody() ? e->rigidbody : nullptr;
    impl_->RemoveEntry(*e);
    // Silent detaches come from destructors, where the hierarchy may be half gone: no rebuild.
    if (carried && deliverExits) impl_->RebuildRigidbody(*carried);
    impl_->WakeBodies();
    // Comes last because the exit callbacks run game code, which then finds the collider already
    // out of the world and the remaining ones rebuilt.
    impl_->EndPairsOf(c, deliverExits);
}

void PhysicsWorld::AddJoint(Joint& joint) { impl_->joints.Add(joint); }

void PhysicsWorld::RemoveJoint(Joint& joint) { impl_->joints.Remove(joint); }

std::size_t PhysicsWorld::JointCount() const { return impl_->joints.Count(); }

// Also serves a body that was just disabled: the search passes over it, and its colliders go to an
// ancestor's body or become static.
void PhysicsWorld::OnRigidbodyChanged(Rigidbody& body) { impl_->RebuildRigidbody(body); }

void PhysicsWorld::ForgetRigidbody(Rigidbody& body) {
    // Only reached when the body is freed without its OnDisable (a teardown, where the hierarchy
    // may already be half gone): its colliders leave the world rather than being rebuilt.
    std::vector<Collider*> carried;
    if (auto it = impl_->carried.find(&body); it != impl_->carried.end()) {
        std::vector<PhysicsEntry*> list = it->second;
        Impl::InEntryOrder(list);
        for (PhysicsEntry* e : list) carried.push_back(e->collider);
    }
    for (Collider* c : carried) Detach(*c, false);
}

void PhysicsWorld::OnLayerChanged(GameObject& obj) {
    std::vector<PhysicsEntry*> affected;
    if (auto it = impl_->byTransform.find(&obj.GetTransform()); it != impl_->byTransform.end())
        for (PhysicsEntry* e = it->second; e; e = e->nextOnTransform)
            if (e->gameObject == &obj) affected.push_back(e);
    Impl::InEntryOrder(affected);
    for (PhysicsEntry* e : affected) impl_->Rebuild(*e);
}

Bounds PhysicsWorld::BoundsOf(const Collider& c) const {
    const PhysicsEntry* e = c.entry_;
    if (!e || c.world_ != this || !e->object) return Bounds{c.GetTransform().Position(), {0, 0, 0}};
    btVector3 lo, hi;
    // Uses the pose held by Bullet, so a transform moved since the last sync shows up only after
    // the next one. Corners (0, 0, 0) and (2, 4, 2) give centre (1, 2, 1) and extents (1, 2, 1).
    e->shape->getAabb(e->object->getWorldTransform(), lo, hi);
    return Bounds{FromBt((lo + hi) * 0.5), FromBt((hi - lo) * 0.5)};
}

void PhysicsWorld::SyncTransforms() {
    // The loop below syncs every entry, new ones included.
    impl_->fresh.clear();
    auto& consumed = impl_->consumed;
    consumed.clear();
    // Index loop: a rebuild never adds or removes entries.
    for (std::size_t i = 0; i < impl_->entries.size(); ++i) {
        PhysicsEntry& e = *impl_->entries[i];
        if (impl_->Sync(e)) consumed.push_back(e.transform);
    }
    for (Transform* t : consumed) t->hasChanged = false;
}

void PhysicsWorld::OnFixedStep(float fixedDelta) {
    if (!(fixedDelta > 0.0f)) return;
    Impl& m = *impl_;
    std::vector<Rigidbody*>& gone = m.goneScratch;
    std::vector<Rigidbody*>& stale = m.staleScratch;
    gone.clear();
    stale.clear();
    m.PrepareBodies(gone, stale);
    if (!gone.empty()) [[unlikely]] {
        // A body whose Rigidbody was destroyed or disabled this frame stops being one now; what
        // its colliders join afterwards is prepared again (the pass takes each move once).
        const std::vector<Rigidbody*> went = gone;
        for (Rigidbody* rb : went) m.RebuildRigidbody(*rb);
        gone.clear();
        m.PrepareBodies(gone, stale);
    }
    m.StepSync();
    m.ApplyRigidbodyState(stale);
    m.BuildJoints();
    m.WakePendingBodies();
    m.world.stepSimulation(fixedDelta, 0);
    m.WriteBack();
    // Colliders carried by a body that just moved follow it now, so queries see them in place.
    m.consumed.clear();
    for (PhysicsEntry* e : m.moving) {
        if (e->kind == BodyKind::Follower && e->transform->hasChanged) {
            m.SyncPose(*e);
            m.consumed.push_back(e->transform);
        }
    }
    for (Transform* t : m.consumed) t->hasChanged = false;
    m.UpdateTriggers();
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    btVector3 from, to;
    float length = 0;
    if (!RaySegment(ray, maxDistance, from, to, length)) return false;
    impl_->SyncFresh();
    LayerQuery<btCollisionWorld::ClosestRayResultCallback, Impl> cb(from, to, impl_.get(), layerMask, ResolveTriggers(q));
    impl_->world.rayTest(from, to, cb);
    // On a miss `hit` keeps what the caller had in it.
    if (!cb.hasHit()) return false;
    const PhysicsEntry* e = EntryOf(cb.m_collisionObject);
    if (!e) return false;
    // The fraction runs along the shortened segment, so 0.25 of a length of 40 is a distance of
    // 10.
    hit = MakeHit(*e, cb.m_hitPointWorld, cb.m_hitNormalWorld, static_cast<float>(cb.m_closestHitFraction) * length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float length = 0;
    if (!RaySegment(ray, maxDistance, from, to, length)) return out;
    impl_->SyncFresh();
    LayerQuery<btCollisionWorld::AllHitsRayResultCallback, Impl> cb(from, to, impl_.get(), layerMask, ResolveTriggers(q));
    impl_->world.rayTest(from, to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        const PhysicsEntry* e = EntryOf(cb.m_collisionObjects[i]);
        if (!e) continue;
        out.push_back(MakeHit(*e, cb.m_hitPointWorld[i], cb.m_hitNormalWorld[i], static_cast<float>(cb.m_hitFractions[i]) * length));
    }
    // Bullet reports hits in the order it meets the objects, which says nothing about distance.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

// Moves the controller's capsule along `motion` and reports the first thing that blocks it. False
// means a free path, but also a controller outside this world or a motion that is not finite or
// too short to test; `hit` is then unchanged.
bool PhysicsWorld::SweepController(const CharacterController& controller, const Vector3& from, const Vector3& motion,
                                   SweepHit& hit) {
    const PhysicsEntry* self = controller.entry_;
    if (!self || controller.world_ != this || !Finite(from) || !Finite(motion) || glm::length(motion) < 1e-7f) return false;
    btVector3 a = ToBt(from), b = ToBt(from + motion);
    ControllerQuery<btCollisionWorld::ClosestConvexResultCallback, Impl, PhysicsEntry> cb(a, b, impl_.get(), self);
    btTransform ta(btQuaternion::getIdentity(), a), tb(btQuaternion::getIdentity(), b);
    // The cast holds because MakeShape gives a controller a capsule, which is convex in Bullet.
    // Identity rotations at both ends keep it upright.
    impl_->world.convexSweepTest(static_cast<const btConvexShape*>(self->shape.get()), ta, tb, cb);
    if (!cb.hasHit()) return false;
    const PhysicsEntry* e = EntryOf(cb.m_hitCollisionObject);
    if (!e) return false;
    hit.collider = e->collider;
    // Relative to the whole of `motion`, which SlideMove has made one skin longer than the step it
    // wants.
    hit.fraction = static_cast<float>(cb.m_closestHitFraction);
    hit.point = FromBt(cb.m_hitPointWorld);
    Vector3 n = FromBt(cb.m_hitNormalWorld);
    float len = glm::length(n);
    // Without a usable normal, the surface is taken to face the motion head-on.
    n = len > 0 ? n / len : -glm::normalize(motion);
    // Bullet's normal points from the obstacle to the capsule; keep it facing the motion's origin.
    if (glm::dot(n, motion) > 0) n = -n;
    hit.normal = n;
    return true;
}

// Casts a thin ray instead of the capsule, and so gets the normal of the face at one spot.
// SlideMove uses it where a swept capsule touches an edge and reports a slanted normal. `normal`
// is written only on success.
bool PhysicsWorld::ProbeController(const CharacterController& controller, const Vector3& from, const Vector3& ray,
                                   Vector3& normal) {
    const PhysicsEntry* self = controller.entry_;
    if (!self || controller.world_ != this || !Finite(from) || !Finite(ray) || glm::length(ray) < 1e-6f) return false;
    btVector3 a = ToBt(from), b = ToBt(from + ray);
    ControllerQuery<btCollisionWorld::ClosestRayResultCallback, Impl, PhysicsEntry> cb(a, b, impl_.get(), self);
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    impl_->world.rayTest(a, b, cb);
    if (!cb.hasHit()) return false;
    Vector3 n = FromBt(cb.m_hitNormalWorld);
    float len = glm::length(n);
    if (len <= 0) return false;
    normal = n / len;
    return true;
}

// Finds a centre near `center` where the capsule no longer overlaps anything that blocks it,
// dynamic bodies aside. Each round moves it out along its deepest contact; several are allowed
// because leaving one wall may push it into another. The caller gets the new centre, and the
// transform is not touched.
Vector3 PhysicsWorld::RecoverController(const CharacterController& controller, const Vector3& center) {
    PhysicsEntry* self = controller.entry_;
    if (!self || controller.world_ != this || !Finite(center)) return center;
    struct Callback : btCollisionWorld::ContactResultCallback {
        const Impl* impl = nullptr;
        const PhysicsEntry* self = nullptr;
        btScalar depth = 0;
        btVector3 push{0, 0, 0};
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl->Blocks(*self, static_cast<const btCollisionObject*>(proxy->m_clientObject), false);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            btScalar d = cp.getDistance();
            // Keeps only the deepest contact: after one of -0.02, one of -0.05 replaces it and
            // depth becomes 0.05.
            if (d >= 0 || -d <= depth) return 0;
            depth = -d;
            // The normal points from the second object to the first.
            push = w0->getCollisionObject() == self->object.get() ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            return 0;
        }
    };
    btCollisionObject* obj = self->object.get();
    // The contact test reads the pose from the object itself, so the object is moved for each
    // trial and put back at the end.
    btTransform saved = obj->getWorldTransform();
    Vector3 pos = center;
    for (int iteration = 0; iteration < 6; ++iteration) {
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
        Callback cb;
        cb.impl = impl_.get();
        cb.self = self;
        impl_->world.contactTest(obj, cb);
        // Free, or overlapping too little to matter, or without a direction to push in.
        if (cb.depth <= 1e-5 || cb.push.length2() < 1e-12) break;
        // The extra 1e-3 clears the surface, so rounding does not report the same contact in the
        // next round. A depth of 0.05 moves the capsule by 0.051.
        pos += FromBt(cb.push.normalized()) * static_cast<float>(cb.depth + 1e-3);
    }
    obj->setWorldTransform(saved);
    return pos;
}

// Move calls this before it sweeps, so that the capsule has its current size, and again after
// setting the new position, so that queries see it there.
void PhysicsWorld::SyncController(CharacterController& controller) {
    PhysicsEntry* e = controller.entry_;
    if (!e || controller.world_ != this) return;
    // Brings colliders attached since the last step up to date, so they block this move with their
    // final fields.
    impl_->SyncFresh();
    if (controller.Shape() != e->builtShape || e->transform->LossyScale() != e->builtScale) {
        // Build also places the object at the transform, so no separate pose update is needed.
        impl_->Rebuild(*e);
        return;
    }
    impl_->SyncPose(*e);
}

}  // namespace engine
