// The cutscene overlay of a scene: running time, two skip buttons and, on the first cutscene of
// an installation, a hint at the skip button. A skip is a moment for an interstitial.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Button;
class Image;
class PlayableDirector;
class Text;
}  // namespace engine

class TimelineAdsController : public engine::Behaviour {
public:
    static TimelineAdsController* Instance() { return s_instance.Get().Get(); }

    engine::Ref<engine::GameObject> timelinePanel;
    engine::Ref<engine::Text> DurationTxt;
    engine::Ref<engine::Button> SkipBtn;
    engine::Ref<engine::Button> SkipBigBtn;
    engine::Ref<engine::GameObject> Toturial;
    engine::Ref<engine::Image> BgImage;
    engine::Ref<engine::PlayableDirector> playableDirector;
    bool IsTimelinePlaying = false;
    bool CanPlayAd = true;
    int MissCount = 1;

    void Awake() override;
    void IsTimelineBeingPlayed(engine::PlayableDirector* Director, bool IsPlaying);
    // Hides the overlay and lets the cutscene finish on its own from 0.1 s before its end; asks
    // for an interstitial when the cutscene allows it, the hint is not offered and the ad rate is
    // full. A cutscene is skipped once, whichever button is pressed.
    void SkipCutscene();
    void checkForToturial();

private:
    engine::Sequence Overlay();
    bool skipped_ = false;
    static engine::RunStatic<engine::Ref<TimelineAdsController>> s_instance;
};
