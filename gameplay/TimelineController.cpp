/*
 * Hands the director to the manager before playing it, so the time display and the skip act on
 * this cutscene.
 */
#include "gameplay/TimelineController.h"

#include "engine/core/GameObject.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/Button.h"
#include "gameplay/TimelineManager.h"

void TimelineController::PlayTimeline() {
    if (auto* manager = TimelineManager::Instance()) {
        manager->playableDirector = director;
        manager->timelineController = engine::Ref<TimelineController>(this);
        // Set both ways, so a prompt left showing by an earlier cutscene is hidden when
        // showSkipBtn is false.
        if (auto* prompt = manager->skipFor_TimelinePrompt.Get()) prompt->GetGameObject().SetActive(showSkipBtn);
    }
    if (auto* d = director.Get()) d->Play();
}
