// Private to the physics world: the Bullet constraints of the joints. Not a public header.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Joint;
class Rigidbody;

namespace detail {

class JointSet {
public:
    // The Bullet body of a Rigidbody, and whether it is dynamic; null when not built.
    using BodyLookup = std::function<btRigidBody*(const Rigidbody&, bool& dynamic)>;

    explicit JointSet(btDiscreteDynamicsWorld& world);
    ~JointSet();
    JointSet(const JointSet&) = delete;
    JointSet& operator=(const JointSet&) = delete;

    void Add(Joint& joint);
    void Remove(Joint& joint);
    // Before a Bullet body goes: every constraint on it leaves the world (rebuilt later).
    void Drop(const btCollisionObject* body);
    // Makes the constraints whose bodies are both built and one of them dynamic.
    void Build(const BodyLookup& lookup);
    std::size_t Count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace detail
}  // namespace engine
