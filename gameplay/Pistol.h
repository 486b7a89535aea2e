// The player's hand-held gun: its key (P) fires a shot with muzzle flash, sound, recoil and a short
// camera shake, then a ray from the camera up to 20 units: a character is taken down with a blood
// effect, any other surface keeps a bullet decal.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class ParticleSystem;
class TweenAnimation;
struct RaycastHit;
}  // namespace engine

class Pistol : public engine::Behaviour {
public:
    static constexpr int kFireKey = 112;  // P
    static constexpr float kRange = 20.0f;
    static constexpr float kEffectSeconds = 2.0f;

    engine::Ref<engine::ParticleSystem> muzzle;
    engine::Ref<engine::TweenAnimation> PistolMesh;
    engine::Ref<engine::Camera> Cam;
    std::shared_ptr<engine::AudioClip> ShootClip;
    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::GameObject> BloodEffect;
    engine::Ref<engine::GameObject> BulletDecal;

    // The camera is the first-person controller's; without a controller the authored one stays
    // (and a gun with no camera only flashes and sounds).
    void Start() override;
    void Update() override;
    void Shoot();
    void InstantiateBloodEffect(const engine::RaycastHit& hit);
    void InstantiateBulletEffect(const engine::RaycastHit& hit);
};
