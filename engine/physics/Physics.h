// Static physics facade over the current runtime's PhysicsWorld: ray casts, the layer collision
// matrix, gravity and query settings.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RunStatic.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Whether a query reports trigger colliders: per `Physics::queriesHitTriggers`, never or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    // Longest ray a query follows; longer (or infinite) distances are cut to it.
    static constexpr float kMaxQueryDistance = 100000.0f;

    // Whether queries with UseGlobal report triggers; true at the start of every run.
    static inline RunStatic<bool> queriesHitTriggers{true};

    // The nearest hit within `maxDistance` among colliders whose layer is in `layerMask`.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Layers 0..31; out-of-range layers are refused with an error in the log.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Pushes transform changes made since the last step into the world now (queries see them).
    static void SyncTransforms();
};

}  // namespace engine
