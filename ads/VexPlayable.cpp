/*
 * Links the director on its own object to the cutscene ad controller. Awake looks the director up
 * and subscribes to its two signals, so whatever starts it later, Start or a playCutscene call,
 * needs no report of its own. OnDestroy takes the subscriptions back, and without a director the
 * component does nothing.
 */
#include "ads/VexPlayable.h"

#include "ads/TimelineAdsController.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/timeline/PlayableDirector.h"

void VexPlayable::Awake() {
    playableDirector = engine::Ref<engine::PlayableDirector>(GetGameObject().GetComponent<engine::PlayableDirector>());
    auto* d = playableDirector.Get();
    if (!d || subscribed_) return;
    d->played.Add(this, &VexPlayable::OnCutsceneStarted);
    d->stopped.Add(this, &VexPlayable::OnCutsceneStopped);
    subscribed_ = true;
}

void VexPlayable::Start() {
    if (PlayOnAwake) playCutscene();
}

void VexPlayable::OnDestroy() {
    if (auto* d = playableDirector.Get(); d && subscribed_) {
        d->played.Remove(this, &VexPlayable::OnCutsceneStarted);
        d->stopped.Remove(this, &VexPlayable::OnCutsceneStopped);
    }
    subscribed_ = false;
}

void VexPlayable::playCutscene() {
    if (auto* d = playableDirector.Get()) d->Play();
}

void VexPlayable::OnCutsceneStarted(engine::PlayableDirector& director) {
    if (auto* c = TimelineAdsController::Instance()) {
        // The controller holds one flag for whichever cutscene is running, so it is overwritten at
        // each start, ahead of the report.
        c->CanPlayAd = CanPlayAd;
        c->IsTimelineBeingPlayed(&director, true);
    }
    engine::Debug::Log("Cutscene started!");
}

void VexPlayable::OnCutsceneStopped(engine::PlayableDirector& director) {
    if (auto* c = TimelineAdsController::Instance()) c->IsTimelineBeingPlayed(&director, false);
    engine::Debug::Log("Cutscene ended!");
}
