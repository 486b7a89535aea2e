/*
 * Moves a first-person body frame by frame: Update settles the grounded state, then handles jump,
 * walk, look and weapon keys, then gravity, and ends with UseTool. LockControl skips only the
 * middle part, so a locked body still falls and its tool still responds. Weapons are copies kept
 * in m_Weapons; Awake fills that list before ChangeWeapon shows one of them. Ammunition is kept by
 * type in a map of its own, so weapons of one type share it.
 */
#include "player/Controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"
#include "player/RandomPlayer.h"
#include "player/Weapon.h"

using engine::Input;
using engine::Vector3;

float Controller::WrapYaw(float degrees, float fallback) {
    // A look movement too large to be a number keeps the view where it was.
    if (!std::isfinite(degrees)) return fallback;
    // [0, 360] stays as it is, so 0 and 360 both read back unchanged.
    if (degrees >= 0.0f && degrees <= 360.0f) return degrees;
    // fmod keeps the sign of its input, so a negative remainder needs one more turn: -30 gives
    // 330, and 725 gives 5.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped;
}

void Controller::Awake() {
    s_instance = engine::Ref<Controller>(this);
    if (auto* cam = MainCamera.Get(); cam && CameraPosition) {
        cam->GetTransform().SetParent(CameraPosition.Get(), false);
        cam->GetTransform().SetLocalPosition({0, 0, 0});
        cam->GetTransform().SetLocalRotation(engine::math::Identity());
    }
    m_Grounded = true;
    body_ = engine::Ref<engine::CharacterController>(GetComponent<engine::CharacterController>());
    for (auto& w : startingWeapons) PickupWeapon(w.Get());
    // Nothing has been shown yet, so there is nothing to put away; the -1 passed next wraps to the
    // last weapon picked up.
    m_CurrentWeapon = -1;
    ChangeWeapon(-1);
}

void Controller::PickupWeapon(engine::GameObject* prefab) {
    if (!prefab) return;
    for (auto& held : m_Weapons) {
        // Picking up a weapon already held adds one clip of its ammunition instead of a second
        // copy.
        if (held && held->Name() == prefab->Name()) {
            if (auto* w = prefab->GetComponent<Weapon>()) ChangeAmmo(held->ammoType, w->clipSize);
            return;
        }
    }
    if (!WeaponPosition) {
        engine::Debug::LogError("Controller: no WeaponPosition to hold '" + prefab->Name() + "'");
        return;
    }
    engine::GameObject& copy = engine::Instantiate(*prefab, WeaponPosition.Get(), false);
    // The copy must carry the prefab's name, because the duplicate check above compares names.
    copy.SetName(prefab->Name());
    copy.GetTransform().SetLocalPosition({0, 0, 0});
    copy.GetTransform().SetLocalRotation(engine::math::Identity());
    copy.SetActive(false);
    Weapon* weapon = copy.GetComponent<Weapon>();
    if (!weapon) {
        engine::Debug::LogError("Controller: '" + prefab->Name() + "' has no Weapon");
        engine::Object::Destroy(&copy);
        return;
    }
    weapon->m_Owner = engine::Ref<Controller>(this);
    m_Weapons.emplace_back(weapon);
}

// Puts the old weapon away first, then wraps the number: below 0 means the last slot and past the
// end the first, so with three weapons -1 gives 2 and 3 gives 0. An empty list clears the current
// weapon and its animator.
void Controller::ChangeWeapon(int number) {
    if (m_CurrentWeapon >= 0 && m_CurrentWeapon < static_cast<int>(m_Weapons.size())) {
        if (auto* held = m_Weapons[static_cast<std::size_t>(m_CurrentWeapon)].Get()) {
            held->PutAway();
            held->GetGameObject().SetActive(false);
        }
    }
    const int count = static_cast<int>(m_Weapons.size());
    if (count == 0) {
        m_CurrentWeapon = -1;
        currentWeapon.Reset();
        WeaponAnim.Reset();
        return;
    }
    m_CurrentWeapon = number;
    if (m_CurrentWeapon < 0) m_CurrentWeapon = count - 1;
    if (m_CurrentWeapon >= count) m_CurrentWeapon = 0;
    Weapon* w = m_Weapons[static_cast<std::size_t>(m_CurrentWeapon)].Get();
    currentWeapon = engine::Ref<Weapon>(w);
    if (!w) return;
    w->GetGameObject().SetActive(true);
    w->Selected();
    WeaponAnim = engine::Ref<engine::Animator>(w->Animator());
}

int Controller::GetAmmo(int ammoType) const {
    auto it = m_AmmoInventory.find(ammoType);
    return it == m_AmmoInventory.end() ? 0 : it->second;
}

void Controller::ChangeAmmo(int ammoType, int amount) {
    auto [it, _] = m_AmmoInventory.try_emplace(ammoType, 0);
    const int previous = it->second;
    // The wider type keeps the sum from overflowing before the clamp: 990 plus 20 ends at 999, and
    // 5 minus 8 at 0.
    const long long next = static_cast<long long>(previous) + amount;
    it->second = static_cast<int>(std::clamp<long long>(next, 0, kMaxAmmo));
    Weapon* held = currentWeapon.Get();
    // Only a gain from exactly 0 selects the held weapon again; topping up a remaining supply
    // leaves it alone.
    if (amount > 0 && previous == 0 && held && held->ammoType == ammoType) held->Selected();
}

void Controller::PlayFootstep() {
    if (auto* p = FootstepPlayer.Get()) p->PlayRandom();
}

