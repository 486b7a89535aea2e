// The loading panel of a scene: every scene change after start-up goes through Load_Scene, which
// undoes any pause, shows the panel while the next scene loads and lets it in once it is ready.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"
#include "engine/scene/AsyncOperation.h"

class Loading_Manager : public engine::Behaviour {
public:
    static constexpr float kReadyProgress = 0.9f;
    // The manager of the current scene (the last one created).
    static Loading_Manager* Instance() { return s_instance.Get().Get(); }
    static Loading_Manager* instance() { return Instance(); }

    engine::Ref<engine::GameObject> Loading_Panel;

    void Awake() override;
    // A load held back when its sequence ends early (the object switched off) is let go, so it
    // cannot hold up every later scene load.
    void OnDisable() override;
    // Loads `name` as the only scene. A call while a load is under way is ignored (logged): a
    // second tap on a result button must not strand the first load behind the panel.
    void Load_Scene(const std::string& name);
    bool IsLoading() const { return load_.IsRunning(); }

private:
    engine::Sequence LoadRoutine(std::string name);
    engine::SequenceHandle load_;
    std::shared_ptr<engine::AsyncOperation> op_;
    static engine::RunStatic<engine::Ref<Loading_Manager>> s_instance;
};
