// Starts the banner tutorial once, `Delay` s after a scene other than the first one loads.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

class VexAutoBannerToturial : public engine::Behaviour {
public:
    float Delay = 5;
    void Awake() override;
    void OnDestroy() override;
    void ActionInvoke();

private:
    void OnSceneLoaded();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
