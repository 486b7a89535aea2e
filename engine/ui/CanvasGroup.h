// Fades and locks a subtree of screen controls: the alpha multiplies every graphic below it,
// `interactable` false makes every control below ignore presses, `blocksRaycasts` false lets
// pointers through to whatever lies beneath. Groups nest unless `ignoreParentGroups`.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
