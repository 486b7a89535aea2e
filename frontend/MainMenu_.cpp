/*
 * Connects the menu buttons to scene loading, web pages and ads, and keeps the sound icon true.
 * soundPauseToggle is a local copy of the audio listener's pause: Awake takes it, Update compares
 * it with the listener, and SoundOnOff changes both.
 */
#include "frontend/MainMenu_.h"

#include "ads/AddsCalling.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/services/Application.h"
#include "frontend/AdCalls.h"
#include "frontend/Loading_Manager.h"

void MainMenu_::Awake() {
    Analytics("InMainMenu");
    // The pause outlives scene changes: a menu made while sound is off starts off.
    soundPauseToggle = engine::AudioListener::pause();
    // Needed here because Update redraws only when the pause differs from the copy just taken.
    ShowSoundState();
}

void MainMenu_::Update() {
    // The settings' switch pauses sound too: the icon follows the pause as it is.
    if (soundPauseToggle != engine::AudioListener::pause()) {
        soundPauseToggle = engine::AudioListener::pause();
        ShowSoundState();
    }
}

void MainMenu_::ShowSoundState() {
    const std::size_t shown = soundPauseToggle ? 1 : 0;
    // Only the first two entries are switched; with a single entry, it is hidden while sound is
    // paused.
    for (std::size_t i = 0; i < soundOnOff.size() && i < 2; ++i)
        if (auto* o = soundOnOff[i].Get()) o->SetActive(i == shown);
}

void MainMenu_::Play() {
    if (auto* loader = Loading_Manager::Instance())
        loader->Load_Scene(kLevelSelectionScene);
    else
        engine::Debug::LogWarning("Play: no loading manager in this scene");
    // Requested after the load has been started, and also when no loader exists.
    AdCalls::Interstitial_Ad();
}

void MainMenu_::RateUs() { engine::Application::OpenURL(storeUrl.empty() ? AddsCalling::StorePageUrl() : storeUrl); }
void MainMenu_::MoreGames() { engine::Application::OpenURL(developerUrl); }
void MainMenu_::Privacy() { engine::Application::OpenURL(privacyUrl); }

void MainMenu_::SoundOnOff() {
    soundPauseToggle = !soundPauseToggle;
    ShowSoundState();
    engine::AudioListener::SetPause(soundPauseToggle);
}

void MainMenu_::ShowAds() { AdCalls::ShowAds(); }
void MainMenu_::ShowRewardedAds() { AdCalls::ShowRewardedAds(); }
void MainMenu_::Analytics(std::string str) { AdCalls::Analytics(str); }
