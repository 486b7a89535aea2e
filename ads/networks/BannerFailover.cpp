/*
 * Decides what happens when a network cannot fill a banner: the other network takes over, or a
 * timed retry goes out through the facade. One shared state holds the tried marks, the back-off
 * and the pending retry, so both networks' adapters work on the same round. BeginRequest opens a
 * round, HandOver moves it on after a failure, and Loaded resets the back-off.
 */
#include "ads/networks/BannerFailover.h"

#include <algorithm>

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/services/PlayerPrefs.h"
#include "persistence/PrefKeys.h"

engine::RunStatic<BannerFailover::State> BannerFailover::s_state;

bool BannerFailover::TutorialDone() { return engine::PlayerPrefs::GetInt(PrefKeys::BannerTutorial) != 0; }

void BannerFailover::BeginRequest(Network network) {
    State& s = s_state.Get();
    // Sets both marks, so nothing from the previous round carries over.
    s.tried[Max] = network == Max;
    s.tried[LevelPlay] = network == LevelPlay;
    // A new request replaces a retry that is still waiting.
    if (s.retry.IsRunning()) engine::Runtime::Current().Sequences().Stop(s.retry);
    s.retry.Reset();
}

bool BannerFailover::GuardsHold() {
    auto* calling = AddsCalling::Instance();
    if (!calling || !calling->ShowFailOverBanner) return false;
    if (AddsCalling::NoAdsPurchased() || calling->isBannerHiddenFromAd) return false;
    auto* adds = Adds::Instance();
    return adds && adds->Banner != Adds::BannerType::None;
}

bool BannerFailover::HandOver(Network failed, engine::Behaviour& owner) {
    if (!GuardsHold()) return false;
    State& s = s_state.Get();
    // After BeginRequest(Max), HandOver(Max) marks LevelPlay and returns true; HandOver(LevelPlay)
    // then finds Max already tried and schedules the retry.
    const Network other = failed == Max ? LevelPlay : Max;
    s.tried[failed] = true;
    if (!s.tried[other]) {
        s.tried[other] = true;
        ++s.handOvers;
        return true;
    }
    if (!s.retry.IsRunning()) {
        engine::Debug::Log("Banner: no network filled the banner; next try in " + std::to_string(static_cast<int>(s.backOff)) + " s");
        s.retry = owner.StartSequence(Retry(s.backOff).Named("BannerFailover.Retry"));
        // Successive waits are 30, 60, 120, 240 and then 240 seconds until Loaded is called.
        s.backOff = std::min(s.backOff * 2, kMaxBackOffSeconds);
    }
    // Until a network fills it, the in-house banner takes the place.
    if (auto* calling = AddsCalling::Instance()) calling->ShowInHouseBannerInstead();
    return false;
}

void BannerFailover::Loaded() { s_state.Get().backOff = kFirstBackOffSeconds; }

bool BannerFailover::Tried(Network network) { return s_state.Get().tried[network]; }

engine::Sequence BannerFailover::Retry(double seconds) {
    co_await engine::WaitRealtime(seconds);
    State& s = s_state.Get();
    // Cleared before the facade is called, since a BeginRequest reached from there would otherwise
    // stop the very sequence that is running.
    s.retry.Reset();
    ++s.retries;
    if (auto* calling = AddsCalling::Instance()) calling->ShowBanner();
}
