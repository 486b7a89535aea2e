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
        if (o->IsAlive() && !o->GetTransform().Parent()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_)
        if (o->IsAlive()) out.push_back(o.get());
    return out;
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> obj) {
    obj->scene_ = this;
    objects_.push_back(std::move(obj));
    return *objects_.back();
}

std::unique_ptr<GameObject> Scene::Release(GameObject& obj) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &obj; });
    if (it == objects_.end()) return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::DestroyAll() {
    for (GameObject* root : GetRootGameObjects()) Object::DestroyImmediate(root);
    // Anything left (already marked dead, waiting for the end of the frame) goes too.
    auto rest = std::move(objects_);
    objects_.clear();
    for (auto& o : rest) o->ReleaseComponents();
    rest.clear();
}

}  // namespace engine
