// Base of components that are found in the loaded scenes or created on first use, and that are
// not created again once one of them has been destroyed (the app is quitting).
#pragma once

#include <mutex>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunStatic.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"

template <class T>
class Singleton : public engine::Behaviour {
public:
    // T's registered type name: the log lines and the created object's name ("~" + name) use it.
    static std::string TypeName() {
        if (auto* info = engine::ComponentRegistry::Global().Find(typeid(T))) return info->name;
        return typeid(T).name();
    }

    static T* Instance() {
        if (s_quitting.Get()) {
            engine::Debug::LogWarning("[Singleton] Instance '" + TypeName() +
                                      "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> lock(s_lock);
        if (!s_instance.Get().Get()) {
            auto all = engine::FindObjectsOfType<T>();
            if (!all.empty()) s_instance = engine::Ref<T>(all.front());
            if (all.size() > 1) {
                engine::Debug::LogError(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the scene might fix it.");
            } else if (all.empty()) {
                // Built by appending: "~" + name trips a false -Wrestrict in GCC 12's optimiser.
                std::string name(1, '~');
                name += TypeName();
                auto& go = engine::GameObject::Create(name);
                T& made = go.AddComponent<T>();
                s_instance = engine::Ref<T>(&made);
                engine::DontDestroyOnLoad(go);
                engine::Debug::Log("[Singleton] An instance of " + TypeName() + " is needed in the scene, so '" + go.Name() +
                                   " (GameObject)' was created with DontDestroyOnLoad.");
            } else {
                engine::Debug::Log("[Singleton] Using instance already created: " + all.front()->GetGameObject().Name());
            }
        }
        return s_instance.Get().Get();
    }
    static bool applicationIsQuitting() { return s_quitting.Get(); }

    // A derived OnDestroy must call this one.
    void OnDestroy() override { s_quitting = true; }

private:
    // Recursive: a T whose creation asks for its own instance must not deadlock.
    static inline std::recursive_mutex s_lock;
    static inline engine::RunStatic<engine::Ref<T>> s_instance;
    static inline engine::RunStatic<bool> s_quitting{false};
};
