// The tracking-permission hook of the ad layer: one registered instance; on Android it asks for
// nothing.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"

class AppTracking : public engine::Behaviour {
public:
    static AppTracking* Instance() { return s_instance.Get().Get(); }
    void Awake() override;
    void OnDestroy() override;
    void ShowTracking() {}

private:
    static engine::RunStatic<engine::Ref<AppTracking>> s_instance;
};
