// A scene object: a transform, components, a layer, a tag and an active flag.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Behaviour;

namespace detail {
// Whether `c` is a T, by its dynamic type, remembered per thread in a small table keyed by the
// type's type_info: a failed dynamic_cast compares type names string by string at every level of
// the class tree, and searches over an object's components fail far more often than they find.
// Whether a cast succeeds depends on the dynamic type alone, so the table answers as the cast would.
template <class T>
bool IsComponentOf(const Component& c) {
    struct Slot {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    static thread_local std::array<Slot, 64> known{};
    const std::type_info& type = typeid(c);
    Slot& slot = known[(reinterpret_cast<std::uintptr_t>(&type) >> 4) & 63u];
    if (slot.type != &type) {
        slot.type = &type;
        slot.is = dynamic_cast<const T*>(&c) != nullptr;
    }
    return slot.is;
}
}  // namespace detail

class GameObject final : public Object {
public:
    // A new active object at the origin of the active scene.
    static GameObject& Create(const std::string& name = "GameObject");
    // A new object in the given scene.
    static GameObject& Create(const std::string& name, Scene& scene);
    ~GameObject() override;

    Transform& GetTransform() const { return *transform_; }
    Scene* GetScene() const { return scene_; }

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        // Taken before the move, because owned is null afterwards. Ownership moves but the
        // component keeps its heap address, so the reference still names it.
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Adds a component made elsewhere (the scene loader, clones).
    Component& AddComponent(std::unique_ptr<Component> component, bool deliverCallbacks = true);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (detail::IsComponentOf<T>(*c) && c->IsAlive()) return dynamic_cast<T*>(c.get());
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (detail::IsComponentOf<T>(*c) && c->IsAlive()) out.push_back(dynamic_cast<T*>(c.get()));
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    std::vector<Component*> Components() const;

    void SetActive(bool value);
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    // Called by the engine when the object's layer changes (physics keeps its filters in step).
    static void SetLayerChangedHook(void (*hook)(GameObject&));

    // Engine internals: hierarchy and scene bookkeeping.
    void SetSceneRecursive(Scene* scene);
    void RefreshActiveInHierarchy();
    void DeliverInitialCallbacks();
    bool BeingDestroyed() const { return destroying_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    GameObject(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> component, bool deliverCallbacks = true);
    void DestroyNow() override;
    void DestroyDeferred() override;
    void MarkDeadRecursive();
    // The lists hold weak references, so an entry reads as null if its behaviour is destroyed
    // before its turn comes.
    void ApplyActiveState(bool parentActive, std::vector<Ref<Behaviour>>& enabling,
                          std::vector<Ref<Behaviour>>& disabling);
    void ReleaseComponents();

    std::vector<std::unique_ptr<Component>> components_;
    // Not owning. GetTransform and the hierarchy searches dereference it unchecked, so it must be
    // set before any of them runs.
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::size_t sceneSlot_ = 0;  // position in the owning scene's object list
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;  // inside DestroyNow: nested destroys of this tree wait for it
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // Depth first, this object before its children. An inactive object is skipped only as a
    // source: the walk still enters its children, each judged by its own flag. With children A and
    // B, where only A's child and B hold a T, A's child wins.
    if (includeInactive || activeInHierarchy_)
        if (auto* t = GetComponent<T>()) return t;
    for (auto* child : transform_->Children())
        if (auto* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (includeInactive || activeInHierarchy_) out = GetComponents<T>();
    for (auto* child : transform_->Children()) {
        // Each level appends its children's results in child order, so an object's components come
        // before those of its descendants.
        auto sub = child->GetGameObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts at this object itself and returns the nearest match upwards. The active flag is not
    // checked, so a component on an inactive ancestor is found too.
    for (const Transform* t = transform_; t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
}

// Defined here because the bodies need the complete GameObject type. gameObject_ is used
// unchecked, so the component must already be attached.
template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
