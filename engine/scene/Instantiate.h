// Clones an object tree (a live object or a prefab's template) with every registered field;
// references inside the tree point at the clones, references outside stay.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

template <class T>
T& Instantiate(const T& component, Transform* parent = nullptr) {
    GameObject& clone = Instantiate(component.GetGameObject(), parent);
    return *clone.GetComponent<T>();
}

namespace detail {
// Clones into `scene` without delivering callbacks (the caller activates the tree).
GameObject& CloneTree(const GameObject& original, Scene& scene, bool appendCloneSuffix);
}  // namespace detail

}  // namespace engine
