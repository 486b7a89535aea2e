/*
 * Resolves level indices to scene names through one handler that survives scene loads. Whichever
 * runs first, Awake or a lookup through Instance, registers the handler and marks it persistent; a
 * later copy destroys its whole object.
 */
#include "gameplay/SceneDataHandler.h"

#include "engine/core/Debug.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"

engine::RunStatic<engine::Ref<SceneDataHandler>> SceneDataHandler::s_instance;

SceneDataHandler* SceneDataHandler::Instance() {
    if (auto* h = s_instance.Get().Get()) return h;
    if (auto* found = engine::FindObjectOfType<SceneDataHandler>()) {
        s_instance = engine::Ref<SceneDataHandler>(found);
        engine::DontDestroyOnLoad(found->GetGameObject());
        return found;
    }
    return nullptr;
}

void SceneDataHandler::Awake() {
    // Instance may have registered this handler before its Awake ran; without the comparison with
    // `this` it would destroy itself.
    if (auto* existing = s_instance.Get().Get(); existing && existing != this) {
        engine::Object::Destroy(&GetGameObject());
        return;
    }
    s_instance = engine::Ref<SceneDataHandler>(this);
    engine::DontDestroyOnLoad(GetGameObject());
}

std::optional<std::string> SceneDataHandler::SceneNameFor(int index) const {
    if (index < 0 || index >= static_cast<int>(scenesData.size())) {
        engine::Debug::LogWarning("No scene for level index " + std::to_string(index));
        return std::nullopt;
    }
    return scenesData[static_cast<std::size_t>(index)].SceneName;
}
