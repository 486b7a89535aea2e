// The house's owner: walks its authored waypoints in a loop, looks ahead in a view cone with a
// line-of-sight ray to the player, and fills a detection meter while it sees the player (faster
// when the player runs or carries loot, slower in the dark). A full meter fires OnSpotted once;
// losing sight drains it. A dead owner (NpcHealth on the same object) stops.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Event.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Transform;
}  // namespace engine

class HouseOwner : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> waypoints;
    float walkSpeed = 1.2f;      // m/s
    float turnSpeed = 240.0f;    // degrees/s
    float waitAtWaypoint = 1.5f; // s
    float viewAngle = 100.0f;    // whole cone, degrees
    float viewRange = 8.0f;      // m
    float eyeHeight = 1.6f;      // m above the owner's feet
    // Meter units (full = 1) per second while the player is seen / not seen.
    float fillPerSecond = 0.6f;
    float drainPerSecond = 0.3f;
    // Factors on the fill rate.
    float runFactor = 2.0f;
    float carryFactor = 1.5f;
    float darkFactor = 0.4f;
    // Player speed (m/s) at and above which it counts as running.
    float runSpeed = 3.0f;
    // The scene's summed light intensity below which the house counts as dark.
    float darkBelow = 0.35f;
    // The HUD meter (a filled image) and the object that holds it, shown while the meter is up.
    engine::Ref<engine::Image> detectionMeter;
    engine::Ref<engine::GameObject> meterRoot;
    // Unset: the scene's current player (GameManager.player).
    engine::Ref<engine::Transform> target;
    engine::Event OnSpotted;

    float detection = 0;
    bool spotted = false;

    void Start() override;
    void Update() override;

    // Whether the target stands in the cone, within range and with nothing solid in between.
    bool CanSee(const engine::Transform& player) const;
    // The rate the meter fills at now for a seen player.
    float FillRate(bool running, bool carrying, bool dark) const;
    static bool HouseIsDark(float threshold);

private:
    engine::Transform* Target() const;
    void Patrol(float dt);
    void ShowMeter();
    std::size_t next_ = 0;
    float waited_ = 0;
    engine::Vector3 lastTargetPos_{0, 0, 0};
    bool haveLast_ = false;
    engine::Ref<engine::Animator> anim_;
};