void Controller::ApplyViewAngles() {
    Vector3 body = GetTransform().LocalEulerAngles();
    body.y = m_HorizontalAngle;
    GetTransform().SetLocalEulerAngles(body);
    if (auto* pivot = CameraPosition.Get()) {
        Vector3 e = pivot->LocalEulerAngles();
        e.x = m_VerticalAngle;
        pivot->SetLocalEulerAngles(e);
    }
}

void Controller::Update() {
    const float dt = engine::Time::deltaTime();
    engine::CharacterController* body = body_.Get();
    const bool wasGrounded = m_Grounded;
    bool loosedGrounding = false;

    if (body && body->isGrounded()) {
        m_GroundedTimer = 0;
        m_Grounded = true;
    } else if (m_Grounded) {
        // Contact may be missing for up to kGroundedGrace seconds before the body counts as
        // airborne, so a jump still works just after it is lost.
        m_GroundedTimer += dt;
        if (m_GroundedTimer >= kGroundedGrace) {
            m_Grounded = false;
            loosedGrounding = true;
        }
    }

    Speed = 0;
    if (!LockControl) {
        if (m_Grounded && Input::GetButtonDown("Jump")) {
            m_Grounded = false;
            m_VerticalSpeed = JumpSpeed;
            if (auto* p = FootstepPlayer.Get()) p->PlayClip(JumpingAudioCLip, 0.8f, 1.1f);
            loosedGrounding = true;
        }
        Weapon* held = currentWeapon.Get();
        if ((!held || held->m_CurrentState == Weapon::WeaponState::Idle) && Input::GetButtonDown("Run")) running = !running;

        const float target = running ? RunningSpeed : PlayerSpeed;
        // Closes a share of the gap each frame: at dt 0.02 the share is 0.4, taking 5 to 5.8 on
        // the way to 7. The clamp keeps long frames from overshooting.
        actualSpeed += (target - actualSpeed) * engine::math::Clamp01(dt * 20.0f);
        // The speed is frozen as the ground is left, so toggling the run in the air has no effect
        // on movement until landing.
        if (loosedGrounding) m_SpeedAtJump = actualSpeed;

        Vector3 input{Input::GetAxis("Horizontal"), 0, Input::GetAxisRaw("Vertical")};
        const float sq = glm::dot(input, input);
        // Full diagonal input (1, 0, 1) is scaled back to length 1, so diagonals are no faster;
        // shorter input keeps its strength.
        if (sq > 1.0f) {
            const float len = std::sqrt(sq);
            input = len > 0.00001f ? input / len : Vector3{0, 0, 0};
        }
        const float s = m_Grounded ? actualSpeed : m_SpeedAtJump;
        Vector3 move = GetTransform().TransformDirection(input * s * dt);
        if (body) body->Move(move);

        // The look comes after the move, so this frame's step still followed the previous yaw.
        m_HorizontalAngle = WrapYaw(m_HorizontalAngle + Input::GetAxis("Mouse X") * MouseSensitivity, m_HorizontalAngle);
        m_VerticalAngle = engine::math::Clamp(m_VerticalAngle - Input::GetAxis("Mouse Y") * MouseSensitivity, -89.0f, 89.0f);
        ApplyViewAngles();

        // Relative to walking speed and taken from the requested move, not the distance covered:
        // full running at the default speeds settles at 7 / 5 = 1.4.
        if (PlayerSpeed > 0 && dt > 0) Speed = glm::length(move) / (PlayerSpeed * dt);

        if (Input::GetButton("Reload"))
            if (auto* w = currentWeapon.Get()) w->Reload();

        for (int key = 48; key <= 57; ++key) {
            if (!Input::GetKeyDown(key)) continue;
            const int number = key == 48 ? 10 : key - 49;
            // The size check keeps a key without a weapon from reaching the wrap-around in
            // ChangeWeapon.
            if (number < static_cast<int>(m_Weapons.size())) ChangeWeapon(number);
        }
    }

    m_VerticalSpeed = std::max(m_VerticalSpeed - kGravity * dt, -kMaxFallSpeed);
    if (body) {
        auto flags = body->Move({0, m_VerticalSpeed * dt, 0});
        // Landing clears the fall speed, but the next frame's gravity makes it slightly negative
        // again (-0.3 at dt 0.02), so a standing body keeps being pushed onto the ground.
        if (engine::HasFlag(flags, engine::CollisionFlags::Below)) m_VerticalSpeed = 0;
    }

    // wasGrounded was read before the ground test, so the sound plays in the frame contact returns
    // and not after a gap shorter than the grace time.
    if (!wasGrounded && m_Grounded)
        if (auto* p = FootstepPlayer.Get()) p->PlayClip(LandingAudioClip, 0.8f, 1.1f);

    UseTool();
}

void Controller::UseTool() {
    engine::Animator* anim = WeaponAnim.Get();
    Weapon* held = currentWeapon.Get();
    if (!anim || !held) return;
    anim->SetBool("Play", Input::GetKey(kUseKey));
    engine::ParticleSystem* particles = held->WeaponParticles.Get();
    // For a gun each key press flips AutoPlay, which keeps the particles running between presses;
    // other tools run them while the key is held and stop them on release.
    if (held->Gun) {
        if (Input::GetKeyDown(kUseKey)) AutoPlay = !AutoPlay;
        if (particles) {
            if (AutoPlay)
                particles->Play();
            else
                particles->Stop(true);
        }
    } else {
        if (Input::GetKey(kUseKey) && particles) particles->Play();
        if (Input::GetKeyUp(kUseKey)) {
            engine::Debug::Log("TurnOff");
            if (particles) particles->Stop(true);
        }
    }
}
