// Fixtures of the house that react in place: looked at, they highlight and put their handler on
// the action button; every press fires their click event and their own reaction, and the first
// press reports their progress id once.
#pragma once

#include "engine/render/Outline.h"
#include "engine/scene/Event.h"
#include "gameplay/IInteract.h"

class Dropables : public IInteract {
public:
    engine::Ref<engine::Outline> outline;
    bool IsHighlightable = true;
    bool IsDone = false;
    engine::Event OnClickEvents;

    void OnDetect() override;
    void GotUnDetect() override;
    void ActionEvent() override;
    void SpecificOnInteract() override {}
    void MakeTheAiCatConfuse() override {}
    std::string GetItemName() override;

    // At the first frame: the marker hidden, the interactable layer, the outline added.
    void Start() override;
    virtual void SetOutLine();
    // Removes every handler of the action button, adds this fixture's ActionEvent, shows it.
    virtual void SetActionBtn();

    void showHighlight(bool status);

protected:
    // Progress once: sends TaskID (when a task manager is live) the first time, sets IsDone.
    void ReportOnce();
};
