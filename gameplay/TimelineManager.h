// The scene's cutscene display: the running time of the cutscene in progress and the skip offered
// for a rewarded ad.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"

namespace engine {
class Button;
class PlayableDirector;
class Text;
}  // namespace engine
class TimelineController;

class TimelineManager : public engine::Behaviour {
public:
    static TimelineManager* Instance() { return s_instance.Get().Get(); }

    engine::Ref<TimelineController> timelineController;
    engine::Ref<engine::PlayableDirector> playableDirector;
    engine::Ref<engine::Button> SkipButton;
    engine::Ref<engine::Button> skipFor_TimelinePrompt;
    engine::Ref<engine::GameObject> skipFor_TimelinePromptPanel;
    engine::Ref<engine::GameObject> timelineDurationPanel;
    engine::Ref<engine::Text> timelineDurationText;
    bool IsTimelinePlaying = false;
    bool isTimelineSkipped = false;

    void Awake() override;
    void Update() override;

    // The skip confirmation: the HUD canvas on top (sorting order 2), time stopped, panel shown.
    void Show_Timeline_Panel_Status();
    // Skips for a rewarded ad (through the guarded facade: whatever the ad does, the skip
    // happens): the time scale and the HUD's sorting order come back as they were before the
    // panel, the panel hides and the cutscene finishes at once.
    void SkipTimeline();

private:
    void ClosePanel();
    bool panelOpen_ = false;
    float savedTimeScale_ = 1;
    int savedSortingOrder_ = 0;
    static engine::RunStatic<engine::Ref<TimelineManager>> s_instance;
};
