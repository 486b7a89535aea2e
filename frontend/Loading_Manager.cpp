#include "frontend/Loading_Manager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

engine::RunStatic<engine::Ref<Loading_Manager>> Loading_Manager::s_instance;

void Loading_Manager::Awake() { s_instance = engine::Ref<Loading_Manager>(this); }

void Loading_Manager::OnDisable() {
    if (op_ && !op_->isDone) op_->allowSceneActivation = true;
}

void Loading_Manager::Load_Scene(const std::string& name) {
    if (load_.IsRunning()) {
        engine::Debug::LogWarning("Load_Scene(" + name + ") ignored: a scene is already loading");
        return;
    }
    load_ = StartSequence(LoadRoutine(name).Named("Loading_Manager.Load_Scene"));
}

engine::Sequence Loading_Manager::LoadRoutine(std::string name) {
    engine::Time::SetTimeScale(1.0f);
    auto* shownPanel = Loading_Panel.Get();
    if (shownPanel) shownPanel->SetActive(true);
    // QA reads the scene changes of a run from the trace: which went through this panel.
    engine::Runtime::Current().GetTrace().Write("scene_change", {{"scene", name}, {"panel", shownPanel != nullptr}, {"timeScale", engine::Time::timeScale()}});
    op_ = engine::Runtime::Current().Scenes().LoadSceneAsync(name);
    auto op = op_;
    op->allowSceneActivation = false;
    while (!op->isDone) {
        if (op->progress >= kReadyProgress) op->allowSceneActivation = true;
        co_await engine::NextFrame();
    }
    // Reached only when the load was refused: a loaded scene replaces this one and ends the
    // sequence with it.
    if (!op->error.empty()) engine::Debug::LogError("Load_Scene(" + name + ") failed: " + op->error);
    if (auto* panel = Loading_Panel.Get()) panel->SetActive(false);
}
