#include "gameplay/Player_Detection.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "gameplay/ActionButtonSlot.h"
#include "gameplay/IInteract.h"
#include "gameplay/Pickables.h"

engine::RunStatic<engine::Ref<Player_Detection>> Player_Detection::s_instance;

void Player_Detection::Awake() {
    if (!s_instance.Get()) s_instance = engine::Ref<Player_Detection>(this);
    // Without a camera of its own the detection looks through the camera the player sees
    // through, which may come with a scene loaded later (the player rig).
    followCurrentCamera_ = !_Cam;
    if (!_Cam) _Cam = engine::Camera::Current();
}

engine::Camera* Player_Detection::ViewCamera() {
    engine::Camera* cam = _Cam.Get();
    const bool usable = cam && cam->IsActiveAndEnabled();
    // Looking the camera up walks the scenes, so a followed camera in use is checked again only
    // now and then (a camera that comes with a later scene takes over within a second).
    if (!usable || (followCurrentCamera_ && ++camChecks_ % kCameraRecheckPasses == 0)) {
        if (auto* current = engine::Camera::Current()) _Cam = current;
    }
    return _Cam.Get();
}

engine::Transform* Player_Detection::Hand() {
    if (auto* h = UiRef.ItemHolder.Get()) return h;
    engine::Camera* cam = ViewCamera();
    if (!cam) return nullptr;
    // No anchor set: one in front of the camera, low and to the right as a hand would hold it.
    auto& anchor = engine::GameObject::Create("ItemHolder");
    anchor.GetTransform().SetParent(&cam->GetTransform(), false);
    anchor.GetTransform().SetLocalPosition(kDefaultHandPosition);
    UiRef.ItemHolder = &anchor.GetTransform();
    return &anchor.GetTransform();
}

void Player_Detection::Update() {
    if (frameDrop > 2) {
        RayCastPass();
        frameDrop = 0;
    }
    ++frameDrop;
    PressActionButtonFromKeys();
}

engine::Ray Player_Detection::CentreRay(const engine::Camera& cam) {
    const int w = std::max(1, engine::Screen::width());
    const int h = std::max(1, engine::Screen::height());
    const float x = static_cast<float>(w / 2) / static_cast<float>(w) * 2.0f - 1.0f;
    const float y = static_cast<float>(h / 2) / static_cast<float>(h) * 2.0f - 1.0f;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const glm::mat4 inv = glm::inverse(cam.projectionMatrix(aspect) * cam.worldToCameraMatrix());
    glm::vec4 nearPoint = inv * glm::vec4(x, y, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(x, y, 1.0f, 1.0f);
    const engine::Vector3 a = engine::Vector3(nearPoint) / nearPoint.w;
    const engine::Vector3 b = engine::Vector3(farPoint) / farPoint.w;
    return engine::Ray(a, b - a);
}

void Player_Detection::SetInfoCrossHairTxt(const std::string& str) {
    auto* t = UiRef.CrossTxt.Get();
    if (!t || t->GetText() == str) return;
    t->SetText(str);
    ++captionWrites_;
}

void Player_Detection::Detection_Status_Off() {
    SetInfoCrossHairTxt(" ");
    if (auto* img = UiRef.CrossHair.Get()) img->GetGameObject().SetActive(false);
    ActionButtonSlot::Show(false);
}

void Player_Detection::ForgetDestroyed() {
    // The object is gone: a handler it left on the button would act on nothing.
    if (ActionButtonSlot::LastInstalledBy(CurrentDetectedItem.Identity())) {
        ActionButtonSlot::Clear();
        ActionButtonSlot::Show(false);
    }
    CurrentDetectedItem.Reset();
    SetInfoCrossHairTxt("");
}

void Player_Detection::GiveCarriedItemTheButton() {
    if (Interacting && Carried.Identity() && !Carried) {
        // The item in the hand was destroyed: the hand is free again.
        Interacting = false;
        Carried.Reset();
        ActionButtonSlot::Show(false);
        return;
    }
    Pickables* item = Carried.Get();
    if (!Interacting || !item || !item->DropsWithButton()) return;
    engine::Button* button = ActionButtonSlot::Get();
    if (!button) return;
    const bool shown = button->GetGameObject().ActiveSelf();
    if (ActionButtonSlot::Holds(*item)) {
        if (!shown) ActionButtonSlot::Show(true);
        return;
    }
    // A one-shot action armed on the visible button runs first; it clears the button when done.
    if (shown && button->onClick.ListenerCount() > 0) return;
    item->InstallDropHandler();
}

engine::Collider* Player_Detection::FirstInView(engine::Camera& cam) const {
    // The ray stops at the first solid surface (a wall, a shut door) on any layer rays see, so
    // nothing behind it is detected; a trigger volume stops it only on the detect layers.
    constexpr int kCarriedMask = 1 << IInteract::kCarriedLayer;
    const int mask = (engine::Physics::DefaultRaycastLayers & ~kCarriedMask) | DetectLayer;
    const engine::Transform* eye = &cam.GetTransform();
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(CentreRay(cam), Distance, mask)) {
        engine::Collider* col = hit.collider.Get();
        if (!col) continue;
        const engine::GameObject& go = col->GetGameObject();
        // The player's own body around the camera is no wall.
        if (eye->IsChildOf(go.GetTransform())) continue;
        const bool detectable = (DetectLayer & (1 << go.Layer())) != 0;
        if (detectable) return col;
        if (!col->isTrigger) return nullptr;
    }
    return nullptr;
}

void Player_Detection::RayCastPass() {
    GiveCarriedItemTheButton();
    if (CurrentDetectedItem.Identity() && !CurrentDetectedItem) ForgetDestroyed();

    engine::Camera* cam = ViewCamera();
    if (!cam) return;

    std::string caption;
    engine::Collider* col = FirstInView(*cam);
    if (col) {
        IInteract* found = col->GetGameObject().GetComponent<IInteract>();
        if (!found || found == CurrentDetectedItem.Get()) return;
        if (auto* current = CurrentDetectedItem.Get()) current->GotUnDetect();
        CurrentDetectedItem = found;
        found->OnDetect();
        // OnDetect may have destroyed it.
        if (auto* current = CurrentDetectedItem.Get()) caption = current->GetItemName();
    } else {
        IInteract* current = CurrentDetectedItem.Get();
        if (!current) return;
        current->GotUnDetect();
        CurrentDetectedItem.Reset();
    }
    SetInfoCrossHairTxt(caption);
}

void Player_Detection::PressActionButtonFromKeys() {
    if (Instance() != this) return;  // one press per key, whatever the number of copies
    bool press = engine::Input::GetKeyDown(kActionKey);
    if (!press && engine::Input::GetKeyDown(kLeftClickKey)) {
        // A left click on the 3D view presses the button; one on a screen control is the control's.
        auto* input = engine::Input::System();
        press = input && !input->IsClaimed(0);
    }
    if (!press) return;
    engine::Button* b = ActionButtonSlot::Get();
    if (b && b->GetGameObject().ActiveInHierarchy()) b->Press();
}
