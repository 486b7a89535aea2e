// The hint markers of one mission (on the mission's object): shown or hidden together.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

class ShowHint : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> hint;
    bool toggleHintStatus = false;

    bool ToggleHintStatus() const { return toggleHintStatus; }
    void ToggleHintStatus(bool value) { toggleHintStatus = value; }
    // Every marker active when toggleHintStatus is true, inactive when false.
    void Show_It();
};
