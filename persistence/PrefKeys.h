// Every preference key the game reads or writes, with its default and meaning. All values are
// 32-bit integers; a key never written reads 0. Code names keys only through this class.
#pragma once

#include <string>
#include <vector>

class PrefKeys {
public:
    struct Key {
        const char* name;  // the key, or the fixed part of a composed key
        int defaultValue;
        const char* meaning;
    };

    static constexpr const char* Activity = "Activity";
    static constexpr const char* UnlockedLevel = "UnlockedLevel";
    static constexpr const char* ToturialDone = "ToturialDone";
    static constexpr const char* FirstRun = "FirstRun";
    static constexpr const char* Graphics_Setting = "Graphics_Setting";
    static constexpr const char* T_Toturial = "T_Toturial";
    static constexpr const char* BannerTutorial = "BannerTutorial";
    static constexpr const char* Show_Ads = "Show_Ads";
    static constexpr const char* adspur = "adspur";
    static constexpr const char* SubscriptionOffer = "SubscriptionOffer";
    static constexpr const char* CanShowRate = "CanShowRate";
    static constexpr const char* AmazonAds = "AmazonAds";
    static constexpr const char* IsRussia = "IsRussia";

    // "OneTimeTaskLevel" followed by the decimal level index.
    static std::string OneTimeTaskLevel(int activity) { return "OneTimeTaskLevel" + std::to_string(activity); }
    // The per-tutorial flag: the tutorial object's text form followed by "ToturialDone".
    static std::string TutorialDone(const std::string& tutorialText) { return tutorialText + ToturialDone; }
    // A video-tutorial panel's flag is the panel's name itself.
    static std::string VideoTutorial(const std::string& panelName) { return panelName; }

    // The whole table, for tools (prefs dump, docs) and tests.
    static const std::vector<Key>& Table();
};
