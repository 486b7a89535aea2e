/*
 * Arms a button through ActionButtonSlot and disarms it after one press or on an explicit
 * EndAssignEvents.
 */
#include "gameplay/ButtonEventsAssign.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "gameplay/ActionButtonSlot.h"

void ButtonEventsAssign::AssignEvents() {
    // The HUD's button is looked up only while none is set, and is then kept for EndAssignEvents
    // to clear and hide.
    if (!Button) Button = ActionButtonSlot::Get();
    engine::Button* b = Button.Get();
    if (!b) return;
    engine::Ref<ButtonEventsAssign> self(this);
    ActionButtonSlot::Install(*b, *this, [self] {
        if (auto* s = self.Get()) s->Events();
    });
}

void ButtonEventsAssign::EndAssignEvents() {
    engine::Button* b = Button.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->GetGameObject().SetActive(false);
}

void ButtonEventsAssign::Events() {
    OnButtonClick.Invoke();
    EndAssignEvents();
}
