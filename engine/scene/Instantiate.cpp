/*
 * Copies an object tree in passes: first the objects with their transforms, then their components,
 * then the field values. The RemapContext filled in the first pass lets the last one redirect
 * references inside the tree to the clones. Both Instantiate overloads go through CloneAndPlace
 * and differ only in how they position the root. Components whose type is not registered, or has
 * no create function, are left out with a warning.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace detail {

namespace {
struct ClonePair {
    const GameObject* original;
    GameObject* clone;
};

// Walks depth first and records a parent before its children, so the first pair is the root. Only
// the root may get the "(Clone)" suffix; the recursion passes false.
void CloneObjects(const GameObject& original, GameObject* parentClone, Scene& scene, RemapContext& remap,
                  std::vector<ClonePair>& pairs, bool suffix) {
    GameObject& clone = GameObject::Create(suffix ? original.Name() + "(Clone)" : original.Name(), scene);
    clone.SetActive(original.ActiveSelf());
    clone.SetLayer(original.Layer());
    clone.SetTag(original.Tag());
    Transform& src = original.GetTransform();
    Transform& dst = clone.GetTransform();
    // The root stays without a parent here; CloneAndPlace attaches it afterwards.
    if (parentClone) dst.SetParent(&parentClone->GetTransform(), false);
    dst.SetLocalPosition(src.LocalPosition());
    dst.SetLocalRotation(src.LocalRotation());
    dst.SetLocalScale(src.LocalScale());
    remap.map[&original] = &clone;
    pairs.push_back({&original, &clone});
    for (auto* child : src.Children()) CloneObjects(child->GetGameObject(), &clone, scene, remap, pairs, false);
}
}  // namespace

GameObject& CloneTree(const GameObject& original, Scene& scene, bool appendCloneSuffix) {
    RemapContext remap;
    std::vector<ClonePair> pairs;
    CloneObjects(original, nullptr, scene, remap, pairs, appendCloneSuffix);
    auto& reg = ComponentRegistry::Global();
    struct CompPair {
        const Component* src;
        Component* dst;
        const TypeInfo* type;
    };
    std::vector<CompPair> comps;
    for (auto& p : pairs) {
        for (Component* c : p.original->Components()) {
            // Each clone already has its own transform, whose values were set in CloneObjects.
            if (dynamic_cast<const Transform*>(c)) continue;
            const TypeInfo* type = reg.TypeOf(*c);
            if (!type || !type->create) {
                Debug::LogWarning("Instantiate: component " + c->TypeName() + " of '" + p.original->Name() +
                                  "' is not registered and was not copied");
                continue;
            }
            Component& made = p.clone->AddComponent(type->create(), false);
            if (auto* b = dynamic_cast<Behaviour*>(&made)) {
                // Enabled flag without callbacks: the tree is not active yet.
                if (!dynamic_cast<const Behaviour*>(c)->Enabled()) b->SetEnabled(false);
            }
            comps.push_back({c, &made, type});
        }
    }
    // Components must exist before fields are copied: references may point at any of them.
    for (auto& cp : comps)
        for (const FieldInfo* f : reg.AllFields(*cp.type)) f->copy(*cp.dst, *cp.src, remap);
    return *pairs.front().clone;
}

}  // namespace detail

namespace {
// Builds the clone inactive, lets `place` position it, then activates it so that its callbacks see
// the finished, placed tree.
template <class Place>
GameObject& CloneAndPlace(const GameObject& original, Transform* parent, Place&& place) {
    auto& scenes = Runtime::Current().Scenes();
    // The clone joins the scene of its parent, or the active scene when there is no parent or the
    // parent has no scene.
    Scene& target = parent && parent->GetGameObject().GetScene() ? *parent->GetGameObject().GetScene() : scenes.ActiveScene();
    GameObject& clone = detail::CloneTree(original, target, true);
    // Taken from the clone, which copied the original's own flag, so a copy of an inactive
    // original stays inactive.
    const bool wasActive = clone.ActiveSelf();
    clone.SetActive(false);
    place(clone.GetTransform());
    clone.SetActive(wasActive);
    return clone;
}
}  // namespace

// Without a parent, the clone keeps the original's local position as a root object: a child at
// local (1, 2, 3) gives a clone at (1, 2, 3), wherever its parent was.
GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return CloneAndPlace(original, parent, [&](Transform& t) {
        if (parent) t.SetParent(parent, worldPositionStays);
    });
}

GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return CloneAndPlace(original, parent, [&](Transform& t) {
        // Parent first: values set before this call would be kept as local ones and so shifted by
        // the parent.
        if (parent) t.SetParent(parent, false);
        t.SetPositionAndRotation(position, rotation);
    });
}

}  // namespace engine
