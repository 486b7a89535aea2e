/*
 * Manages a game object's life: its components, active state, scene membership and destruction. An
 * activity change takes two passes: flags are recomputed down the tree while the affected
 * behaviours are gathered, and then their callbacks run. Destruction marks the whole tree dead,
 * delivers the end callbacks while the objects still exist, and finally takes each object out of
 * its scene to free it. Callbacks may re-enter this code, so flags are set before the calls they
 * guard.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/io/QuoteInput.h"

namespace engine {

namespace {
void (*g_layerHook)(GameObject&) = nullptr;

// Awake comes once, even to a disabled behaviour, since Enabled is looked at only afterwards.
// OnEnable comes once per activation, paired with OnDisable through enableDelivered.
void Activate(Behaviour& b) {
    if (!b.IsAlive()) return;
    if (!b.Loop().awoken) {
        b.Loop().awoken = true;
        auto control = b.Control();
        Guarded(b, "Awake", [&] { b.Awake(); });
        // Awake may destroy its own object, even at once.
        if (!control->alive) return;
    }
    // Tested after Awake, which may have switched off the behaviour or its object, or caused a
    // nested activation that already delivered OnEnable.
    if (b.Enabled() && !b.Loop().enableDelivered && b.GetGameObject().ActiveInHierarchy()) {
        b.Loop().enableDelivered = true;
        Runtime::Current().OnBehaviourEnabled(b);
        Guarded(b, "OnEnable", [&] { b.OnEnable(); });
    }
}

// Sequences stop even if OnEnable never ran; OnDisable is delivered only to match an earlier
// OnEnable.
void Deactivate(Behaviour& b) {
    b.StopAllSequences();
    if (b.Loop().enableDelivered) {
        b.Loop().enableDelivered = false;
        Runtime::Current().OnBehaviourDisabled(b);
        Guarded(b, "OnDisable", [&] { b.OnDisable(); });
    }
}
}  // namespace

GameObject::GameObject(std::string name, Scene* scene) : scene_(scene) {
    Object::SetName(std::move(name));
    auto t = std::make_unique<Transform>();
    Attach(std::move(t), false);
}

GameObject::~GameObject() { ReleaseComponents(); }

void GameObject::ReleaseComponents() {
    // Later components may refer to earlier ones while they go; free in reverse order.
    while (!components_.empty()) components_.pop_back();
    transform_ = nullptr;
}

GameObject& GameObject::Create(const std::string& name) { return Create(name, Runtime::Current().Scenes().ActiveScene()); }

GameObject& GameObject::Create(const std::string& name, Scene& scene) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(name, &scene));
    GameObject& ref = scene.Adopt(std::move(obj));
    // A new object has no parent and holds only a transform, so the flag can be set directly with
    // no callbacks to deliver.
    ref.activeInHierarchy_ = scene.IsRunning();
    detail::NoteLifeChange();
    return ref;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, bool deliverCallbacks) {
    Component& ref = *component;
    Attach(std::move(component), deliverCallbacks);
    return ref;
}

// The first Transform stays the object's transform; a later one is just another component. A
// behaviour attached while the object is inactive gets its Awake when the object is activated.
void GameObject::Attach(std::unique_ptr<Component> component, bool deliverCallbacks) {
    component->gameObject_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    if (auto* t = dynamic_cast<Transform*>(raw); t && !transform_) transform_ = t;
    if (deliverCallbacks && activeInHierarchy_)
        if (auto* b = dynamic_cast<Behaviour*>(raw)) Activate(*b);
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (auto& c : components_)
        if (c->IsAlive()) out.push_back(c.get());
    return out;
}

// Layer 40 is logged and stored as 31, -3 as 0. The hook runs even if the layer stays the same.
void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        Debug::LogError("SetLayer: layer " + std::to_string(layer) + " of " + QuoteInput(Name()) + " is outside 0..31; clamped");
    layer_ = std::clamp(layer, 0, 31);
    if (g_layerHook) g_layerHook(*this);
}

void GameObject::SetLayerChangedHook(void (*hook)(GameObject&)) { g_layerHook = hook; }

// Runs no callbacks, so the tree stays put during the walk. Only objects whose state flips add
// their behaviours, parents before children: if a parent is deactivated over a child that was
// already inactive, just the parent's are gathered.
void GameObject::ApplyActiveState(bool parentActive, std::vector<Ref<Behaviour>>& enabling,
                                  std::vector<Ref<Behaviour>>& disabling) {
    bool now = parentActive && activeSelf_ && IsAlive();
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        detail::NoteLifeChange();
        for (auto& c : components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) (now ? enabling : disabling).emplace_back(b);
        }
    }
    for (auto* child : transform_->Children()) child->GetGameObject().ApplyActiveState(now, enabling, disabling);
}

void GameObject::RefreshActiveInHierarchy() {
    bool parentActive = scene_ && scene_->IsRunning();
    if (auto* p = transform_->Parent()) parentActive = p->GetGameObject().ActiveInHierarchy();
    // Weak references: a callback may destroy other objects of the same tree at once.
    std::vector<Ref<Behaviour>> enabling, disabling;
    // Flags for the whole tree are settled before the first callback, so callbacks see the new
    // state throughout it.
    ApplyActiveState(parentActive, enabling, disabling);
    for (auto& ref : disabling)
        if (Behaviour* b = ref.Get()) Deactivate(*b);
    // A behaviour can deactivate others from its callbacks: re-check before each one.
    for (auto& ref : enabling)
        if (Behaviour* b = ref.Get(); b && b->GetGameObject().ActiveInHierarchy()) Activate(*b);
}

// Objects adopted before the scene ran still hold a false flag, which flips here once it runs. An
// object whose flag is already true gets nothing.
void GameObject::DeliverInitialCallbacks() { RefreshActiveInHierarchy(); }

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    if (scene_ == scene) return;
    if (scene_) {
        if (auto owned = scene_->Release(*this)) scene->Adopt(std::move(owned));
    }
    scene_ = scene;
    for (auto* child : transform_->Children()) child->GetGameObject().SetSceneRecursive(scene);
}

// Calls neither OnDisable nor OnDestroy; those wait for DestroyNow.
void GameObject::MarkDeadRecursive() {
    MarkDead();
    for (auto& c : components_) {
        if (!c->IsAlive()) continue;
        c->MarkDead();
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            b->StopAllSequences();
            Runtime::Current().OnBehaviourDisabled(*b);
        }
    }
    for (auto* child : transform_->Children()) child->GetGameObject().MarkDeadRecursive();
}

void GameObject::DestroyDeferred() {
    if (!IsAlive()) return;
    MarkDeadRecursive();
    Runtime::Current().QueueDestroy(*this, 0);
}

void GameObject::DestroyNow() {
    // A callback that destroys an object of a tree already going returns here; the outer call
    // frees it.
    if (destroying_) return;
    if (IsAlive()) MarkDeadRecursive();
    // Callbacks first, for the whole tree, while every object still exists.
    std::vector<GameObject*> tree;
    // Children are pushed in reverse to keep their order: P with children A and B gives P, A, B,
    // and the freeing loop below goes B, A, P.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        auto& kids = g->transform_->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
    }
    for (GameObject* g : tree) g->destroying_ = true;
    // A callback that destroys an ancestor outside this tree frees this tree with it (the
    // ancestor's pass delivers the callbacks still due): stop here when that happened.
    auto self = Control();
    for (GameObject* g : tree) {
        // By index: a callback may add components to an object that is going.
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
            if (b && !b->DeliverEndCallbacks(*self)) return;
        }
    }
    // The surviving parent must drop its pointer before this transform is freed.
    if (auto* p = transform_->Parent()) std::erase(p->children_, transform_);
    transform_->parent_ = nullptr;
    // Free children before parents so no transform points at a freed parent.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        g->transform_->children_.clear();
        Scene* s = g->scene_;
        if (s) {
            // The last object released is this one, so no member may be used after the loop.
            auto owned = s->Release(*g);
            owned.reset();
        }
    }
}

}  // namespace engine
