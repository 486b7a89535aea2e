// The "ad is loading" panel shown before a delayed interstitial; the first one created stays.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"

class AdLoadingPrompt : public engine::Behaviour {
public:
    static AdLoadingPrompt* Instance() { return s_instance.Get().Get(); }

    engine::Ref<engine::GameObject> Panel;

    void Awake() override;
    // For UI bindings; the facade switches Panel directly.
    void ShowPanel(bool status);

private:
    static engine::RunStatic<engine::Ref<AdLoadingPrompt>> s_instance;
};
