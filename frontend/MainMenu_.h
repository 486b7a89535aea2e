// The main menu: play (to level selection), store, developer and privacy pages, the sound toggle
// and the ad and analytics wrappers its buttons call.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

class MainMenu_ : public engine::Behaviour {
public:
    static constexpr const char* kLevelSelectionScene = "House";

    // Index 0 shown while sound plays, index 1 while it is paused.
    std::vector<engine::Ref<engine::GameObject>> soundOnOff;
    bool soundPauseToggle = false;
    // Configuration: the game's store listing (empty: the listing of the app's package), the
    // publisher's page and the privacy policy.
    std::string storeUrl;
    std::string developerUrl = "https://play.google.com/store/apps/dev?id=tallowby";
    std::string privacyUrl = "https://tallowby.example.org/privacy";

    void Awake() override;
    void Update() override;
    void Play();
    void RateUs();
    void MoreGames();
    void Privacy();
    void SoundOnOff();
    void ShowAds();
    void ShowRewardedAds();
    void Analytics(std::string str);

private:
    // Shows the entry of soundOnOff that matches soundPauseToggle.
    void ShowSoundState();
};
