/*
 * Draws weighted random input events from a seeded generator and plays each through a ScriptPlayer
 * of its own. Apply drives it: it first ends a pause that is due, then lets Act choose an event
 * once the gap has run out, then advances the live players and drops the finished ones. Events
 * pass through Start, which both plays and logs them, so the recording matches what was played.
 * The order of draws from rng_ shapes the run, so adding, removing or moving a draw changes what a
 * seed produces.
 */
#include "app/MonkeyPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/Find.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {

using Json = nlohmann::json;

// Names of the buttons a player could press now: active, interactable, with a name to tap by.
// Sorted, so the choice depends on the seed and the game's state alone.
std::vector<std::string> VisibleButtons() {
    std::vector<std::string> names;
    engine::detail::ForEachLoadedObject([&](engine::GameObject& go) {
        if (!go.ActiveInHierarchy() || go.Name().empty()) return true;
        auto* button = go.GetComponent<engine::Button>();
        if (button && button->IsActiveAndEnabled() && button->interactable) names.push_back(go.Name());
        return true;
    });
    std::sort(names.begin(), names.end());
    // unique removes only neighbours, so the sort must come first. Objects that share a name count
    // once and get no extra weight in the draw.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

double Round(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

MonkeyPlayer::MonkeyPlayer(std::uint64_t seed) : seed_(seed), rng_(seed) {}

// The event is kept in two forms: the log copy carries run time, the played copy has t 0 because
// its player's clock starts at now. An event started at 12.5 is logged with 12.5, and at 12.7 its
// player is given 0.2.
void MonkeyPlayer::Start(Json event, double now) {
    Json shifted = event;
    shifted["t"] = 0;
    event["t"] = now;
    events_.push_back(event);
    live_.push_back({now, ScriptPlayer::FromJson(Json{{"events", Json::array({shifted})}}, "monkey")});
}

void MonkeyPlayer::Act(double now) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto pick = [&](double lo, double hi) { return Round(lo + (hi - lo) * unit(rng_)); };
    const double roll = unit(rng_);
    // The thresholds are cumulative. With no button to tap, a roll such as 0.25 falls through to
    // the next test, where it is below 0.62 and becomes a movement axis.
    if (roll < 0.40) {
        const auto buttons = VisibleButtons();
        if (!buttons.empty()) {
            std::uniform_int_distribution<std::size_t> which(0, buttons.size() - 1);
            Start(Json{{"tap", buttons[which(rng_)]}}, now);
            return;
        }
    }
    if (roll < 0.62) {
        Start(Json{{"axis", unit(rng_) < 0.5 ? "Horizontal" : "Vertical"}, {"value", pick(-1, 1)}, {"for", pick(0.3, 2.0)}}, now);
    } else if (roll < 0.77) {
        Start(Json{{"axis", unit(rng_) < 0.5 ? "Mouse X" : "Mouse Y"}, {"value", pick(-120, 120)}, {"for", pick(0.2, 1.0)}}, now);
    } else if (roll < 0.83) {
        static const char* presses[] = {"Jump", "Run", "Reload"};
        Start(Json{{"press", presses[std::uniform_int_distribution<int>(0, 2)(rng_)]}}, now);
    } else if (roll < 0.87) {
        Start(Json{{"key", std::uniform_int_distribution<int>(48, 57)(rng_)}}, now);
    } else if (roll < 0.93) {
        Start(Json{{"ad", unit(rng_) < 0.8 ? "close" : "click"}}, now);
    } else if (roll < 0.97) {
        static const char* answers[] = {"rate", "remind", "decline", "yes", "no", "ok"};
        Start(Json{{"popup", answers[std::uniform_int_distribution<int>(0, 5)(rng_)]}}, now);
    } else if (resumeAt_ < 0) {
        // A negative resumeAt_ means no pause is pending, so pauses never nest; a roll of 0.97 or
        // more during a pause starts nothing.
        Start(Json{{"app", "pause"}}, now);
        resumeAt_ = now + pick(0.5, 3.0);
    }
}

void MonkeyPlayer::Apply(double now) {
    if (resumeAt_ >= 0 && now >= resumeAt_) {
        Start(Json{{"app", "resume"}}, now);
        resumeAt_ = -1;
    }
    if (now >= next_) {
        Act(now);
        std::uniform_real_distribution<double> gap(0.1, 0.8);
        next_ = now + gap(rng_);
    }
    for (auto& l : live_) l.player.Apply(now - l.start);
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](const Live& l) { return l.player.Finished(); }), live_.end());
}

Json MonkeyPlayer::Recorded() const { return Json{{"seed", seed_}, {"events", events_}}; }
