// Crosshair detection: every third frame a ray from the camera through the screen centre finds
// the interactable in view. The one found is told it is detected (it highlights itself and puts
// its handler on the action button), the one before it is told first that it no longer is, and
// the caption under the crosshair shows the detected object's name.
//
// Beyond the ray itself, each pass keeps the action button sound: a detected object that has been
// destroyed counts as a miss (its handler leaves the button), and an item in the hand whose drop
// handler was taken off the button, or whose button was hidden, gets it back; an item destroyed
// in the hand frees the hand.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"
#include "engine/physics/Ray.h"
#include "gameplay/UIFPS.h"

namespace engine {
class Camera;
class Collider;
class Transform;
}
class IInteract;
class Pickables;

class Player_Detection : public engine::Behaviour {
public:
    // Key code that presses the action button on a keyboard ('e').
    static constexpr int kActionKey = 101;
    // Key code a desktop host gives the left mouse button; a click on the 3D view presses the
    // action button.
    static constexpr int kLeftClickKey = 323;

    // The first live one; later ones leave it in place.
    static Player_Detection* Instance() { return s_instance.Get().Get(); }

    engine::Ref<engine::Camera> _Cam;
    float Distance = 5.0f;
    // Layers the ray can hit; the interactable layer unless the level sets its own mask.
    std::int32_t DetectLayer = 1 << 30;
    UIFPS UiRef;
    // True while the player carries an item.
    bool Interacting = false;
    engine::Ref<IInteract> CurrentDetectedItem;
    std::int32_t frameDrop = 0;
    // The item in the hand (set on pick-up, cleared on drop or placement).
    engine::Ref<Pickables> Carried;

    void Awake() override;
    void Update() override;

    // Sets the caption only when the text differs from the current one.
    void SetInfoCrossHairTxt(const std::string& str);
    // Clears the caption to " ", hides the crosshair and the action button; detection keeps running.
    void Detection_Status_Off();
    // One detection pass (what the frame pacing runs every third frame).
    void RayCastPass();
    // The collider the centre ray detects: the first hit on the detect layers, unless a solid
    // surface on another layer comes first (then none).
    engine::Collider* FirstInView(engine::Camera& cam) const;
    // The ray from the camera through the screen centre (pixel width / 2, height / 2).
    static engine::Ray CentreRay(const engine::Camera& cam);
    // The camera the ray starts from: `_Cam` when the level sets one, else the camera in use.
    engine::Camera* ViewCamera();
    // Where carried items ride: UiRef.ItemHolder, or (when the level sets none) an anchor made in
    // front of the camera at kDefaultHandPosition. Null without a camera.
    engine::Transform* Hand();
    static constexpr engine::Vector3 kDefaultHandPosition{0.25f, -0.25f, 0.6f};
    // How many times the caption text has been written (a write only happens on a change).
    std::int64_t CaptionWrites() const { return captionWrites_; }

private:
    void ForgetDestroyed();
    void GiveCarriedItemTheButton();
    void PressActionButtonFromKeys();

    std::int64_t captionWrites_ = 0;
    bool followCurrentCamera_ = false;
    static constexpr int kCameraRecheckPasses = 20;
    int camChecks_ = 0;
    static engine::RunStatic<engine::Ref<Player_Detection>> s_instance;
};
