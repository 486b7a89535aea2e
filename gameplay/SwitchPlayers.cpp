/*
 * Moves control to one character of the list. Everything is switched off first, then the game
 * manager and navigation are pointed at the chosen entry, and only then is it switched on, so code
 * run by its activation already finds the new player.
 */
#include "gameplay/SwitchPlayers.h"

#include "engine/core/Debug.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/render/Camera.h"
#include "gameplay/GameManager.h"

engine::RunStatic<engine::Ref<SwitchPlayers>> SwitchPlayers::s_instance;

void SwitchPlayers::Awake() {
    if (!s_instance.Get()) s_instance = engine::Ref<SwitchPlayers>(this);
}

void SwitchPlayers::SwitchPlayer(int val) {
    if (val < 0 || val >= static_cast<int>(playerData.size())) {
        engine::Debug::LogWarning("SwitchPlayer: no player " + std::to_string(val) + " of " + std::to_string(playerData.size()));
        return;
    }
    // The chosen entry is switched off too; an object shared by two entries therefore still ends
    // up on.
    for (auto& p : playerData) {
        if (auto* o = p.playerObj.Get()) o->SetActive(false);
        if (auto* c = p.Controls.Get()) c->SetActive(false);
    }
    PlayersData& chosen = playerData[static_cast<std::size_t>(val)];
    if (auto* gm = GameManager::Instance()) {
        // An entry without a player object sets null, so the previous character does not remain
        // the target.
        gm->player = chosen.playerObj ? engine::Ref<engine::Transform>(&chosen.playerObj->GetTransform()) : nullptr;
        gm->Brain = chosen.Cam;
    }
    if (auto* nav = engine::NavigationSystem::Instance()) {
        nav->playerCamera = chosen.Cam;
        nav->playerTransform = chosen.playerObj ? engine::Ref<engine::Transform>(&chosen.playerObj->GetTransform()) : nullptr;
    }
    if (auto* o = chosen.playerObj.Get()) o->SetActive(true);
    if (auto* c = chosen.Controls.Get()) c->SetActive(true);
}
