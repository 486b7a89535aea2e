#include "gameplay/EnvironmentLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

void EnvironmentLoader::Awake() {
    if (auto* root = env.Get()) root->SetActive(true);
    auto& scenes = engine::Runtime::Current().Scenes();
    // One rig however many environments are loaded on top of each other.
    if (scenes.GetSceneByName(kControllerScene)) return;
    // Queued rather than loaded inside this callback: the environment finishes its own creation
    // first, and the rig joins in this frame's scene activations.
    scenes.LoadScene(kControllerScene, engine::LoadSceneMode::Additive);
}

void EnvironmentLoader::LoadScene(const std::string& name) { engine::Runtime::Current().Scenes().LoadScene(name); }
