/*
 * Compares the name of the held weapon's object with RequiredTool, then either refuses with a
 * notice or opens for good.
 */
#include "gameplay/ToolLock.h"

#include "engine/core/GameObject.h"
#include "gameplay/TaskManager.h"
#include "player/Controller.h"
#include "player/Weapon.h"

void ToolLock::ActionEvent() {
    // Once open, a press does nothing, not even OnClickEvents.
    if (IsUnlocked) return;
    OnClickEvents.Invoke();
    SpecificOnInteract();
}

void ToolLock::SpecificOnInteract() {
    if (HeldTool() != RequiredTool) {
        OnRefused.Invoke();
        if (auto* tm = TaskManager::Instance()) tm->GiveNotification(Notice());
        return;
    }
    IsUnlocked = true;
    showHighlight(false);
    GetGameObject().SetLayer(kIgnoreRaycastLayer);
    ReportOnce();
    OnUnlocked.Invoke();
}

std::string ToolLock::Notice() const { return LockedNotice.empty() ? "You need the " + RequiredTool : LockedNotice; }

std::string ToolLock::HeldTool() {
    Controller* c = Controller::Instance();
    if (!c) return "";
    Weapon* w = c->currentWeapon.Get();
    // A current weapon whose object is inactive counts as empty hands, so a tool that is put away
    // opens nothing.
    return w && w->GetGameObject().ActiveInHierarchy() ? w->GetGameObject().Name() : "";
}
