// One AppLovin SDK account: its label and its SDK key.
#pragma once

#include <string>

struct ApplovinSDKProperties {
    std::string AccountName;
    std::string sdkKey;
};
