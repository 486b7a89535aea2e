// The data asset that carries the AppLovin SDK key the game initialises with; loaded from the
// resources as "ApplovinSdkKey" (content/resources/ApplovinSdkKey.json: {"ApplovinSdkKey": "..."}).
#pragma once

#include <memory>
#include <string>

struct SdkKeyScriptable {
    std::string ApplovinSdkKey;
    // Registers the resource loader for .json files of this type (idempotent).
    static void RegisterLoader();
};
