/*
 * Binds text names to members of the scene-flow and menu types in the global component registry.
 * Each chain registers one type, then adds member pointers: Field for data, Operation for methods.
 * The strings are independent of the C++ identifiers, so renaming a member leaves its registered
 * name unchanged unless the string is edited too.
 */
#include "frontend/FrontendTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "frontend/DontDestroyResources_.h"
#include "frontend/LevelSelection.h"
#include "frontend/Loading_Manager.h"
#include "frontend/MainMenu_.h"
#include "frontend/Splash_.h"
#include "frontend/VexLoading.h"

void RegisterFrontendTypes() {
    // Must stay a reference: the registrations have to reach the one shared registry, not a local
    // copy.
    auto& reg = engine::ComponentRegistry::Global();
    // No fields or operations: its whole behaviour is in Awake.
    reg.Register<DontDestroyResources_>("DontDestroyResources_");
    reg.Register<Splash_>("Splash_").Field("delay", &Splash_::delay);
    // A value given to soundPauseToggle before Awake does not last, because Awake overwrites it
    // with the audio listener's pause.
    reg.Register<MainMenu_>("MainMenu_")
        .Field("soundOnOff", &MainMenu_::soundOnOff)
        .Field("soundPauseToggle", &MainMenu_::soundPauseToggle)
        .Field("storeUrl", &MainMenu_::storeUrl)
        .Field("developerUrl", &MainMenu_::developerUrl)
        .Field("privacyUrl", &MainMenu_::privacyUrl)
        .Operation("Play", &MainMenu_::Play)
        .Operation("RateUs", &MainMenu_::RateUs)
        .Operation("MoreGames", &MainMenu_::MoreGames)
        .Operation("Privacy", &MainMenu_::Privacy)
        .Operation("SoundOnOff", &MainMenu_::SoundOnOff)
        .Operation("ShowAds", &MainMenu_::ShowAds)
        .Operation("ShowRewardedAds", &MainMenu_::ShowRewardedAds)
        .Operation("Analytics", &MainMenu_::Analytics);
    // levels and lockMarks are matched by index, so entry i of both must belong to the same level.
    // currentActivityIndex is the level Next stores.
    reg.Register<LevelSelection>("LevelSelection")
        .Field("levels", &LevelSelection::levels)
        .Field("lockMarks", &LevelSelection::lockMarks)
        .Field("currentActivityIndex", &LevelSelection::currentActivityIndex)
        .Operation("SelectLevel", &LevelSelection::SelectLevel)
        .Operation("Next", &LevelSelection::Next)
        .Operation("Back", &LevelSelection::Back)
        .Operation("RateUs", &LevelSelection::RateUs)
        .Operation("UnlockedLevel", &LevelSelection::UnlockedLevel)
        .Operation("ShowAds", &LevelSelection::ShowAds)
        .Operation("ShowRewardedAds", &LevelSelection::ShowRewardedAds)
        .Operation("Analytics", &LevelSelection::Analytics);
    // Loading_Panel may be left unset: the load then runs without a panel. Load_Scene only starts
    // the sequence and returns before the scene has changed.
    reg.Register<Loading_Manager>("Loading_Manager").Field("Loading_Panel", &Loading_Manager::Loading_Panel).Operation("Load_Scene", &Loading_Manager::Load_Scene);
    reg.Register<VexLoading>("VexLoading")
        .Field("IsPersistent", &VexLoading::IsPersistent)
        .Field("Delay", &VexLoading::Delay)
        .Field("Loading", &VexLoading::Loading)
        .Field("ClickForContinue", &VexLoading::ClickForContinue)
        .Field("LoadingTxt", &VexLoading::LoadingTxt)
        .Field("ClickForContinueTxt", &VexLoading::ClickForContinueTxt)
        .Field("IsCalled", &VexLoading::IsCalled)
        .Field("autoClick", &VexLoading::autoClick)
        .Field("TempDelay", &VexLoading::TempDelay)
        .Operation("SplashLoad", &VexLoading::SplashLoad)
        .Operation("DefaultLoadScene", &VexLoading::DefaultLoadScene)
        .Operation("TurnOfClicktoContinue", &VexLoading::TurnOfClicktoContinue);
}
