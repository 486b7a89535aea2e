/*
 * Runs the overlay that sits over a cutscene. A play or stop report stores the director and the
 * playing flag, starts the overlay sequence and then settles the hint. Both skip buttons lead to
 * SkipCutscene, which acts on the state left by the latest report. MissCount ties the hint to the
 * ads: it is 0 from the report that offers the hint until the next report, and a skip in that span
 * asks for no interstitial.
 */
#include "ads/TimelineAdsController.h"

#include "ads/Adds.h"
#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/TimeDisplay.h"
#include "persistence/PrefKeys.h"

engine::RunStatic<engine::Ref<TimelineAdsController>> TimelineAdsController::s_instance;

void TimelineAdsController::Awake() {
    if (!Instance()) s_instance = engine::Ref<TimelineAdsController>(this);
    engine::Ref<TimelineAdsController> self(this);
    for (auto* button : {SkipBtn.Get(), SkipBigBtn.Get()})
        if (button) button->onClick.AddListener([self] {
            if (auto* c = self.Get()) c->SkipCutscene();
        });
    MissCount = 1;
}

void TimelineAdsController::IsTimelineBeingPlayed(engine::PlayableDirector* Director, bool IsPlaying) {
    playableDirector = engine::Ref<engine::PlayableDirector>(Director);
    IsTimelinePlaying = IsPlaying;
    if (IsPlaying) skipped_ = false;
    // A stop report starts the sequence too: that run switches off the panel and the hint, while
    // the loop of the play report sees the cleared flag and ends.
    if (IsAlive() && GetGameObject().ActiveInHierarchy()) StartSequence(Overlay());
    checkForToturial();
}

engine::Sequence TimelineAdsController::Overlay() {
    if (auto* panel = timelinePanel.Get()) panel->SetActive(IsTimelinePlaying);
    while (true) {
        if (!IsTimelinePlaying) {
            if (auto* hint = Toturial.Get()) hint->SetActive(false);
            co_return;
        }
        auto* d = playableDirector.Get();
        if (auto* text = DurationTxt.Get(); text && d) text->SetText(TimeDisplay::Of(d->time(), d->duration()));
        co_await engine::EndOfFrame();
    }
}

void TimelineAdsController::checkForToturial() {
    if (engine::PlayerPrefs::GetInt(PrefKeys::T_Toturial) != 0) {
        if (auto* hint = Toturial.Get()) hint->SetActive(false);
        MissCount = 1;
        if (auto* bg = BgImage.Get()) bg->SetEnabled(false);
        return;
    }
    if (auto* bg = BgImage.Get()) bg->SetEnabled(true);
    MissCount = 0;
    if (auto* hint = Toturial.Get()) hint->SetActive(true);
    // Stored when the hint is offered, not when a skip is pressed, so the next report already
    // takes the branch above and sets MissCount back to 1.
    engine::PlayerPrefs::SetInt(PrefKeys::T_Toturial, 1);
}

void TimelineAdsController::SkipCutscene() {
    if (skipped_ || !IsTimelinePlaying) return;
    skipped_ = true;
    if (auto* panel = timelinePanel.Get()) panel->SetActive(false);
    if (auto* d = playableDirector.Get()) d->SetTime(d->duration() - 0.1);
    const Adds* settings = Adds::Instance();
    // Without a settings object the rate counts as full.
    const bool fullRate = !settings || settings->Ads == Adds::AdsPercentage::P100;
    if (CanPlayAd && MissCount != 0 && fullRate) {
        AdsManager::Interstitial_Ad();
        AdsManager::Analytics("Timeline_Skipped");
    }
}
