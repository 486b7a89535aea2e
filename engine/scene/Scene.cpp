#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
int g_nextHandle = 1;
}

Scene::Scene(std::string name, int buildIndex, bool running)
    : name_(std::move(name)), buildIndex_(buildIndex), running_(running), handle_(g_nextHandle++) {}

Scene::~Scene() { DestroyAll(); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && o->IsAlive() && !o->GetTransform().Parent()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(ObjectCount());
    for (auto& o : objects_)
        if (o && o->IsAlive()) out.push_back(o.get());
    return out;
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> obj) {
    obj->scene_ = this;
    obj->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(obj));
    return *objects_.back();
}

std::unique_ptr<GameObject> Scene::Release(GameObject& obj) {
    std::size_t slot = obj.sceneSlot_;
    if (slot >= objects_.size() || objects_[slot].get() != &obj) return nullptr;
    auto owned = std::move(objects_[slot]);
    ++holes_;
    if (holes_ > 64 && holes_ * 2 > objects_.size()) Compact();
    return owned;
}

void Scene::Compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]) continue;
        objects_[i]->sceneSlot_ = out;
        if (out != i) objects_[out] = std::move(objects_[i]);
        ++out;
    }
    objects_.resize(out);
    holes_ = 0;
}

void Scene::DestroyAll() {
    // Liveness records, not pointers: one root's OnDestroy may free another root. Roots destroyed
    // earlier in the frame are still waiting for their OnDisable and OnDestroy: they get them now.
    // Objects made by those callbacks in this scene go the same way (a few rounds at most).
    for (int round = 0; round < 8; ++round) {
        std::vector<std::shared_ptr<detail::ObjectControl>> roots;
        for (auto& o : objects_)
            if (o && !o->GetTransform().Parent()) roots.push_back(o->Control());
        if (roots.empty()) break;
        for (auto& c : roots)
            if (c->object) Object::DestroyImmediate(c->object);
    }
    // Anything left goes too, without callbacks.
    auto rest = std::move(objects_);
    objects_.clear();
    holes_ = 0;
    for (auto& o : rest)
        if (o) o->ReleaseComponents();
    rest.clear();
}

}  // namespace engine
