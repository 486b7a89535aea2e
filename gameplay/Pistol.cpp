/*
 * Polls the fire key in Update and turns a press into a shot: feedback first, then one ray along
 * the camera's view. Shoot hands the hit to one of two spawners, which both orient their prefab
 * copy with FacingAlong and give it a limited life. References are looked up again at every shot,
 * so a missing part skips only its own step, except the camera, which ends the shot.
 */
#include "gameplay/Pistol.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "gameplay/NpcHealth.h"
#include "player/Controller.h"

namespace {

// The rotation whose forward (+Z) is `forward`.
engine::Quaternion FacingAlong(engine::Vector3 forward) {
    // A near-zero vector has no direction, and normalizing it would divide by zero.
    if (glm::length(forward) < 1e-6f) return engine::math::Identity();
    forward = glm::normalize(forward);
    // The helper axis must not be parallel to forward, or the cross product vanishes. For a floor
    // normal (0, 1, 0) the Z axis is used, giving right (-1, 0, 0) and trueUp (0, 0, 1).
    const engine::Vector3 up = std::abs(forward.y) < 0.999f ? engine::Vector3{0, 1, 0} : engine::Vector3{0, 0, 1};
    const engine::Vector3 right = glm::normalize(glm::cross(up, forward));
    const engine::Vector3 trueUp = glm::cross(forward, right);
    return glm::quat_cast(glm::mat3(right, trueUp, forward));
}

}  // namespace

void Pistol::Start() {
    if (auto* c = Controller::Instance(); c && c->MainCamera) Cam = c->MainCamera;
    if (!source) source = engine::Ref<engine::AudioSource>(GetGameObject().GetComponent<engine::AudioSource>());
}

void Pistol::Update() {
    if (engine::Input::GetKeyDown(kFireKey)) Shoot();
}

void Pistol::Shoot() {
    if (auto* m = muzzle.Get()) m->Play(true);
    if (auto* s = source.Get(); s && ShootClip) s->PlayOneShot(ShootClip);
    if (auto* recoil = PistolMesh.Get()) engine::TweenAnimation::RestartById(recoil->GetGameObject(), "fire");
    auto* cam = Cam.Get();
    if (!cam) return;
    engine::Transform& view = cam->GetTransform();
    engine::Tweens::ShakeRotation(view, 0.1f, {1, 1, 1}, 1, 1, true);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(engine::Ray(view.Position(), view.Forward()), hit, kRange)) return;
    auto* collider = hit.collider.Get();
    // The search goes up the parents, so a hit on a limb's collider still finds the health
    // component of the whole character.
    NpcHealth* health = collider ? collider->GetGameObject().GetComponentInParent<NpcHealth>() : nullptr;
    if (health) {
        health->Dead();
        InstantiateBloodEffect(hit);
    } else {
        InstantiateBulletEffect(hit);
    }
}

void Pistol::InstantiateBloodEffect(const engine::RaycastHit& hit) {
    auto* prefab = BloodEffect.Get();
    if (!prefab) return;
    // Sprays out of the surface along its normal.
    engine::GameObject& fx = engine::Instantiate(*prefab, hit.point, FacingAlong(hit.normal));
    fx.SetActive(true);
    engine::Object::Destroy(&fx, kEffectSeconds);
}

void Pistol::InstantiateBulletEffect(const engine::RaycastHit& hit) {
    auto* prefab = BulletDecal.Get();
    if (!prefab) return;
    engine::GameObject& mark = engine::Instantiate(*prefab, hit.point, FacingAlong(hit.normal));
    engine::Transform& t = mark.GetTransform();
    // Forward is the surface normal here, so the mark is lifted 0.05 units off the surface and
    // does not flicker against it: on a floor at height 0 it sits at 0.05.
    t.SetPosition(t.Position() + t.Forward() * 0.05f);
    mark.SetActive(true);
    engine::Object::Destroy(&mark, kEffectSeconds);
}
