// Which of several player characters is controlled.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"
#include "gameplay/PlayersData.h"

class SwitchPlayers : public engine::Behaviour {
public:
    static SwitchPlayers* Instance() { return s_instance.Get().Get(); }

    std::vector<PlayersData> playerData;

    void Awake() override;
    // Makes character `val` the controlled one; an index outside the list is refused.
    void SwitchPlayer(int val);

private:
    static engine::RunStatic<engine::Ref<SwitchPlayers>> s_instance;
};
