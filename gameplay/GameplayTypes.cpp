#include "gameplay/GameplayTypes.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "gameplay/Activity.h"
#include "gameplay/ActivityManager.h"
#include "gameplay/EnvironmentLoader.h"
#include "gameplay/GameManager.h"
#include "gameplay/SceneDataHandler.h"
#include "gameplay/SceneHandler.h"
#include "gameplay/SwitchPlayers.h"

void RegisterGameplayTypes() {
    auto& reg = engine::ComponentRegistry::Global();
    reg.RegisterRecord<ActivityData>("ActivityData").Field("activityIndex", &ActivityData::activityIndex).Field("activity", &ActivityData::activity);
    reg.RegisterRecord<PlayersData>("PlayersData")
        .Field("playerObj", &PlayersData::playerObj)
        .Field("Cam", &PlayersData::Cam)
        .Field("Controls", &PlayersData::Controls);
    reg.RegisterRecord<SceneData>("SceneData").Field("SceneName", &SceneData::SceneName);

    reg.Register<ActivityManager>("ActivityManager").Field("activityData", &ActivityManager::activityData).Operation("SetActivity", &ActivityManager::SetActivity);
    reg.Register<Activity>("Activity")
        .Field("playerPos", &Activity::playerPos)
        .Field("OnInitEvent", &Activity::OnInitEvent)
        .Field("activityCompleted", &Activity::activityCompleted);
    reg.Register<GameManager>("GameManager")
        .Field("player", &GameManager::player)
        .Field("Brain", &GameManager::Brain)
        .Field("isHit", &GameManager::isHit)
        .Operation("TimeScale", &GameManager::TimeScale)
        .Operation("SetRenderer", &GameManager::SetRenderer);
    reg.Register<SceneHandler>("SceneHandler")
        .Field("brain", &SceneHandler::brain)
        .Field("ballPos", &SceneHandler::ballPos)
        .Field("trashbinEffects", &SceneHandler::trashbinEffects)
        .Operation("SetPlayerPosAndRot", &SceneHandler::SetPlayerPosAndRot)
        .Operation("SetCurrentPlayerPos", &SceneHandler::SetCurrentPlayerPos)
        .Operation("SwitchThePlayer", &SceneHandler::SwitchThePlayer);
    reg.Register<SwitchPlayers>("SwitchPlayers").Field("playerData", &SwitchPlayers::playerData).Operation("SwitchPlayer", &SwitchPlayers::SwitchPlayer);
    reg.Register<SceneDataHandler>("SceneDataHandler").Field("scenesData", &SceneDataHandler::scenesData);
    reg.Register<EnvironmentLoader>("EnvironmentLoader").Field("env", &EnvironmentLoader::env).Operation("LoadScene", &EnvironmentLoader::LoadScene);
}
