/*
 * Describes four character components to the global registry, pairing a text name with the address
 * of each listed member. No listed method runs here, since only its address is passed on. The
 * strings are independent of the C++ identifiers: renaming a member leaves its old string in
 * place, and the compiler does not notice a misspelt one.
 */
#include "gameplay/CharacterTypes.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "gameplay/HouseOwner.h"
#include "gameplay/NpcHealth.h"
#include "gameplay/Pistol.h"
#include "gameplay/RagDollController.h"

void RegisterCharacterTypes() {
    // The reference matters: plain auto would ask for a copy of the registry, and the entries
    // would not reach the shared one.
    auto& reg = engine::ComponentRegistry::Global();
    // IsDead is data and Dead is a method, so writing the flag does not run Dead().
    reg.Register<NpcHealth>("NpcHealth")
        .Field("anim", &NpcHealth::anim)
        .Field("OnDead", &NpcHealth::OnDead)
        .Field("IsDead", &NpcHealth::IsDead)
        .Operation("Dead", &NpcHealth::Dead);
    reg.Register<Pistol>("Pistol")
        .Field("muzzle", &Pistol::muzzle)
        .Field("PistolMesh", &Pistol::PistolMesh)
        .Field("Cam", &Pistol::Cam)
        .Field("ShootClip", &Pistol::ShootClip)
        .Field("source", &Pistol::source)
        .Field("BloodEffect", &Pistol::BloodEffect)
        .Field("BulletDecal", &Pistol::BulletDecal)
        .Operation("Shoot", &Pistol::Shoot);
    // A member added to RagDollController stays unknown to the registry until it gets a line in
    // this chain.
    reg.Register<RagDollController>("RagDollController")
        .Field("WaterLayer", &RagDollController::WaterLayer)
        .Field("hitCollider", &RagDollController::hitCollider)
        .Operation("RagDollStatus", &RagDollController::RagDollStatus)
        .Operation("EnableRagdoll", &RagDollController::EnableRagdoll)
        .Operation("DisableRagdoll", &RagDollController::DisableRagdoll)
        .Operation("DestroyRagdoll", &RagDollController::DestroyRagdoll);
    // Only fields are listed, so this entry offers values and references to set but no method to
    // call by name.
    reg.Register<HouseOwner>("HouseOwner")
        .Field("waypoints", &HouseOwner::waypoints)
        .Field("walkSpeed", &HouseOwner::walkSpeed)
        .Field("turnSpeed", &HouseOwner::turnSpeed)
        .Field("waitAtWaypoint", &HouseOwner::waitAtWaypoint)
        .Field("viewAngle", &HouseOwner::viewAngle)
        .Field("viewRange", &HouseOwner::viewRange)
        .Field("eyeHeight", &HouseOwner::eyeHeight)
        .Field("fillPerSecond", &HouseOwner::fillPerSecond)
        .Field("drainPerSecond", &HouseOwner::drainPerSecond)
        .Field("runFactor", &HouseOwner::runFactor)
        .Field("carryFactor", &HouseOwner::carryFactor)
        .Field("darkFactor", &HouseOwner::darkFactor)
        .Field("runSpeed", &HouseOwner::runSpeed)
        .Field("darkBelow", &HouseOwner::darkBelow)
        .Field("detectionMeter", &HouseOwner::detectionMeter)
        .Field("meterRoot", &HouseOwner::meterRoot)
        .Field("target", &HouseOwner::target)
        .Field("OnSpotted", &HouseOwner::OnSpotted);
}
