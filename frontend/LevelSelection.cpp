/*
 * Turns a level choice into a stored index and a scene load. Awake opens the unlocked buttons;
 * SelectLevel and Next first ask Loading whether a load is running, then store the index, and only
 * then request the scene, so the index is in place before the load starts.
 */
#include "frontend/LevelSelection.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "frontend/AdCalls.h"
#include "frontend/Loading_Manager.h"
#include "gameplay/SceneDataHandler.h"
#include "persistence/PrefKeys.h"

namespace {
void Load(const std::string& scene) {
    if (auto* loader = Loading_Manager::Instance())
        loader->Load_Scene(scene);
    else
        engine::Debug::LogWarning("No loading manager for " + scene);
}

// A level choice while a scene loads is ignored whole: the stored level must stay the one loading.
bool Loading(const char* what) {
    auto* loader = Loading_Manager::Instance();
    // Without a manager the choice goes on, and Load logs the missing manager later.
    if (!loader || !loader->IsLoading()) return false;
    engine::Debug::LogWarning(std::string(what) + " ignored: a scene is already loading");
    return true;
}
}  // namespace

void LevelSelection::Awake() {
    engine::Debug::Log("Unlocked " + std::to_string(engine::PlayerPrefs::GetInt(PrefKeys::UnlockedLevel)));
    UnlockedLevel();
    Analytics("InLevelSelection");
}

void LevelSelection::UnlockedLevel() {
    const int unlocked = engine::PlayerPrefs::GetInt(PrefKeys::UnlockedLevel);
    // With 3 unlocked of 5 levels, buttons 0 to 2 become selectable and marks 3 and 4 are shown.
    // Buttons are never switched off here, so locked ones must start out not interactable.
    for (int i = 0; i < unlocked && i < static_cast<int>(levels.size()); ++i)
        if (auto* b = levels[static_cast<std::size_t>(i)].Get()) b->interactable = true;
    for (std::size_t i = 0; i < lockMarks.size(); ++i)
        if (auto* mark = lockMarks[i].Get()) mark->SetActive(static_cast<int>(i) >= unlocked);
}

void LevelSelection::SelectLevel(int index) {
    if (Loading("SelectLevel")) return;
    engine::PlayerPrefs::SetInt(PrefKeys::Activity, index);
    const int stored = engine::PlayerPrefs::GetInt(PrefKeys::Activity);
    auto* table = SceneDataHandler::Instance();
    // A missing table and a level without a scene both end in the warning below.
    auto scene = table ? table->SceneNameFor(stored) : std::nullopt;
    if (scene)
        Load(*scene);
    else
        engine::Debug::LogWarning("SelectLevel: no scene for level " + std::to_string(stored));
    ShowAds();
}

void LevelSelection::Next() {
    if (Loading("Next")) return;
    // Unlike SelectLevel, no scene is looked up: the gameplay scene is always the target.
    engine::PlayerPrefs::SetInt(PrefKeys::Activity, currentActivityIndex);
    Load(kGameplayScene);
}

// Needs no Loading check: it stores nothing, and Load_Scene ignores a call during a load.
void LevelSelection::Back() { Load(kMainMenuScene); }

void LevelSelection::RateUs() { AdCalls::ShowRating(); }
void LevelSelection::ShowAds() { AdCalls::ShowAds(); }
void LevelSelection::ShowRewardedAds() { AdCalls::ShowRewardedAds(); }
void LevelSelection::Analytics(std::string str) { AdCalls::Analytics(str); }
