/*
 * Plays a scripted player against the game's ad objects and the sandbox networks in a headless
 * runtime, then reports what happened as JSON and, if asked, as an SVG timeline. Simulate prepares
 * the settings and seeds, and Simulation::Run builds the objects and steps the frames. Each frame
 * applies the actions that are due, ticks the runtime and then reads the new trace records, which
 * are the main source of the counts. All times come from one simulated clock, now_. The report is
 * built while the runtime still exists, because it questions the live ad components.
 */
#include "app/AdsSimulate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "ads/AdLoadingPrompt.h"
#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsManager.h"
#include "ads/AdsProvider.h"
#include "ads/VexAnalytics.h"
#include "ads/VexTimer.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "ads/networks/BannerFailover.h"
#include "ads/networks/LevelPlayAdsManager.h"
#include "app/AdsTimelinePlot.h"
#include "app/RunSettings.h"
#include "app/RunSetup.h"
#include "app/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/JsonFile.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/sdk/SandboxNetworks.h"
#include "engine/services/Application.h"
#include "engine/services/AppState.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/services/Web.h"
#include "engine/time/Time.h"

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace {

// These strings are compared with the "network" values of the trace records and used as map keys,
// so they must match them letter for letter.
const char* const kNetworks[] = {"AppLovin", "LevelPlay"};
const char* const kFormats[] = {"interstitial", "rewarded", "app_open", "banner", "mrec", "native"};
// Scan counts every event name it meets, but only these nine are printed per format; "retry" and
// "dropped" reach the report through counters of their own.
const char* const kEvents[] = {"load", "loaded", "load_failed", "show", "shown", "display_failed", "closed", "reward", "click"};

// The scripted player's decisions come from a generator of their own, so the networks' and the
// game's random sequences are the same as in a run without the player.
class Dice {
public:
    // Multiplying by an odd constant is one-to-one modulo 2^64, so two different run seeds never
    // give this generator the same start value.
    explicit Dice(std::uint64_t seed) : rng_(seed * 0x9E3779B97F4A7C15ull + 0x7F4A7C15ull) {}
    // Each draw moves the generator on, so adding, removing or reordering draws changes every
    // later action of the script for a given seed.
    double Between(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    bool Chance(double p) { return Between(0, 1) < p; }

private:
    std::mt19937_64 rng_;
};

enum class Act { LevelStart, Pause, Resume, Background, Foreground, Completed, Failed, Rewarded };

// One step of the script; `at` is in simulated seconds, before Run adds the delay caused by ads
// that cover the game.
struct Action {
    double at;
    Act act;
};

// The player: levels of 30 to 120 s, some paused, some interrupted by a switch to another app,
// 70 % completed, each followed by an interstitial opportunity and every other one by a rewarded request.
std::vector<Action> PlayerScript(double seconds, Dice& dice) {
    std::vector<Action> out;
    // The first level starts at 12 s. Run passes its length less 20 s, so a run of 32 s or less
    // has an empty script and only the ad layer's own timers act.
    double t = 12;
    while (t < seconds) {
        out.push_back({t, Act::LevelStart});
        const double length = dice.Between(30, 120);
        // A cursor inside the level. For a level from 12 to 52 s it may pause at 22, resume at 27
        // and leave for another app at 37; 15 s away then moves the level's end to 67.
        double inLevel = t + dice.Between(8, 20);
        const double end = t + length;
        // The cursor is at most 20 s in here and a resume at most 28 s in, below the shortest
        // level of 30 s, so a resume comes before the level's end.
        if (dice.Chance(0.3) && inLevel < end) {
            out.push_back({inLevel, Act::Pause});
            inLevel += dice.Between(3, 8);
            out.push_back({inLevel, Act::Resume});
            inLevel += dice.Between(5, 15);
        }
        double extra = 0;
        // After a pause the cursor can be 43 s in, past the end of a short level; the test then
        // leaves the app switch out, although its chance has been drawn.
        if (dice.Chance(0.2) && inLevel < end) {
            const double away = dice.Between(2, 20);
            out.push_back({inLevel, Act::Background});
            out.push_back({inLevel + away, Act::Foreground});
            extra = away;
        }
        // The time away is added to the end, so the return to the game comes before the level's
        // result.
        t = end + extra;
        out.push_back({t, dice.Chance(0.7) ? Act::Completed : Act::Failed});
        // The request comes 1 to 3 s after the result and the next level 6 s after it at the
        // earliest, so the two don't cross.
        if (dice.Chance(0.5)) out.push_back({t + dice.Between(1, 3), Act::Rewarded});
        t += dice.Between(6, 12);
    }
    // Run walks the list with a single index and needs it in time order; actions with equal times
    // keep the order in which they were added.
    std::stable_sort(out.begin(), out.end(), [](const Action& a, const Action& b) { return a.at < b.at; });
    return out;
}

// Combines a network's configured seed with the run's seed. The salt separates networks that have
// the same configured seed, and the final shift folds high bits into the low ones. With seed 0
// only the base and the salt decide.
std::uint64_t MixSeed(std::uint64_t base, std::uint64_t seed, std::uint64_t salt) {
    std::uint64_t x = base ^ (seed * 0xBF58476D1CE4E5B9ull) ^ (salt * 0x94D049BB133111EBull);
    x ^= x >> 31;
    return x;
}

// Follows one rewarded request from the tap to its outcome. RewardedRequest fills in how the call
// went, the reward callback sets `paid`, and Scan adds the times and the network's own reward; a
// time of -1 means not seen yet.
struct RewardRequest {
    bool paid = false;
    bool video = false;
    std::string network;
    double shownAt = -1;
    double closedAt = -1;
    bool networkReward = false;
    bool dropped = false;  // refused: a full-screen ad was on screen
};

class Simulation {
public:
    Simulation(const AdsSimulate::Options& o, const engine::sdk::AdSettings& settings)
        : options_(o), settings_(settings), dice_(o.seed) {}

    ojson Run() {
        engine::RuntimeOptions ro;
        ro.contentDir = options_.contentDir;
        ro.seed = options_.seed;
        ro.headless = true;
        engine::Runtime rt(ro);
        // Capture has to be on before the ad objects exist, since events that are not recorded are
        // missing from the counts.
        rt.GetTrace().SetCapture(true);
        // A fresh install every time, and no file anywhere: no data folder, preferences in memory,
        // links recorded rather than opened.
        rt.Install<engine::PlatformService>(
            std::make_unique<engine::PlatformService>(std::filesystem::path(), std::make_unique<engine::RecordingUrlOpener>(), true));
        rt.Install<engine::PrefsService>(std::make_unique<engine::PrefsService>());
        rt.Install<engine::WebService>(std::make_unique<engine::WebService>());
        engine::sdk::InstallAdNetworks(rt, settings_);
        if (!options_.configUrl.empty()) AddIds::OverrideJsonLink(options_.configUrl);
        Build();

        // The configuration download answers on the wall clock: frames that take no time run until it
        // has, so that the same seed gives the same report however busy the machine is.
        const auto wallStart = std::chrono::steady_clock::now();
        // Without a link the loop is skipped. After 60 s of wall time the run goes on with the
        // settings it has. now_ doesn't move here, so the script's times count from the end of the
        // wait.
        while (!AddIds::Get().JsonLink.empty() && !AdsProvider::Is_JsonLoaded() &&
               std::chrono::steady_clock::now() - wallStart < std::chrono::seconds(60)) {
            rt.Tick(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }

        const double seconds = options_.minutes * 60;
        // No level starts in the last 20 s, but one that started earlier may outlast the run; its
        // remaining actions are then never applied.
        const auto script = PlayerScript(seconds - 20, dice_);
        std::size_t next = 0;
        double late = 0;  // the player cannot tap while a full-screen ad covers the game
        const double kStep = options_.step;
        for (long frame = 0; now_ < seconds; ++frame) {
            // Several actions can fall due in one frame. Covered is asked again for each, because
            // the action just applied may have put an ad on screen.
            while (next < script.size() && script[next].at + late <= now_) {
                const Act act = script[next].act;
                if (Covered() && act != Act::Background && act != Act::Foreground) {
                    // The delay only grows and moves all later actions too, so the gaps between
                    // them stay. If an action planned for 102 s finds an ad that closes at 105 s,
                    // late gains about 3 s and everything after it shifts by as much.
                    late += kStep;
                    break;
                }
                Apply(act);
                ++next;
            }
            // The actions go before the tick and Scan after it, so a rewarded request is already
            // in rewards_ when its records are read. Records are stamped with the time at the
            // frame's end, which makes their times exact to one step.
            rt.Tick(kStep);
            now_ += kStep;
            Scan(rt);
            Account();
            Watch();
        }
        // A cooldown still running at the end has no closing frame, so its window is drawn up to
        // the last moment here.
        if (coolingSince_ >= 0) plot_.CoolDown(coolingSince_, now_);
        // Must stay inside Run: the report uses the component pointers, which are valid only while
        // rt lives. Afterwards Simulate needs just plot_ and the clock.
        return Report();
    }

private:
    // Creates the ad objects and keeps plain pointers to those the simulation calls; the objects
    // belong to the runtime, not to this class.
    void Build() {
        auto& go = engine::GameObject::Create("Ads");
        go.AddComponent<VexAds::VexAnalytics>();
        auto& adds = go.AddComponent<Adds>();
        // The layout the game's scenes give the banner.
        adds.Banner = Adds::BannerType::SmartBanner;
        go.AddComponent<AdsProvider>();
        calling_ = &go.AddComponent<AddsCalling>();
        timer_ = &go.AddComponent<VexAds::VexTimer>();
        max_ = &go.AddComponent<AppLovinAdsManager>();
        levelPlay_ = &go.AddComponent<LevelPlayAdsManager>();
        auto& prompt = engine::GameObject::Create("AdLoading").AddComponent<AdLoadingPrompt>();
        auto& panel = engine::GameObject::Create("AdLoadingPanel");
        panel.SetActive(false);
        prompt.Panel = engine::Ref<engine::GameObject>(&panel);
        // The starting point for Account, which takes each unit the count falls below it as one
        // interstitial refused in the grace period.
        lastMiss_ = AddIds::Get().AdsMissCount;
    }

    void Apply(Act act) {
        auto& app = engine::Runtime::Current().Get<engine::AppState>();
        switch (act) {
            case Act::LevelStart:
                ++levels_;
                // The screen that hid the banner closes: the banner is asked for again.
                calling_->ShowBanner();
                break;
            case Act::Pause:
                ++pauses_;
                // The script follows now_, which goes on with the time scale at 0, so the planned
                // Resume still arrives.
                engine::Time::SetTimeScale(0);
                GameInterstitial();
                break;
            case Act::Resume: engine::Time::SetTimeScale(1); break;
            case Act::Background:
                // An app that is already in the background is neither counted nor sent there
                // again; the Foreground action that follows still brings it back.
                if (app.InBackground()) break;
                ++appSwitches_;
                app.SendToBackground();
                break;
            case Act::Foreground:
                app.ReturnToForeground();
                // Marks the chance for an app-open ad, whether or not one follows, so the network
                // is left empty.
                plot_.Point("app_open", "", AdsTimelinePlot::Mark::Request, now_);
                break;
            case Act::Completed:
                ++completed_;
                GameInterstitial();
                break;
            case Act::Failed:
                ++failed_;
                GameInterstitial();
                break;
            case Act::Rewarded: RewardedRequest(); break;
        }
    }

    bool Covered() const { return max_->IsFullScreenAdShowing() || levelPlay_->IsFullScreenAdShowing(); }

    // Translates the preferred network into the name used in the trace records. It is read at each
    // use, so a change of PrefKey during the run is followed; without an Adds instance the answer
    // is LevelPlay.
    std::string FirstNetwork() const {
        auto* adds = Adds::Instance();
        return adds && adds->PrefKey == Adds::AdPrefKey::Max ? "AppLovin" : "LevelPlay";
    }

    // The shows the last call made, as "ad" records written since `from`.
    std::vector<std::string> ShowsSince(std::size_t from, const char* format) {
        std::vector<std::string> out;
        const auto& records = engine::Runtime::Current().GetTrace().Captured();
        // Sees only what was recorded during the call, in order, so the front of the result is the
        // network that was tried first.
        for (std::size_t i = from; i < records.size(); ++i)
            if (records[i].value("kind", "") == "ad" && records[i].value("event", "") == "show" && records[i].value("format", "") == format)
                out.push_back(records[i].value("network", ""));
        return out;
    }

    // The last call was dropped because a full-screen ad was on screen.
    bool DroppedSince(std::size_t from) {
        const auto& records = engine::Runtime::Current().GetTrace().Captured();
        for (std::size_t i = from; i < records.size(); ++i)
            if (records[i].value("kind", "") == "ad" && records[i].value("event", "") == "dropped") return true;
        return false;
    }

    // Makes the game's interstitial call and works out what became of it by comparing the state
    // before and after. The branches are ordered so that one request ends in one result, and grace
    // and pacing are left to Account, which also counts refusals of requests that did not come
    // from here.
    void GameInterstitial() {
        ++gameInterstitials_;
        plot_.Point("interstitial", "", AdsTimelinePlot::Mark::Request, now_);
        // Settles earlier refusals first, so that the Account at the end adds only those of this
        // call.
        Account();
        // Read before the call, because the call itself may change the cooldown, the grace count
        // and the call count.
        const bool cooling = timer_ && timer_->IsInCoolDown;
        const bool noAds = AddsCalling::NoAdsPurchased();
        const int miss = AddIds::Get().AdsMissCount;
        const int calls = AddsCalling::callCount();
        const std::size_t from = engine::Runtime::Current().GetTrace().Captured().size();
        AdsManager::Interstitial_Ad();
        if (cooling) {
            ++droppedCooldown_;
            plot_.Point("interstitial", "", AdsTimelinePlot::Mark::Drop, now_, "cooldown");
        } else if (noAds) {
            ++droppedNoAds_;
            plot_.Point("interstitial", "", AdsTimelinePlot::Mark::Drop, now_, "no_ads");
        } else if (AddIds::Get().AdsMissCount < miss) {
            // counted by Account()
        } else if (AddsCalling::callCount() > calls && AddsCalling::callCount() % 2 == 0) {
            // counted by Account()
        } else if (DroppedSince(from)) {
            // Not drawn here: Scan reads the same "dropped" record later and PlotRecord draws it.
            ++droppedOnScreenInterstitials_;
        } else {
            // The first show record decides. If the preferred network is AppLovin and the first
            // show names LevelPlay, the request counts as "secondNetwork".
            auto shows = ShowsSince(from, "interstitial");
            if (shows.empty())
                ++fallbacks_["interstitial"]["noFill"];
            else
                ++fallbacks_["interstitial"][shows.front() == FirstNetwork() ? "firstNetwork" : "secondNetwork"];
        }
        Account();
    }

    void RewardedRequest() {
        // The callback keeps the index and not a reference, because it may run after further
        // requests have made the vector move its elements. The entry is added before the call, so
        // a callback that runs at once finds it.
        const std::size_t index = rewards_.size();
        rewards_.emplace_back();
        const std::size_t from = engine::Runtime::Current().GetTrace().Captured().size();
        plot_.Point("rewarded", "", AdsTimelinePlot::Mark::Request, now_);
        calling_->ShowRewardedAds([this, index] { rewards_[index].paid = true; });
        auto shows = ShowsSince(from, "rewarded");
        if (DroppedSince(from)) {
            rewards_[index].dropped = true;
        } else if (shows.empty()) {
            // No video was shown, yet the callback may still pay; the report then counts the
            // request as granted without video.
            ++fallbacks_["rewarded"]["noFill"];
        } else {
            rewards_[index].video = true;
            rewards_[index].network = shows.front();
            ++fallbacks_["rewarded"][shows.front() == FirstNetwork() ? "firstNetwork" : "secondNetwork"];
        }
    }

    // Grace and pacing refusals, whoever asked (the game or the timed interstitial).
    void Account() {
        const int miss = AddIds::Get().AdsMissCount;
        // A fall from 3 to 1 gives two refusals. If the count has risen, the loop does nothing and
        // the baseline simply follows.
        for (int m = miss; m < lastMiss_; ++m) {
            ++droppedGrace_;
            plot_.Point("interstitial", "", AdsTimelinePlot::Mark::Drop, now_, "grace");
        }
        lastMiss_ = miss;
        const int calls = AddsCalling::callCount();
        // Each even call number is a refusal by pacing: going from 3 to 6 calls passes 4, 5 and 6
        // and adds two.
        for (int c = lastCalls_ + 1; c <= calls; ++c)
            if (c % 2 == 0) {
                ++droppedPacing_;
                plot_.Point("interstitial", "", AdsTimelinePlot::Mark::Drop, now_, "pacing");
            }
        lastCalls_ = calls;
    }

    // What is on screen after each frame: two full-screen ads at once is an overlap; and the
    // timed interstitial's cooldown windows for the picture.
    void Watch() {
        int fullscreen = 0;
        for (const auto& v : engine::sdk::SandboxViews())
            if (v.fullscreen) ++fullscreen;
        // Counts only the step from fewer than two full-screen views to two or more, so an overlap
        // that lasts many frames is one overlap.
        if (fullscreen >= 2 && lastFullscreen_ < 2) {
            ++overlaps_;
            plot_.Point("interstitial", "", AdsTimelinePlot::Mark::Overlap, now_);
        }
        lastFullscreen_ = fullscreen;
        const bool cooling = timer_ && timer_->IsInCoolDown;
        if (cooling && coolingSince_ < 0) coolingSince_ = now_;
        if (!cooling && coolingSince_ >= 0) {
            plot_.CoolDown(coolingSince_, now_);
            coolingSince_ = -1;
        }
    }

    void PlotRecord(const std::string& format, const std::string& network, const std::string& event) {
        // Banner, mrec and native records stay in counts_ but are not drawn, and their retries are
        // not counted.
        if (format != "interstitial" && format != "rewarded" && format != "app_open") return;
        using Mark = AdsTimelinePlot::Mark;
        if (event == "dropped") {
            // Includes drops of rewarded, app-open and timed requests, so it can be larger than
            // the figure for the game's own interstitials.
            ++droppedOnScreen_;
            plot_.Point(format, "", Mark::Drop, now_, "on_screen");
        } else if (event == "load") {
            plot_.Point(format, network, Mark::Load, now_);
        } else if (event == "load_failed") {
            plot_.Point(format, network, Mark::LoadFailed, now_);
        } else if (event == "retry") {
            ++retries_[network][format];
            plot_.Point(format, network, Mark::Retry, now_);
        } else if (event == "shown") {
            plot_.ImpressionShown(format, network, now_);
        } else if (event == "closed") {
            plot_.ImpressionClosed(format, network, now_);
        } else if (event == "display_failed") {
            plot_.Point(format, network, Mark::DisplayFailed, now_);
        } else if (event == "reward") {
            plot_.Point(format, network, Mark::Reward, now_);
        }
    }

    // Reads each trace record once, from scanned_ on, and feeds the counts, the picture and the
    // rewarded requests. The captured list must only grow during a run, because scanned_ and the
    // `from` values are positions in it.
    void Scan(engine::Runtime& rt) {
        const auto& records = rt.GetTrace().Captured();
        for (; scanned_ < records.size(); ++scanned_) {
            const json& r = records[scanned_];
            const std::string kind = r.value("kind", "");
            if (kind == "analytics") {
                ++analytics_[r.value("event", "")];
                continue;
            }
            if (kind != "ad") continue;
            const std::string format = r.value("format", ""), network = r.value("network", ""), event = r.value("event", "");
            ++counts_[format][network][event];
            // Keeps the latest time under keys such as "rewarded/LevelPlay/load"; the stuck test
            // in Report builds the same keys.
            last_[format + "/" + network + "/" + event] = now_;
            PlotRecord(format, network, event);
            if (format != "rewarded") continue;
            // Goes from the newest request back, so a record belongs to the latest request with a
            // video on that network. Requests that were dropped or found no ad are passed over.
            for (auto it = rewards_.rbegin(); it != rewards_.rend(); ++it) {
                if (!it->video) continue;
                // A display failure falls through to the other network: the request follows it.
                if (event == "show" && it->shownAt < 0) it->network = network;
                if (it->network != network) continue;
                // Only the first time counts, so a repeated record cannot change the measured
                // length of the video.
                if (event == "shown" && it->shownAt < 0) it->shownAt = now_;
                if (event == "closed" && it->closedAt < 0) it->closedAt = now_;
                if (event == "reward") it->networkReward = true;
                // One record updates one request; without the break older requests on the same
                // network would take it as well.
                break;
            }
        }
    }

    double WatchSeconds(const std::string& network) const {
        return network == "AppLovin" ? settings_.sandbox.appLovin.rewarded.watchSeconds : settings_.sandbox.levelPlay.rewarded.watchSeconds;
    }

    // For an event that never happened the time lies far in the past, so "how long ago" becomes
    // huge and the load counts as overdue without a case of its own.
    double Last(const std::string& key) const {
        auto it = last_.find(key);
        return it == last_.end() ? -1e9 : it->second;
    }

    ojson Report() {
        ojson report;
        report["minutes"] = options_.minutes;
        report["seed"] = options_.seed;
        report["configUrl"] = AddIds::Get().JsonLink;
        // Arrival alone is not enough: a download can have ended and still leave a reason for
        // using the fall-back settings.
        report["configApplied"] = AdsProvider::Is_JsonLoaded() && AdsProvider::FallbackReason().empty();
        report["player"] = {{"levels", levels_},       {"completed", completed_}, {"failed", failed_},
                            {"pauses", pauses_},       {"appSwitches", appSwitches_},
                            {"rewardedRequests", rewards_.size()}};

        ojson formats = ojson::object();
        for (const char* format : kFormats) {
            ojson perNetwork = ojson::object();
            bool any = false;
            for (const char* network : kNetworks) {
                ojson c = ojson::object();
                for (const char* event : kEvents) {
                    // Looking up a missing key adds it with 0, so events that never occurred are
                    // printed as 0 and the map can't be const here.
                    const int n = counts_[format][network][event];
                    c[event] = n;
                    any = any || n > 0;
                }
                perNetwork[network] = c;
            }
            // A format without a single listed event is left out; otherwise both networks appear
            // with all their events.
            if (any) formats[format] = perNetwork;
        }
        report["formats"] = formats;

        ojson fallbacks = ojson::object();
        for (const char* format : {"interstitial", "rewarded"}) {
            fallbacks[format] = {{"firstNetwork", fallbacks_[format]["firstNetwork"]},
                                 {"secondNetwork", fallbacks_[format]["secondNetwork"]},
                                 {"noFill", fallbacks_[format]["noFill"]}};
        }
        fallbacks["banner"] = {{"handOvers", BannerFailover::HandOvers()}, {"retriesAfterBackOff", BannerFailover::Retries()}};
        fallbacks["inHouseShown"] = analytics_["Inhouse_Ad_Shown"];
        report["fallbacks"] = fallbacks;

        report["interstitials"] = {{"gameRequests", gameInterstitials_}, {"droppedByGrace", droppedGrace_}, {"droppedByPacing", droppedPacing_},
                                   {"droppedByCooldown", droppedCooldown_}, {"droppedByNoAds", droppedNoAds_},
                                   {"droppedOnScreen", droppedOnScreenInterstitials_}};

        int withVideo = 0, withoutVideo = 0, lost = 0, notEarned = 0, pending = 0, dropped = 0;
        for (const auto& r : rewards_) {
            if (r.dropped) {
                ++dropped;
                continue;
            }
            // The times are known only to the frame, hence the slack of 0.05 s. With 30 s to
            // watch, a video shown at 100.00 and closed at 129.97 gives 30.02 and counts as
            // watched.
            const bool watched = r.shownAt >= 0 && r.closedAt >= 0 && r.closedAt - r.shownAt + 0.05 >= WatchSeconds(r.network);
            const bool earned = r.networkReward || watched;
            // The order puts each request that wasn't dropped into one group: paid, still showing,
            // lost or not earned. A paid request is never lost, and an open video stays pending
            // even if the network has already rewarded it. Together with the dropped ones the
            // groups add up to the number of requests.
            if (r.paid) {
                (r.video ? withVideo : withoutVideo)++;
            } else if (r.video && r.closedAt < 0) {
                ++pending;
            } else if (earned) {
                ++lost;
            } else {
                ++notEarned;
            }
        }
        report["rewards"] = {{"requests", rewards_.size()}, {"grantedWithVideo", withVideo}, {"grantedWithoutVideo", withoutVideo},
                             {"lost", lost}, {"notEarned", notEarned}, {"stillShowing", pending}, {"droppedOnScreen", dropped}};

        // A format is stuck when it has nothing ready and has not been asked to load for two minutes.
        ojson stuck = ojson::array();
        // Shorter runs skip the test, since two minutes without a load would say little so soon
        // after the start.
        if (now_ >= 180) {
            for (const char* network : kNetworks) {
                IAdsInterface* adapter = std::string(network) == "AppLovin" ? static_cast<IAdsInterface*>(max_) : levelPlay_;
                for (const char* format : {"interstitial", "rewarded"}) {
                    const bool ready = std::string(format) == "interstitial" ? adapter->IsInterstitialLoaded() : adapter->IsRewardedLoaded();
                    // At 600 s, a format with nothing ready and its last load at 450 s has waited
                    // 150 s and is listed.
                    if (!ready && now_ - Last(std::string(format) + "/" + network + "/load") > 120) stuck.push_back(std::string(network) + " " + format);
                }
            }
            // The networks hand the banner to each other, so the later load of the two counts. The
            // banner is stuck if that load has gone more than 300 s without a fill and no retry is
            // pending; one that was never asked for is not.
            double lastBannerLoad = std::max(Last("banner/AppLovin/load"), Last("banner/LevelPlay/load"));
            double lastBannerLoaded = std::max(Last("banner/AppLovin/loaded"), Last("banner/LevelPlay/loaded"));
            if (lastBannerLoad > 0 && lastBannerLoaded < lastBannerLoad && !BannerFailover::RetryPending() && now_ - lastBannerLoad > 300)
                stuck.push_back("banner");
        }
        report["stuck"] = stuck;

        // Two full-screen ads at once (must be 0), requests dropped because one was up, and the
        // loads of each network: their fill, requests per hour and back-off retries.
        report["fullScreen"] = {{"overlaps", overlaps_}, {"droppedOnScreen", droppedOnScreen_}};
        ojson loads = ojson::object();
        // At least one second is assumed, so a run of no length doesn't divide by zero. 20 loads
        // in 600 s give 120 requests per hour.
        const double hours = std::max(now_, 1.0) / 3600.0;
        int retriesTotal = 0;
        for (const char* network : kNetworks) {
            ojson perFormat = ojson::object();
            for (const char* format : {"interstitial", "rewarded"}) {
                // Loads still without an answer count as requests but not in the fill rate: 7
                // filled and 2 failed give 0.778, however many are open.
                const int asked = counts_[format][network]["load"], filled = counts_[format][network]["loaded"], failed = counts_[format][network]["load_failed"];
                const int retried = retries_[network][format];
                retriesTotal += retried;
                perFormat[format] = {{"requestsPerHour", std::round(asked / hours * 10) / 10},
                                     {"fillRate", filled + failed > 0 ? std::round(1000.0 * filled / (filled + failed)) / 1000 : 0.0},
                                     {"retries", retried}};
            }
            loads[network] = perFormat;
        }
        report["loads"] = loads;
        report["retries"] = retriesTotal;
        report["timedInterstitial"] = {{"firings", analytics_["Timer_Ad"]},
                                       {"interval", timer_ ? timer_->TimeToEnd : 0.0f},
                                       {"coolDown", timer_ ? timer_->CoolDownTime : 0.0f},
                                       {"stopped", timer_ ? timer_->Stop : true}};
        return report;
    }

    AdsSimulate::Options options_;
    engine::sdk::AdSettings settings_;
    Dice dice_;
    double now_ = 0;
    // These four point into the runtime that Run creates and must not be used once it has
    // returned.
    AddsCalling* calling_ = nullptr;
    VexAds::VexTimer* timer_ = nullptr;
    AppLovinAdsManager* max_ = nullptr;
    LevelPlayAdsManager* levelPlay_ = nullptr;
    int levels_ = 0, completed_ = 0, failed_ = 0, pauses_ = 0, appSwitches_ = 0;
    int gameInterstitials_ = 0, droppedGrace_ = 0, droppedPacing_ = 0, droppedCooldown_ = 0, droppedNoAds_ = 0;
    int lastMiss_ = 0, lastCalls_ = 0;
    std::vector<RewardRequest> rewards_;
    // Keyed by format, then network, then event.
    std::map<std::string, std::map<std::string, std::map<std::string, int>>> counts_;
    std::map<std::string, std::map<std::string, int>> fallbacks_;
    std::map<std::string, int> analytics_;
    std::map<std::string, double> last_;
    std::size_t scanned_ = 0;
    int overlaps_ = 0, lastFullscreen_ = 0, droppedOnScreen_ = 0, droppedOnScreenInterstitials_ = 0;
    // Start of the cooldown window now open, or -1 when there is none.
    double coolingSince_ = -1;
    std::map<std::string, std::map<std::string, int>> retries_;

public:
    AdsTimelinePlot plot_;
    double Seconds() const { return now_; }
};

}  // namespace

// Accepts a whole settings file, an object with a "sandbox" member or the bare block. "ads" is
// looked for first and its content goes through the same steps, so {"ads": {"sandbox": X}} and
// {"sandbox": X} both give X.
json AdsSimulate::SandboxBlock(const json& file) {
    if (!file.is_object()) throw std::runtime_error("expected a JSON object");
    if (file.contains("ads")) return SandboxBlock(file.at("ads"));
    if (file.contains("sandbox")) return file.at("sandbox");
    return file;
}

ojson AdsSimulate::Simulate(const Options& o) {
    RegisterAllTypes();
    engine::sdk::AdSettings settings;
    if (!o.networksFile.empty()) {
        const json file = engine::JsonFile::Read(o.networksFile);
        try {
            settings = engine::sdk::AdSettings::FromJson({{"sandbox", SandboxBlock(file)}});
        } catch (const std::exception& e) {
            throw std::runtime_error(o.networksFile.string() + ": " + e.what());
        }
    }
    // Mixed in after the file is read, so the seeds given there still matter while another run
    // seed changes both networks.
    settings.sandbox.appLovin.seed = MixSeed(settings.sandbox.appLovin.seed, o.seed, 1);
    settings.sandbox.levelPlay.seed = MixSeed(settings.sandbox.levelPlay.seed, o.seed, 2);
    Simulation sim(o, settings);
    auto report = sim.Run();
    if (!o.plotFile.empty()) {
        std::ofstream file(o.plotFile);
        if (!file) throw std::runtime_error("cannot write " + o.plotFile.string());
        char title[160];
        // A title that is too long is cut to fit the buffer, not written past its end.
        std::snprintf(title, sizeof title, "ads simulate: %.0f min, seed %llu, %d overlaps, %d dropped as on screen, %d retries", o.minutes,
                      static_cast<unsigned long long>(o.seed), report["fullScreen"]["overlaps"].get<int>(),
                      report["fullScreen"]["droppedOnScreen"].get<int>(), report["retries"].get<int>());
        sim.plot_.WriteSvg(file, sim.Seconds(), title);
        if (!file) throw std::runtime_error("cannot write " + o.plotFile.string());
    }
    return report;
}

int AdsSimulate::Run(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    Options o;
    o.minutes = cl.minutes.value_or(10.0);
    o.configUrl = cl.configUrl;
    o.networksFile = cl.networksFile;
    o.seed = cl.seed;
    o.contentDir = RunSetup::ContentDir(cl);
    o.plotFile = cl.plotFile;
    try {
        if (!cl.configFile.empty()) {
            // A settings file: its "ads" block gives the sandbox networks (unless --networks does)
            // and the configuration link (unless --config-url does).
            const RunSettings settings = RunSettings::FromFile(cl.configFile);
            const json file = engine::JsonFile::Read(cl.configFile);
            // The settings file then serves as the networks file, and SandboxBlock finds the block
            // under "ads".
            if (o.networksFile.empty() && file.contains("ads") && file["ads"].contains("sandbox")) o.networksFile = cl.configFile;
            if (o.configUrl.empty() && settings.ads.configUrl) o.configUrl = *settings.ads.configUrl;
        }
        // The simulation finishes before anything is printed, so a failure leaves `out` empty and
        // gives just the message and exit code 2.
        out << Simulate(o).dump(2) << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "tallowby: ads simulate: " << e.what() << "\n";
        return 2;
    }
}
