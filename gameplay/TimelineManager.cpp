#include "gameplay/TimelineManager.h"

#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "gameplay/TimeDisplay.h"
#include "gameplay/UIManager.h"

engine::RunStatic<engine::Ref<TimelineManager>> TimelineManager::s_instance;

void TimelineManager::Awake() { s_instance = engine::Ref<TimelineManager>(this); }

void TimelineManager::Update() {
    if (!IsTimelinePlaying) return;
    // A cutscene started without a controller has no director registered here: nothing to show.
    auto* d = playableDirector.Get();
    auto* text = timelineDurationText.Get();
    if (!d || !text) return;
    text->SetText(TimeDisplay::Of(d->time(), d->duration()));
}

void TimelineManager::Show_Timeline_Panel_Status() {
    if (!panelOpen_) {
        savedTimeScale_ = engine::Time::timeScale();
        if (auto* ui = UIManager::Instance(); ui && ui->mainCanvas) savedSortingOrder_ = ui->mainCanvas->sortingOrder;
        panelOpen_ = true;
    }
    if (auto* ui = UIManager::Instance(); ui && ui->mainCanvas) ui->mainCanvas->sortingOrder = 2;
    engine::Time::SetTimeScale(0);
    if (auto* panel = skipFor_TimelinePromptPanel.Get()) panel->SetActive(true);
}

void TimelineManager::SkipTimeline() {
    AdsManager::Rewarded_Ad({});
    ClosePanel();
    // Finished outright rather than 0.1 s before the end: with the time stopped it would never
    // get there, leaving the player hidden and the cutscene cameras on.
    if (auto* d = playableDirector.Get()) {
        d->JumpToEnd();
    }
}

void TimelineManager::ClosePanel() {
    if (panelOpen_) {
        panelOpen_ = false;
        engine::Time::SetTimeScale(savedTimeScale_ > 0 ? savedTimeScale_ : 1.0f);
        if (auto* ui = UIManager::Instance(); ui && ui->mainCanvas) ui->mainCanvas->sortingOrder = savedSortingOrder_;
    }
    if (auto* panel = skipFor_TimelinePromptPanel.Get()) panel->SetActive(false);
}
