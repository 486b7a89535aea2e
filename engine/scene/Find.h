// Finding objects among the loaded scenes (and the scene of objects that survive loads).
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace detail {
template <class F>
void ForEachLoadedObject(F&& f) {
    auto& sm = Runtime::Current().Scenes();
    for (int i = 0; i < sm.SceneCount(); ++i)
        for (GameObject* go : sm.GetSceneAt(i).Objects())
            if (!f(*go)) return;
    for (GameObject* go : sm.PersistentScene().Objects())
        if (!f(*go)) return;
}
}  // namespace detail

// The first live component of type T on an object active in the hierarchy (or any, with includeInactive).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    detail::ForEachLoadedObject([&](GameObject& go) {
        if (!includeInactive && !go.ActiveInHierarchy()) return true;
        found = go.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    detail::ForEachLoadedObject([&](GameObject& go) {
        if (includeInactive || go.ActiveInHierarchy())
            for (T* c : go.GetComponents<T>()) out.push_back(c);
        return true;
    });
    return out;
}

// An active object by name, or null.
inline GameObject* FindGameObject(const std::string& name) {
    GameObject* found = nullptr;
    detail::ForEachLoadedObject([&](GameObject& go) {
        if (go.ActiveInHierarchy() && go.Name() == name) found = &go;
        return found == nullptr;
    });
    return found;
}

}  // namespace engine
