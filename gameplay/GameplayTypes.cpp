/*
 * Fills the global component registry with the gameplay types: activities, players, scenes, tasks,
 * the HUD and its small helpers. Structs held inside other objects go in as records, behaviours as
 * components, and each member is listed under a text name. Control runs straight down once and
 * ends by calling RegisterHeistTypes and RegisterStakesTypes, so a caller of this function gets
 * those entries too. The engine headers included here complete types such as Camera and Image,
 * which GameManager.h and Filler_Img_Tween.h only forward-declare.
 */
#include "gameplay/GameplayTypes.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "gameplay/Activity.h"
#include "gameplay/ActivityManager.h"
#include "gameplay/EnvironmentLoader.h"
#include "gameplay/GameManager.h"
#include "gameplay/HeistTypes.h"
#include "gameplay/SceneDataHandler.h"
#include "gameplay/SceneHandler.h"
#include "gameplay/SwitchPlayers.h"
#include "gameplay/Filler_Img_Tween.h"
#include "gameplay/OneTimeTask.h"
#include "gameplay/Scale_Tween.h"
#include "gameplay/ShowHint.h"
#include "gameplay/StakesTypes.h"
#include "gameplay/TaskController.h"
#include "gameplay/TaskManager.h"
#include "gameplay/TaskUIData.h"
#include "gameplay/Toturial.h"
#include "gameplay/UIManager.h"
#include "gameplay/UI_LookAt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void RegisterGameplayTypes() {
    // The same registry that RegisterCharacterTypes and RegisterCutsceneTypes fill, so a type name
    // has to be distinct across all three functions, not just within this one.
    auto& reg = engine::ComponentRegistry::Global();
    // The records in this function list fields and no operations: they describe values that other
    // objects hold, and behaviour stays with the components.
    reg.RegisterRecord<ActivityData>("ActivityData").Field("activityIndex", &ActivityData::activityIndex).Field("activity", &ActivityData::activity);
    // Member names belong to their type. "Cam" here and "Cam" on Pistol are different members, and
    // "cam" on UI_LookAt is a third, so a name means nothing without the type it is used with.
    reg.RegisterRecord<PlayersData>("PlayersData")
        .Field("playerObj", &PlayersData::playerObj)
        .Field("Cam", &PlayersData::Cam)
        .Field("Controls", &PlayersData::Controls);
    reg.RegisterRecord<SceneData>("SceneData").Field("SceneName", &SceneData::SceneName);

    reg.Register<ActivityManager>("ActivityManager").Field("activityData", &ActivityManager::activityData).Operation("SetActivity", &ActivityManager::SetActivity);
    // "activityCompleted" and "ActivityCompleted" differ only in the first letter, yet the first
    // is a data member and the second a method. Mixing them up asks for the wrong kind of entry.
    reg.Register<Activity>("Activity")
        .Field("playerPos", &Activity::playerPos)
        .Field("OnInitEvent", &Activity::OnInitEvent)
        .Field("activityCompleted", &Activity::activityCompleted)
        .Operation("ActivityCompleted", &Activity::ActivityCompleted)
        .Operation("ActivityFailed", &Activity::ActivityFailed);
    // SetRenderer takes the renderer index, and passing 0 selects the view to which the timed
    // effect returns anyway. The three-second length is a constant in the class, so it cannot be
    // changed through this entry. The private handles of running effects are left out as well,
    // being state of the current run.
    reg.Register<GameManager>("GameManager")
        .Field("player", &GameManager::player)
        .Field("Brain", &GameManager::Brain)
        .Field("isHit", &GameManager::isHit)
        .Field("toolTutorial", &GameManager::toolTutorial)
        .Operation("TimeScale", &GameManager::TimeScale)
        .Operation("SetRenderer", &GameManager::SetRenderer);
    // CallTheToolToturial depends on GameManager::toolTutorial, the field registered just above,
    // so data that wires this operation has to set that field too. Note that the two are spelled
    // differently, "Toturial" and "Tutorial", and that both strings must be used as they stand.
    reg.Register<SceneHandler>("SceneHandler")
        .Field("brain", &SceneHandler::brain)
        .Field("ballPos", &SceneHandler::ballPos)
        .Field("trashbinEffects", &SceneHandler::trashbinEffects)
        .Operation("SetPlayerPosAndRot", &SceneHandler::SetPlayerPosAndRot)
        .Operation("SetCurrentPlayerPos", &SceneHandler::SetCurrentPlayerPos)
        .Operation("SwitchThePlayer", &SceneHandler::SwitchThePlayer)
        .Operation("RewardedAd", &SceneHandler::RewardedAd)
        .Operation("CallTheToolToturial", &SceneHandler::CallTheToolToturial)
        .Operation("HintBtnStatus", &SceneHandler::HintBtnStatus)
        .Operation("TaskPanelStatus", &SceneHandler::TaskPanelStatus)
        .Operation("Info_Panel_Status", &SceneHandler::Info_Panel_Status)
        .Operation("Tools_Hand", &SceneHandler::Tools_Hand)
        .Operation("Detection_Status_off", &SceneHandler::Detection_Status_off)
        .Operation("VolumeControl", &SceneHandler::VolumeControl)
        .Operation("ActivateAutoDeactivatePickUpScript", &SceneHandler::ActivateAutoDeactivatePickUpScript)
        .Operation("Extra_Task_Detail", &SceneHandler::Extra_Task_Detail);
    // Three close names are in play: the type SwitchPlayers, its operation SwitchPlayer, and
    // SwitchThePlayer, which belongs to SceneHandler.
    reg.Register<SwitchPlayers>("SwitchPlayers").Field("playerData", &SwitchPlayers::playerData).Operation("SwitchPlayer", &SwitchPlayers::SwitchPlayer);
    reg.Register<SceneDataHandler>("SceneDataHandler").Field("scenesData", &SceneDataHandler::scenesData);
    // Only the root object is open to data. The name of the rig's scene is the constant
    // kControllerScene, so renaming that scene means changing the code. The LoadScene operation
    // uses the scene manager's default mode, unlike Awake, which asks for Additive explicitly so
    // that the environment stays loaded.
    reg.Register<EnvironmentLoader>("EnvironmentLoader").Field("env", &EnvironmentLoader::env).Operation("LoadScene", &EnvironmentLoader::LoadScene);

    // Tasks, the HUD and its small components.
    reg.RegisterRecord<ControlTask>("ControlTask")
        .Field("TaskID", &ControlTask::TaskID)
        .Field("Description", &ControlTask::Description)
        .Field("TotalCount", &ControlTask::TotalCount)
        .Field("CurrentCount", &ControlTask::CurrentCount)
        .Field("InfoMsg", &ControlTask::InfoMsg)
        .Field("IsDone", &ControlTask::IsDone)
        .Field("OnCurrentTaskComplete", &ControlTask::OnCurrentTaskComplete);
    // The record's name begins with "OnTime", while the component registered further down is
    // "OneTimeTask". Each string follows its own C++ type, so changing one in the belief that it
    // matches the other would break lookups by name.
    reg.RegisterRecord<OnTimeTutorialTask>("OnTimeTutorialTask")
        .Field("tutorialStartEvent", &OnTimeTutorialTask::tutorialStartEvent)
        .Field("triggers", &OnTimeTutorialTask::triggers);
    // OnStartTask and OnEndTask are fields, whereas StartTask is the operation that can be called.
    reg.Register<TaskController>("TaskController")
        .Field("Tasks", &TaskController::Tasks)
        .Field("OnStartTask", &TaskController::OnStartTask)
        .Field("OnEndTask", &TaskController::OnEndTask)
        .Operation("StartTask", &TaskController::StartTask);
    // Without operations, a row can have its members set by name but offers nothing to call.
    reg.Register<TaskUIData>("TaskUIData")
        .Field("Description", &TaskUIData::Description)
        .Field("TotalTxt", &TaskUIData::TotalTxt)
        .Field("CurrentTxt", &TaskUIData::CurrentTxt)
        .Field("DoneImage", &TaskUIData::DoneImage);
    // Besides the references to its panels and texts, running state such as IsOpened and
    // TaskCompleteCounter is listed, so data can give it a starting value. Code reaches the same
    // object directly: Door::SpecificOnInteract calls GiveNotification through
    // TaskManager::Instance() and first checks that there is one. A change to that method's
    // parameter therefore affects both the door and whatever is wired to the operation by name.
    reg.Register<TaskManager>("TaskManager")
        .Field("IsInMission", &TaskManager::IsInMission)
        .Field("taskPrefab", &TaskManager::taskPrefab)
        .Field("TaskParent", &TaskManager::TaskParent)
        .Field("NewObjectiveTxt", &TaskManager::NewObjectiveTxt)
        .Field("TaskPanel", &TaskManager::TaskPanel)
        .Field("NotiPanel", &TaskManager::NotiPanel)
        .Field("NotiTxt", &TaskManager::NotiTxt)
        .Field("PriceNotiTxt", &TaskManager::PriceNotiTxt)
        .Field("TaskBtn", &TaskManager::TaskBtn)
        .Field("taskController", &TaskManager::taskController)
        .Field("TempTaskPanels", &TaskManager::TempTaskPanels)
        .Field("TaskCompleteCounter", &TaskManager::TaskCompleteCounter)
        .Field("IsOpened", &TaskManager::IsOpened)
        .Operation("GetTaskData", &TaskManager::GetTaskData)
        .Operation("SettingData", &TaskManager::SettingData)
        .Operation("receiveMsgfromTask", &TaskManager::receiveMsgfromTask)
        .Operation("OpenPanel", &TaskManager::OpenPanel)
        .Operation("AutoOpen", &TaskManager::AutoOpen)
        .Operation("SetObjectiveTxt", &TaskManager::SetObjectiveTxt)
        .Operation("GiveNotification", &TaskManager::GiveNotification)
        .Operation("PriceNotification", &TaskManager::PriceNotification)
        .Operation("TaskBgFade", &TaskManager::TaskBgFade);
    reg.Register<OneTimeTask>("OneTimeTask")
        .Field("oneTimeTutorial", &OneTimeTask::oneTimeTutorial)
        .Field("counter", &OneTimeTask::counter)
        .Field("objectActivation", &OneTimeTask::objectActivation)
        .Field("canShowAgain", &OneTimeTask::canShowAgain)
        .Operation("IterateTask", &OneTimeTask::IterateTask);
    // Several fields have near twins that are separate members: "actionBtn" and "ActionButton",
    // "mainCanvas" and "main_Canvas". Setting one leaves the other as it was, so check the exact
    // spelling before wiring either. Some operations also share their names with other types, such
    // as ActivityCompleted and ActivityFailed on Activity and SetRenderer on GameManager; which
    // method is meant depends on the component the call is addressed to.
    reg.Register<UIManager>("UIManager")
        .Field("levelRewards", &UIManager::levelRewards)
        .Field("completedPanel", &UIManager::completedPanel)
        .Field("failedPanel", &UIManager::failedPanel)
        .Field("pausedPanel", &UIManager::pausedPanel)
        .Field("propmptPanel", &UIManager::propmptPanel)
        .Field("coinsText", &UIManager::coinsText)
        .Field("controlGroup", &UIManager::controlGroup)
        .Field("mainCanvas", &UIManager::mainCanvas)
        .Field("actionBtn", &UIManager::actionBtn)
        .Field("pickDropBtn", &UIManager::pickDropBtn)
        .Field("poolFillEmptyBtn", &UIManager::poolFillEmptyBtn)
        .Field("CatchActionBtn", &UIManager::CatchActionBtn)
        .Field("ActionButton", &UIManager::ActionButton)
        .Field("EyeVision", &UIManager::EyeVision)
        .Field("crosshair", &UIManager::crosshair)
        .Field("tools_Panel", &UIManager::tools_Panel)
        .Field("info_Panel_In", &UIManager::info_Panel_In)
        .Field("info_Panel_Out", &UIManager::info_Panel_Out)
        .Field("infoPanel", &UIManager::infoPanel)
        .Field("infoBtn", &UIManager::infoBtn)
        .Field("infoText", &UIManager::infoText)
        .Field("hintFiller", &UIManager::hintFiller)
        .Field("hintBtn", &UIManager::hintBtn)
        .Field("taskPanel", &UIManager::taskPanel)
        .Field("taskPanelStartTarget", &UIManager::taskPanelStartTarget)
        .Field("taskPanelEndTarget", &UIManager::taskPanelEndTarget)
        .Field("main_Canvas", &UIManager::main_Canvas)
        .Field("tools_Hand", &UIManager::tools_Hand)
        .Field("str", &UIManager::str)
        .Field("promptText", &UIManager::promptText)
        .Field("extraDescriptionText", &UIManager::extraDescriptionText)
        .Field("toolPanelStatus", &UIManager::toolPanelStatus)
        .Field("UI_Status", &UIManager::UI_Status)
        .Field("storeUrl", &UIManager::storeUrl)
        .Operation("ActivityCompleted", &UIManager::ActivityCompleted)
        .Operation("CompleteWithWait", &UIManager::CompleteWithWait)
        .Operation("ActivityFailed", &UIManager::ActivityFailed)
        .Operation("SetRenderer", &UIManager::SetRenderer)
        .Operation("SkipLevel", &UIManager::SkipLevel)
        .Operation("UnlockedLevel", &UIManager::UnlockedLevel)
        .Operation("Pause", &UIManager::Pause)
        .Operation("Resume", &UIManager::Resume)
        .Operation("Restart", &UIManager::Restart)
        .Operation("Next", &UIManager::Next)
        .Operation("MainMenu", &UIManager::MainMenu)
        .Operation("RateUs", &UIManager::RateUs)
        .Operation("Analytics", &UIManager::Analytics)
        .Operation("ShowAds", &UIManager::ShowAds)
        .Operation("ShowRewardedAds", &UIManager::ShowRewardedAds)
        .Operation("FadeControls", &UIManager::FadeControls)
        .Operation("ShowHint", &UIManager::ShowHint)
        .Operation("PromptText", &UIManager::PromptText)
        .Operation("TaskPanelTween", &UIManager::TaskPanelTween)
        .Operation("Tools_Panel_Tween", &UIManager::Tools_Panel_Tween)
        .Operation("Info_Panel_Tween", &UIManager::Info_Panel_Tween)
        .Operation("ShowCustomization", &UIManager::ShowCustomization);
    // "ShowHint" names this component and also an operation of UIManager. The two do not collide,
    // because one is a type name and the other is listed under its type; the operation of this
    // component is "Show_It".
    reg.Register<ShowHint>("ShowHint").Field("hint", &ShowHint::hint).Field("toggleHintStatus", &ShowHint::toggleHintStatus).Operation("Show_It", &ShowHint::Show_It);
    // The class initialisers give a fillDuration of 1 and a fillDelay of 0.1, which hold until
    // something sets the fields. OnEnable and Start are engine callbacks and so are not offered as
    // operations, which leaves StartFiller as the method to wire when a fill should begin.
    reg.Register<Filler_Img_Tween>("Filler_Img_Tween")
        .Field("EnabledEvent", &Filler_Img_Tween::EnabledEvent)
        .Field("FirstFrameEvent", &Filler_Img_Tween::FirstFrameEvent)
        .Field("fillEndEvent", &Filler_Img_Tween::fillEndEvent)
        .Field("filler_Img", &Filler_Img_Tween::filler_Img)
        .Field("fillDuration", &Filler_Img_Tween::fillDuration)
        .Field("fillDelay", &Filler_Img_Tween::fillDelay)
        .Operation("StartFiller", &Filler_Img_Tween::StartFiller);
    reg.Register<UI_LookAt>("UI_LookAt").Field("cam", &UI_LookAt::cam);
    // Registered by name alone, which makes the type known to the registry but exposes none of its
    // members; a setting added to the class needs a Field call here.
    reg.Register<Scale_Tween>("Scale_Tween");
    // These two add their types through functions of their own, so a heist or stakes component
    // belongs there and not in the list above.
    RegisterHeistTypes();
    RegisterStakesTypes();
}
