// The built-in ad configuration of a run: ad unit ids, the app key, the package id, the download
// link and the grace count. Read on first use in a run from the game's ad settings file
// (content/config/AddIds.json); the remote configuration then overwrites some of it in memory.
// The build-time settings (AppName, Version, Bundle, KeyPass, KeyPath, AppleAppID) belong to the
// build tooling's own file, config/build-settings.json, which is not content and which the game
// never reads: at run time they keep the defaults below (no password at all).
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/RunStatic.h"

class AddIds {
public:
    struct Fields {
        std::string AppLovinInterstitialId;
        std::string AppLovinRVId;
        std::string AppLovinBannerId;
        std::string AppLovinBanner2Id = "123";
        std::string AppLovinNativeBannerId = "123";
        std::string LevelPlayAppkey;
        std::string AppName = "Tallowby";
        std::string Package;
        std::string Version = "1.0";
        int Bundle = 1;
        // Build-time only: the signing-keystore password is never in the game (always empty here).
        std::string KeyPass;
        std::string KeyPath;
        std::string AppleAppID;
        std::string JsonLink;
        int AdsMissCount = 1;
    };

    // The run's values, loaded from the settings file on the first call of each run.
    static Fields& Get();
    // The settings file of the current run: <content>/config/AddIds.json.
    static std::filesystem::path SettingsFile();
    // Replaces the run's values with those of `file` (a missing or broken file keeps the defaults
    // above and logs why). A JsonLink without a scheme names a file beside the settings file and
    // becomes its file:// URL.
    static void LoadFrom(const std::filesystem::path& file);
    // Points the run at another remote configuration (the settings' "ads"."configUrl",
    // `ads config --config-url`); it outlives a reload of the settings file within the run.
    static void OverrideJsonLink(const std::string& url);

private:
    struct State {
        bool loaded = false;
        bool overridden = false;
        std::string overrideLink;
        Fields fields;
    };
    static engine::RunStatic<State> s_state;
};
