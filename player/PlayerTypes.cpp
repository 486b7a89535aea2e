/*
 * Ties the player components to the engine's component registry by name, pairing strings with
 * pointers to fields and methods. The compiler checks the pointers but not the strings, so
 * renaming a member leaves its registered name as it was and a mistyped string still builds. Each
 * chain belongs to the type named in its Register call.
 */
#include "player/PlayerTypes.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "player/AmmoBox.h"
#include "player/Controller.h"
#include "player/PlayerController.h"
#include "player/RandomPlayer.h"
#include "player/Rotate_OnTouch.h"
#include "player/Weapon.h"
#include "player/WeaponAnimationEventHandler.h"

void RegisterPlayerTypes() {
    auto& reg = engine::ComponentRegistry::Global();
    // The weapon list, ammunition and current weapon have no entry: Awake and later calls build
    // them from startingWeapons. The capitals in JumpingAudioCLip are the same in the string and
    // the member. Of the operations, PickupWeapon takes an object, ChangeWeapon a slot number and
    // PlayFootstep nothing.
    reg.Register<Controller>("Controller")
        .Field("MainCamera", &Controller::MainCamera)
        .Field("CameraPosition", &Controller::CameraPosition)
        .Field("WeaponPosition", &Controller::WeaponPosition)
        .Field("startingWeapons", &Controller::startingWeapons)
        .Field("MouseSensitivity", &Controller::MouseSensitivity)
        .Field("PlayerSpeed", &Controller::PlayerSpeed)
        .Field("RunningSpeed", &Controller::RunningSpeed)
        .Field("JumpSpeed", &Controller::JumpSpeed)
        .Field("FootstepPlayer", &Controller::FootstepPlayer)
        .Field("JumpingAudioCLip", &Controller::JumpingAudioCLip)
        .Field("LandingAudioClip", &Controller::LandingAudioClip)
        .Field("LockControl", &Controller::LockControl)
        .Field("CanPause", &Controller::CanPause)
        .Operation("PickupWeapon", &Controller::PickupWeapon)
        .Operation("ChangeWeapon", &Controller::ChangeWeapon)
        .Operation("PlayFootstep", &Controller::PlayFootstep);
    // m_Owner has no entry, as PickupWeapon sets it on each copy it adds.
    reg.Register<Weapon>("Weapon")
        .Field("Gun", &Weapon::Gun)
        .Field("ammoType", &Weapon::ammoType)
        .Field("clipSize", &Weapon::clipSize)
        .Field("fireRate", &Weapon::fireRate)
        .Field("reloadTime", &Weapon::reloadTime)
        .Field("DisabledOnEmpty", &Weapon::DisabledOnEmpty)
        .Field("FireAnimationClip", &Weapon::FireAnimationClip)
        .Field("ReloadAnimationClip", &Weapon::ReloadAnimationClip)
        .Field("ReloadAudioClip", &Weapon::ReloadAudioClip)
        .Field("WeaponParticles", &Weapon::WeaponParticles);
    // PlayClip has no entry; Controller calls it directly with its own clips and pitch range.
    reg.Register<RandomPlayer>("RandomPlayer")
        .Field("Clips", &RandomPlayer::Clips)
        .Field("PitchMin", &RandomPlayer::PitchMin)
        .Field("PitchMax", &RandomPlayer::PitchMax)
        .Operation("PlayRandom", &RandomPlayer::PlayRandom);
    // There is no operation here, because the box acts through OnTriggerEnter.
    reg.Register<AmmoBox>("AmmoBox").Field("ammoType", &AmmoBox::ammoType).Field("amount", &AmmoBox::amount);
    reg.Register<WeaponAnimationEventHandler>("WeaponAnimationEventHandler").Operation("PlayFootstep", &WeaponAnimationEventHandler::PlayFootstep);
    // body_ has no entry, as Start looks it up on the same object.
    reg.Register<PlayerController>("PlayerController")
        .Field("moveSpeed", &PlayerController::moveSpeed)
        .Field("rotationSpeed", &PlayerController::rotationSpeed)
        .Field("raycastDistance", &PlayerController::raycastDistance)
        .Field("airControlMultiplier", &PlayerController::airControlMultiplier)
        .Field("gravity", &PlayerController::gravity);
    // canRotate is only a starting value: the first press or release overwrites it.
    reg.Register<Rotate_OnTouch>("Rotate_OnTouch")
        .Field("rotSpeed", &Rotate_OnTouch::rotSpeed)
        .Field("Auto_rotSpeed", &Rotate_OnTouch::Auto_rotSpeed)
        .Field("Auto_Rotate", &Rotate_OnTouch::Auto_Rotate)
        .Field("canRotate", &Rotate_OnTouch::canRotate);
}
