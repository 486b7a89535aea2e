// Small operations level designers bind to scene events: teleports, player switching and more.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"

class SceneHandler : public engine::Behaviour {
public:
    static SceneHandler* Instance() { return s_instance.Get().Get(); }

    engine::Ref<engine::GameObject> brain;
    engine::Ref<engine::Transform> ballPos;
    engine::Ref<engine::GameObject> trashbinEffects;

    void Awake() override;
    // Teleports the controlled player to `t`, setting the first-person view angles from it.
    void SetPlayerPosAndRot(engine::Transform* t);
    // Copies `t`'s local position and rotation onto the player while it is deactivated; with a
    // first-person controller the rotation becomes its view angles (yaw on the body, pitch on the
    // camera pivot).
    void SetCurrentPlayerPos(engine::Transform* t);
    void SwitchThePlayer(int val);
    // The level's tool tutorial (GameManager.toolTutorial), shown after 5 seconds.
    void CallTheToolToturial();
    // A rewarded video with no reward action.
    void RewardedAd();
    // Show or hide one HUD element of the scene's UIManager; nothing without one.
    void HintBtnStatus(bool status);
    void TaskPanelStatus(bool status);
    void Info_Panel_Status(bool status);
    void Tools_Hand(bool status);
    // Clears the crosshair caption and hides the crosshair and the action button.
    void Detection_Status_off();
    // Fires every click handler of the HUD's catch button, as a press would.
    void ActivateAutoDeactivatePickUpScript();
    void Extra_Task_Detail(std::string text);
    // Sets the music volume (0..1) of the live music manager; nothing without one.
    void VolumeControl(float val);

private:
    static engine::RunStatic<engine::Ref<SceneHandler>> s_instance;
};
