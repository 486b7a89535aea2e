// The level-selection screen: makes the unlocked level buttons selectable and starts the chosen
// level through the loading panel, storing its index under "Activity".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
}

class LevelSelection : public engine::Behaviour {
public:
    static constexpr const char* kGameplayScene = "Gameplay";
    static constexpr const char* kMainMenuScene = "MainMenu";

    // Entry i is the button of level i + 1; the first level's button is always selectable.
    std::vector<engine::Ref<engine::Button>> levels;
    // Entry i (a lock mark on the button of levels[i]) is shown while that level is locked.
    std::vector<engine::Ref<engine::GameObject>> lockMarks;
    int currentActivityIndex = 0;

    void Awake() override;
    void SelectLevel(int index);
    void Next();
    void Back();
    void RateUs();
    // Makes levels[i] selectable for every i below "UnlockedLevel", and hides its lock mark.
    void UnlockedLevel();
    void ShowAds();
    void ShowRewardedAds();
    void Analytics(std::string str);
};
