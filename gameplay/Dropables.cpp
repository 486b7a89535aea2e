/*
 * Takes a fixture from being looked at to being pressed. OnDetect puts ActionEvent on the shared
 * button; a press fires the click event, then the subclass's SpecificOnInteract, then ReportOnce.
 * While the player carries something, OnDetect offers nothing and the item name is empty.
 */
#include "gameplay/Dropables.h"

#include "engine/core/GameObject.h"
#include "gameplay/ActionButtonSlot.h"
#include "gameplay/Highlight.h"
#include "gameplay/Player_Detection.h"
#include "gameplay/TaskManager.h"

namespace {

bool Carrying() {
    auto* d = Player_Detection::Instance();
    return d && d->Interacting;
}

}  // namespace

void Dropables::Start() {
    if (auto* h = Hud.Get()) h->SetActive(false);
    GetGameObject().SetLayer(kInteractableLayer);
    SetOutLine();
}

void Dropables::SetOutLine() { Highlight::Prepare(outline, IsHighlightable, GetGameObject()); }

void Dropables::showHighlight(bool status) { Highlight::Show(outline, status); }

void Dropables::SetActionBtn() {
    // The button can outlive this fixture, so the handler holds a Ref and does nothing once the
    // fixture is gone.
    engine::Ref<Dropables> self(this);
    ActionButtonSlot::Install(*this, [self] {
        if (auto* d = self.Get()) d->ActionEvent();
    });
}

void Dropables::OnDetect() {
    if (Carrying()) return;
    SetActionBtn();
    showHighlight(true);
}

void Dropables::GotUnDetect() {
    // While something is carried, the button is left as it is.
    if (!Carrying()) ActionButtonSlot::Show(false);
    showHighlight(false);
}

void Dropables::ActionEvent() {
    OnClickEvents.Invoke();
    SpecificOnInteract();
    ReportOnce();
}

void Dropables::ReportOnce() {
    if (IsDone) return;
    if (auto* tm = TaskManager::Instance()) tm->receiveMsgfromTask(TaskID);
    IsDone = true;
}

std::string Dropables::GetItemName() { return Carrying() ? std::string() : ItemName; }
