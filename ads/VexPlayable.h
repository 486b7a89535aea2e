// Sits on a cutscene's director and reports its start and stop to the scene's cutscene ad
// controller, saying whether skipping this cutscene may show an interstitial.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class PlayableDirector;
}

class VexPlayable : public engine::Behaviour {
public:
    engine::Ref<engine::PlayableDirector> playableDirector;
    bool PlayOnAwake = false;
    bool CanPlayAd = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void playCutscene();
    void OnCutsceneStarted(engine::PlayableDirector& director);
    void OnCutsceneStopped(engine::PlayableDirector& director);

private:
    bool subscribed_ = false;
};
