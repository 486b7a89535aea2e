/*
 * Forwards each static call to the PhysicsWorld of the current runtime, holding no state of its
 * own. The world is looked up afresh on every call, so a change of runtime needs no update here.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Needs a current runtime; the reference should not be kept beyond the call, as a later run may
// have another world.
PhysicsWorld& World() { return Runtime::Current().Get<PhysicsWorld>(); }
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return World().Raycast(ray, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // The world's query fills in a hit, which this overload drops.
    RaycastHit ignored;
    return World().Raycast(ray, ignored, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return World().RaycastAll(ray, maxDistance, layerMask, q);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) { World().IgnoreLayerCollision(layer1, layer2, ignore); }
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return World().GetIgnoreLayerCollision(layer1, layer2); }
Vector3 Physics::gravity() { return World().Gravity(); }
void Physics::SetGravity(const Vector3& g) { World().SetGravity(g); }
void Physics::SyncTransforms() { World().SyncTransforms(); }

}  // namespace engine
