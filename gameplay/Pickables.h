// Loot carried by hand: picked up with the action button, it rides at the hand anchor in front of
// the camera and is put down with the same button, falling under physics; every drop reports the
// item's progress id. A reusable item can be picked up again; another one leaves detection.
// Figures are puzzle pieces: picking one up reports progress, and it leaves the hand only at a
// drop point with its key (see DropFigures).
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/scene/Event.h"
#include "gameplay/IInteract.h"

class Pickables : public IInteract {
public:
    engine::Ref<engine::Outline> outline;
    bool IsHighlightable = true;
    engine::Event OnClickEvents;
    engine::Ref<engine::Collider> Col;
    engine::Ref<engine::Rigidbody> rigid;
    bool Reusable = false;
    bool DivideScale = false;
    engine::Ref<engine::Transform> Mesh;
    std::shared_ptr<engine::AudioClip> BreakClip;

    void OnDetect() override;
    void GotUnDetect() override;
    // Picks the item up.
    void ActionEvent() override;
    void SpecificOnInteract() override {}
    void MakeTheAiCatConfuse() override {}
    std::string GetItemName() override;

    // At the first frame: own collider and rigid body, the interactable layer, the marker hidden,
    // the outline added.
    void Start() override;
    virtual void SetOutLine();
    // Puts the item down: detached where it is, physics on, progress sent, back on the
    // interactable layer when reusable, else on the ignore-raycast layer.
    virtual void DropEvent();
    // Whether the item is put down with the action button (pieces are not).
    virtual bool DropsWithButton() const { return true; }

    void showHighlight(bool status);
    // Removes every handler of the action button, adds `handler`, shows the button.
    void SetActionBtn(std::function<void()> handler);
    // Installs this item's drop handler on the action button.
    void InstallDropHandler();

protected:
    // Hand anchor, local pose and carried layer shared by both kinds of pick-up.
    void AttachToHand(bool resetRotation);
    // Clears the detection's current object when it is this one (and the highlight with it).
    void LeaveDetection();
    // Clears the detection's current object, whichever it is, so the next pass detects afresh.
    void ForgetDetection();
    void SendProgress(std::int32_t id) const;
};

class Figures : public Pickables {
public:
    std::int32_t KeyID = 0;

    void OnDetect() override;
    void ActionEvent() override;
    void SpecificOnInteract() override {}
    bool DropsWithButton() const override { return false; }
    // World pose := `T`'s; the rigid body turns kinematic.
    void DropOnThePoint(engine::Transform* T);
    // True once the piece sits on its drop point; it then takes no further part in detection.
    bool Placed() const { return placed_; }
    void MarkPlaced();

private:
    bool placed_ = false;
};
