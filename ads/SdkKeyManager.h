// The AppLovin SDK accounts the build tooling chooses from, and the key resource of the game.
// The accounts come from the ad settings file ("SdkKeys"); none is written in code.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ApplovinSDKProperties.h"
#include "ads/SdkKeyScriptable.h"

class SdkKeyManager {
public:
    // The accounts of the ad settings file, in file order.
    static const std::vector<ApplovinSDKProperties>& Sdk_Keys();
    // The "ApplovinSdkKey" resource; null when it is missing or unreadable.
    static std::shared_ptr<SdkKeyScriptable> GetSdkObject();
    // The first account whose AccountName or sdkKey equals the text exactly.
    static std::optional<ApplovinSDKProperties> GetSDKProperty(const std::string& StringToMatch);
};
