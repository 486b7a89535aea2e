// Fixture for the detection, carry and fixture tests: a camera at the origin with the player's
// detection on it, a HUD with the shared action button, the crosshair and its caption, a hand
// anchor, a task manager that keeps the progress ids it receives, and a puzzle-piece manager.
// Interactables are boxes on a ring of radius 3 around the camera; Look(yaw) turns the view.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Types.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/FirgureManager.h"
#include "gameplay/Player_Detection.h"
#include "gameplay/TaskManager.h"
#include "gameplay/UIManager.h"
#include "tests/common/World.h"

namespace engine::testing {

// A task manager that also keeps every progress id, in order.
class ProgressLog : public TaskManager {
public:
    std::vector<int> ids;
    void receiveMsgfromTask(int id) override {
        ids.push_back(id);
        TaskManager::receiveMsgfromTask(id);
    }
};

class HeistWorld {
public:
    World world;
    Camera* camera = nullptr;
    Player_Detection* detection = nullptr;
    Button* action = nullptr;
    Text* caption = nullptr;
    Image* crosshair = nullptr;
    Transform* hand = nullptr;
    ProgressLog* tasks = nullptr;
    FirgureManager* pieces = nullptr;
    GameObject* notice = nullptr;
    Text* noticeText = nullptr;

    HeistWorld() {
        RegisterAllTypes();
        auto& camObj = world.Create("PlayerCamera");
        camera = &camObj.AddComponent<Camera>();
        auto& holder = world.Create("ItemHolder");
        holder.GetTransform().SetParent(&camObj.GetTransform(), false);
        holder.GetTransform().SetLocalPosition({0, -0.3f, 0.6f});
        hand = &holder.GetTransform();

        auto& canvas = world.Create("Hud").AddComponent<Canvas>();
        auto child = [&](const std::string& name) -> GameObject& {
            auto& go = GameObject::Create(name);
            go.GetTransform().SetParent(&canvas.GetTransform(), false);
            return go;
        };
        auto& button = child("ActionButton");
        button.AddComponent<Image>();
        action = &button.AddComponent<Button>();
        button.SetActive(false);
        caption = &child("CrossText").AddComponent<Text>();
        crosshair = &child("CrossHair").AddComponent<Image>();
        notice = &child("Notice");
        noticeText = &child("NoticeText").AddComponent<Text>();
        notice->SetActive(false);

        auto& ui = world.Add<UIManager>("UIManager");
        ui.ActionButton = action;
        tasks = &world.Add<ProgressLog>("TaskManager");
        tasks->NotiPanel = notice;
        tasks->NotiTxt = noticeText;
        pieces = &world.Add<FirgureManager>("FirgureManager");

        detection = &camObj.AddComponent<Player_Detection>();
        detection->UiRef.CrossTxt = caption;
        detection->UiRef.CrossHair = crosshair;
        detection->UiRef.ItemHolder = hand;
        detection->DetectLayer = 1 << 30;
        world.Step();
    }

    // Turns the view to `yaw` degrees about the vertical axis (0 looks along +z).
    void Look(float yaw) { camera->GetTransform().SetEulerAngles({0, yaw, 0}); }

    // Where the ring of radius 3 meets the view at `yaw`.
    static Vector3 OnRing(float yaw, float radius = 3.0f) {
        const float r = glm::radians(yaw);
        return {radius * std::sin(r), 0, radius * std::cos(r)};
    }

    // A box with a collider and a kinematic body at `yaw` on the ring, with component T.
    template <class T>
    T& Place(const std::string& name, float yaw, float radius = 3.0f) {
        auto& go = world.Create(name);
        go.GetTransform().SetPosition(OnRing(yaw, radius));
        go.GetTransform().SetEulerAngles({0, yaw, 0});
        go.AddComponent<MeshRenderer>();
        go.AddComponent<BoxCollider>();
        go.AddComponent<Rigidbody>().isKinematic = true;
        auto& t = go.AddComponent<T>();
        t.ItemName = name;
        return t;
    }
    // A box with a collider on a layer the ray sees, and no interactable.
    GameObject& Wall(const std::string& name, float yaw, float radius = 2.0f) {
        auto& go = world.Create(name);
        go.GetTransform().SetPosition(OnRing(yaw, radius));
        go.AddComponent<BoxCollider>();
        go.SetLayer(30);
        return go;
    }

    // Steps until the next detection pass has run (at most three frames).
    void Pass() { world.Step(3); }
    bool ButtonShown() const { return action->GetGameObject().ActiveSelf(); }
    void Press() { action->Press(); }
    static bool Highlighted(const GameObject& go) {
        auto* o = go.GetComponent<Outline>();
        return o && o->Enabled();
    }
};

}  // namespace engine::testing
