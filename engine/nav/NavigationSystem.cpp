/*
 * Measures the enabled marker elements against the player in LateUpdate and stores the readings on
 * the elements themselves. Elements enter and leave a shared list as they are enabled and
 * disabled, and LateUpdate walks that list. Without a player transform the old readings stay;
 * without a camera the player's own facing is used.
 */
#include "engine/nav/NavigationSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

RunStatic<Ref<NavigationSystem>> NavigationSystem::s_instance;
RunStatic<std::vector<Ref<NavigationElement>>> NavigationElement::s_enabled;

void NavigationElement::OnEnable() { Enabled().emplace_back(this); }

void NavigationElement::OnDisable() {
    // Entries whose reference has gone null are swept out too.
    std::erase_if(Enabled(), [this](const Ref<NavigationElement>& e) { return !e || e.Get() == this; });
}

void NavigationSystem::Awake() { s_instance = Ref<NavigationSystem>(this); }

void NavigationSystem::OnDestroy() {
    // Only the registered instance clears the slot, so destroying an older one leaves its
    // successor in place.
    if (s_instance.Get().Get() == this) s_instance = Ref<NavigationSystem>();
}

void NavigationSystem::LateUpdate() {
    Transform* player = playerTransform.Get();
    Camera* cam = playerCamera.Get();
    if (!player) return;
    Transform& view = cam ? cam->GetTransform() : *player;
    Vector3 forward = view.Forward();
    forward.y = 0;
    for (auto& ref : NavigationElement::Enabled()) {
        NavigationElement* e = ref.Get();
        if (!e) continue;
        Vector3 to = e->GetTransform().Position() - player->Position();
        e->distance = glm::length(to);
        Vector3 flat{to.x, 0, to.z};
        // Uses the unflattened view direction, so pitch counts here but not in the bearing.
        e->inFront = glm::dot(to, view.Forward()) > 0;
        // A target straight above or below, or a vertical view, has no horizontal direction to
        // normalize.
        if (glm::length(flat) < 1e-6f || glm::length(forward) < 1e-6f) {
            e->bearing = 0;
            continue;
        }
        flat = glm::normalize(flat);
        Vector3 f = glm::normalize(forward);
        // Left-handed, Y up: positive when the target is to the right of the view.
        float cross = f.z * flat.x - f.x * flat.z;
        // Facing (0,0,1) with the target towards (1,0,0), cross is 1 and the dot product 0, giving
        // 90 degrees.
        e->bearing = std::atan2(cross, glm::dot(f, flat)) * 57.29578f;
    }
}

void RegisterNavigationTypes() {
    auto& reg = ComponentRegistry::Global();
    reg.Register<NavigationSystem>("HUDNavigationSystem")
        .Field("playerCamera", &NavigationSystem::playerCamera)
        .Field("playerTransform", &NavigationSystem::playerTransform);
    reg.Register<NavigationElement>("HUDNavigationElement");
}

}  // namespace engine
