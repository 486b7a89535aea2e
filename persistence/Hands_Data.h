// One selectable hand of the hand-selection panel.
#pragma once

struct Hands_Data {
    bool isHandUnlocked = false;
};
