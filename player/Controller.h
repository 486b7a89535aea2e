// The first-person body of the burglar: walks, runs, jumps and looks around from the touch
// controls, falls under gravity, and holds one of its tools in front of the camera.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"

namespace engine {
class Animator;
class Camera;
class CharacterController;
}  // namespace engine

class RandomPlayer;
class Weapon;

class Controller : public engine::Behaviour {
public:
    static constexpr float kGroundedGrace = 0.5f;
    static constexpr float kGravity = 15.0f;
    static constexpr float kMaxFallSpeed = 10.0f;
    static constexpr int kMaxAmmo = 999;
    static constexpr int kUseKey = 105;  // I

    // The controller created last; null once that one is destroyed (a scene unload, say).
    static Controller* Instance() { return s_instance.Get().Get(); }

    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<engine::Transform> CameraPosition;
    engine::Ref<engine::Transform> WeaponPosition;
    std::vector<engine::Ref<engine::GameObject>> startingWeapons;
    float MouseSensitivity = 100;
    float PlayerSpeed = 5;
    float RunningSpeed = 7;
    float JumpSpeed = 5;
    engine::Ref<RandomPlayer> FootstepPlayer;
    std::shared_ptr<engine::AudioClip> JumpingAudioCLip;
    std::shared_ptr<engine::AudioClip> LandingAudioClip;

    float m_VerticalSpeed = 0;
    int m_CurrentWeapon = -1;
    float m_VerticalAngle = 0;
    float m_HorizontalAngle = 0;
    float Speed = 0;
    bool LockControl = false;
    bool CanPause = true;
    bool m_Grounded = false;
    float m_GroundedTimer = 0;
    float m_SpeedAtJump = 0;
    std::vector<engine::Ref<Weapon>> m_Weapons;
    std::map<int, int> m_AmmoInventory;
    engine::Ref<Weapon> currentWeapon;
    engine::Ref<engine::Animator> WeaponAnim;
    float actualSpeed = 0;
    bool running = false;
    bool AutoPlay = false;

    bool Grounded() const { return m_Grounded; }

    void Awake() override;
    void Update() override;

    void PickupWeapon(engine::GameObject* prefab);
    void ChangeWeapon(int number);
    int GetAmmo(int ammoType) const;
    void ChangeAmmo(int ammoType, int amount);
    void PlayFootstep();
    // Puts the yaw on the body and the pitch on the camera pivot.
    void ApplyViewAngles();
    // `degrees` brought into [0, 360] however far it lies outside; `fallback` when not finite.
    static float WrapYaw(float degrees, float fallback);

private:
    void UseTool();
    engine::Ref<engine::CharacterController> body_;
    static inline engine::RunStatic<engine::Ref<Controller>> s_instance;
};
