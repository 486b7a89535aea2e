// A fixture that gives way only to a tool in the player's hand: a crate or a window the crowbar
// forces, a vent or a panel the screwdriver opens. Pressed with the tool held it opens once
// (OnUnlocked, its progress id, then it leaves detection); pressed without, it shows its notice.
#pragma once

#include <string>

#include "engine/scene/Event.h"
#include "gameplay/Dropables.h"

class ToolLock : public Dropables {
public:
    static constexpr float kNoticeSeconds = 2.0f;

    // The name of the tool that opens it, as the player's tools are named: "Crowbar",
    // "Screwdriver" or "Flashlight".
    std::string RequiredTool = "Crowbar";
    // Shown when pressed without the tool; empty: "You need the " + RequiredTool.
    std::string LockedNotice;
    bool IsUnlocked = false;
    engine::Event OnUnlocked;
    engine::Event OnRefused;

    void ActionEvent() override;
    void SpecificOnInteract() override;
    std::string Notice() const;

    // The name of the tool the player holds now; "" with none (or no player).
    static std::string HeldTool();
};
