#include "gameplay/Pickables.h"

#include "engine/core/GameObject.h"
#include "gameplay/ActionButtonSlot.h"
#include "gameplay/FirgureManager.h"
#include "gameplay/Highlight.h"
#include "gameplay/Player_Detection.h"
#include "gameplay/TaskManager.h"

namespace {

bool Carrying() {
    auto* d = Player_Detection::Instance();
    return d && d->Interacting;
}

}  // namespace

void Pickables::Start() {
    Col = GetComponent<engine::Collider>();
    rigid = GetComponent<engine::Rigidbody>();
    GetGameObject().SetLayer(kInteractableLayer);
    if (auto* h = Hud.Get()) h->SetActive(false);
    SetOutLine();
}

void Pickables::SetOutLine() { Highlight::Prepare(outline, IsHighlightable, GetGameObject()); }

void Pickables::showHighlight(bool status) { Highlight::Show(outline, status); }

void Pickables::SetActionBtn(std::function<void()> handler) { ActionButtonSlot::Install(*this, std::move(handler)); }

void Pickables::InstallDropHandler() {
    // The handler may stay installed longer than the item exists, so it holds a Ref and tests it
    // at each press instead of capturing this.
    engine::Ref<Pickables> self(this);
    SetActionBtn([self] {
        if (auto* p = self.Get()) p->DropEvent();
    });
}

void Pickables::OnDetect() {
    // While an item is carried the button holds its drop handler; installing another one here
    // would leave no way to drop it.
    if (Carrying()) return;
    engine::Ref<Pickables> self(this);
    SetActionBtn([self] {
        if (auto* p = self.Get()) p->ActionEvent();
    });
    showHighlight(true);
}

void Pickables::GotUnDetect() {
    if (!Carrying()) ActionButtonSlot::Show(false);
    showHighlight(false);
}

std::string Pickables::GetItemName() { return Carrying() ? std::string() : ItemName; }

void Pickables::SendProgress(std::int32_t id) const {
    if (auto* tm = TaskManager::Instance()) tm->receiveMsgfromTask(id);
}

void Pickables::LeaveDetection() {
    auto* d = Player_Detection::Instance();
    // Clears the caption only when this item is the detected one, so another object's caption is
    // left alone.
    if (d && d->CurrentDetectedItem.Get() == this) {
        d->CurrentDetectedItem.Reset();
        d->SetInfoCrossHairTxt("");
    }
    showHighlight(false);
}

void Pickables::ForgetDetection() {
    showHighlight(false);
    auto* d = Player_Detection::Instance();
    if (!d) return;
    if (auto* current = d->CurrentDetectedItem.Get(); current && current != this) current->GotUnDetect();
    d->CurrentDetectedItem.Reset();
    d->SetInfoCrossHairTxt("");
}

void Pickables::AttachToHand(bool resetRotation) {
    auto* d = Player_Detection::Instance();
    engine::Transform& t = GetTransform();
    t.SetParent(d ? d->Hand() : nullptr);
    t.SetLocalPosition({0, 0, 0});
    if (resetRotation) t.SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    GetGameObject().SetLayer(kCarriedLayer);
}

void Pickables::ActionEvent() {
    auto* d = Player_Detection::Instance();
    // Leaves before any state changes, so a failed pick-up cannot mark the hand as full.
    if (!d || !d->Hand() || d->Interacting) return;
    d->Interacting = true;
    d->Carried = this;
    // Out of the ray's reach from now on: nothing may keep it as the detected object.
    LeaveDetection();
    SpecificOnInteract();
    // An item with DivideScale keeps its local rotation; others are turned to the hand's.
    AttachToHand(!DivideScale);
    if (DivideScale) GetTransform().SetLocalScale(GetTransform().LocalScale() * 0.5f);
    InstallDropHandler();
    if (auto* c = Col.Get()) c->SetEnabled(false);
    if (auto* r = rigid.Get()) r->isKinematic = true;
    OnClickEvents.Invoke();
}

void Pickables::DropEvent() {
    auto* d = Player_Detection::Instance();
    if (!d || d->Carried.Get() != this) return;  // not in the hand
    GetTransform().SetParent(nullptr);
    d->Interacting = false;
    d->Carried.Reset();
    ActionButtonSlot::Show(false);
    if (auto* c = Col.Get()) c->SetEnabled(true);
    if (auto* r = rigid.Get()) r->isKinematic = false;
    // A single-use item is done with once its drop counts for a task; dropped anywhere else it
    // stays within reach until it is put where it counts (a loot bag's snap volume, a drop point),
    // so a drop never leaves the mission unwinnable.
    auto* tm = TaskManager::Instance();
    const bool counted = tm && tm->AwaitsProgress(TaskID);
    SendProgress(TaskID);
    GetGameObject().SetLayer(Reusable || !counted ? kInteractableLayer : kIgnoreRaycastLayer);
    // Whatever is in view is seen afresh by the next pass: with the hand free, a fixture that was
    // detected while the item was carried now takes the button.
    ForgetDetection();
}

void Figures::OnDetect() {
    if (placed_) return;
    Pickables::OnDetect();
}

void Figures::ActionEvent() {
    auto* d = Player_Detection::Instance();
    // Repeats the hand claim of Pickables::ActionEvent instead of calling it, so a change to those
    // steps belongs in both. Progress is sent here at the pick-up, not at the drop.
    if (placed_ || !d || !d->Hand() || d->Interacting) return;
    d->Interacting = true;
    d->Carried = this;
    LeaveDetection();
    SpecificOnInteract();
    AttachToHand(true);
    if (DivideScale) GetTransform().SetLocalScale(GetTransform().LocalScale() * 0.5f);
    SendProgress(TaskID);
    if (auto* c = Col.Get()) c->SetEnabled(false);
    if (auto* r = rigid.Get()) r->isKinematic = true;
    OnClickEvents.Invoke();
    if (auto* fm = FirgureManager::Instance()) fm->CurrentPickFigure = this;
    // A piece leaves the hand only at its drop point.
    ActionButtonSlot::Show(false);
}

void Figures::DropOnThePoint(engine::Transform* T) {
    if (T) GetTransform().SetPositionAndRotation(T->Position(), T->Rotation());
    if (auto* r = rigid.Get()) r->isKinematic = true;
}

void Figures::MarkPlaced() {
    // Checked by both OnDetect and ActionEvent, so a handler installed earlier cannot lift a
    // placed piece.
    placed_ = true;
    GetGameObject().SetLayer(kIgnoreRaycastLayer);
    showHighlight(false);
}
