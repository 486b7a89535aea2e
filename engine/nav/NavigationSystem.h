// The on-screen navigation markers: elements placed on objects are measured every frame against
// the player's camera and transform (distance, bearing, whether in front), which the HUD draws.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"

#include <vector>

namespace engine {

class Camera;

class NavigationSystem : public Behaviour {
public:
    static NavigationSystem* Instance() { return s_instance.Get().Get(); }

    Ref<Camera> playerCamera;
    Ref<Transform> playerTransform;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    static RunStatic<Ref<NavigationSystem>> s_instance;
};

// A marker target. Its readings are refreshed by the navigation system each frame.
class NavigationElement : public Behaviour {
public:
    float distance = 0;      // from the player transform
    float bearing = 0;       // degrees from the camera's forward, clockwise seen from above
    bool inFront = false;    // within the camera's half-space

    void OnEnable() override;
    void OnDisable() override;
    // The enabled elements of this run, measured each frame.
    static std::vector<Ref<NavigationElement>>& Enabled() { return s_enabled.Get(); }

private:
    static RunStatic<std::vector<Ref<NavigationElement>>> s_enabled;
};

void RegisterNavigationTypes();

}  // namespace engine
