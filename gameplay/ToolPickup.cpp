/*
 * Adds the tool to the player's weapons, switches to it, announces it, reports progress and hides
 * the pick-up.
 */
#include "gameplay/ToolPickup.h"

#include "engine/core/Debug.h"
#include "gameplay/TaskManager.h"
#include "player/Controller.h"
#include "player/Weapon.h"

void ToolPickup::SpecificOnInteract() {
    engine::GameObject* tool = Tool.Get();
    Controller* c = Controller::Instance();
    // Checked before anything changes, so a failed pick-up stays in the scene and reports no
    // progress.
    if (!tool || !c) {
        engine::Debug::LogWarning("ToolPickup: no tool or no player to take '" + GetGameObject().Name() + "'");
        return;
    }
    c->PickupWeapon(tool);
    // ChangeWeapon needs an index, so the tool is found by its object's name; the first match is
    // taken.
    for (std::size_t i = 0; i < c->m_Weapons.size(); ++i) {
        Weapon* w = c->m_Weapons[i].Get();
        if (w && w->GetGameObject().Name() == tool->Name()) {
            c->ChangeWeapon(static_cast<int>(i));
            break;
        }
    }
    if (auto* tm = TaskManager::Instance()) tm->GiveNotification(tool->Name() + " taken");
    ReportOnce();
    showHighlight(false);
    GetGameObject().SetActive(false);
}
