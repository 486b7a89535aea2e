/*
 * Simulates two ad networks with timers and seeded random draws. SandboxCore holds the state, with
 * a slot per format and unit, a view per unit and at most one full-screen impression, and reports
 * outcomes through Send methods that SandboxMax and SandboxLevelPlay turn into their own
 * callbacks. Delayed steps run through After, and those tied to a load or an ad compare ids when
 * they fire, because it may be gone by then. A full-screen ad needs initialisation, then a load,
 * then a show, which uses the loaded ad up. The free functions at the end let a host list, close
 * and click ads.
 */
#include "engine/sdk/SandboxNetworks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/sdk/SdkCallbacks.h"
#include "engine/services/Application.h"
#include "engine/services/AppState.h"
#include "engine/time/Time.h"

namespace engine::sdk {

namespace detail {

namespace {
// Each network gets its own stream even when both are given the same seed.
std::uint64_t StreamSeed(Network network, std::uint64_t seed) {
    // Unsigned arithmetic wraps on overflow, which is well defined. With seed 0 the two networks
    // get 0x41 and 0x4C, so even then they start from different values.
    return seed * 0x9E3779B97F4A7C15ull + (network == Network::AppLovin ? 0x41 : 0x4C);
}
const char* SdkLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
        case AdFormat::AppOpen: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
        default: return "MREC";
    }
}
}  // namespace

SandboxCore::SandboxCore(Runtime& runtime, Network network, SandboxNetwork settings)
    : runtime_(runtime), network_(network), settings_(std::move(settings)), rng_(StreamSeed(network, settings_.seed)), alive_(std::make_shared<bool>(true)) {
    backgroundToken_ = runtime_.Get<AppState>().backgroundChanged.Add([this](bool background) { OnBackground(background); });
}

SandboxCore::~SandboxCore() {
    *alive_ = false;
    if (auto* app = runtime_.Find<AppState>()) app->backgroundChanged.Remove(backgroundToken_);
    if (impression_) OnShowing(false);
}

// Watched time is measured on the realtime clock, because OnShowing can set the time scale to 0
// while an ad plays.
double SandboxCore::Now() const { return runtime_.GetClock().realtime; }

// The result lies in [0, 1) and is compared with < against a share, so a share of 0 never happens
// and a share of 1 always does.
double SandboxCore::Roll() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }

// Queues fn with AdNetworks instead of running it here, even for a delay of 0, so the caller
// finishes its own state changes first. The weak pointer guards the captured this: once the
// destructor has run, the queued step does nothing.
void SandboxCore::After(double delay, std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    SdkCallback cb;
    cb.network = network_;
    cb.fire = [alive, fn = std::move(fn)] {
        if (auto a = alive.lock(); a && *a) fn();
    };
    runtime_.Get<AdNetworks>().Post(std::move(cb), delay);
}

const SandboxFormat& SandboxCore::FormatSettings(AdFormat format) const {
    switch (format) {
        case AdFormat::Rewarded: return settings_.rewarded;
        case AdFormat::Banner: return settings_.banner;
        case AdFormat::MRec:
        case AdFormat::Native: return settings_.MediumRect();
        case AdFormat::AppOpen: return settings_.AppOpen();
        default: return settings_.interstitial;
    }
}

// Pixels per point, with 160 dpi as 1. The floor of 0.5 keeps the divisions in IsTablet, Layout
// and Views finite when dpi is reported as 0.
float SandboxCore::Density() const { return std::max(0.5f, Screen::dpi() / 160.0f); }

// The shorter side decides, so rotating the device changes nothing: 1600 x 2560 at 320 dpi gives
// 1600 / 2 = 800 points, a tablet, while 1080 x 1920 at 480 dpi gives 360, a phone.
bool SandboxCore::IsTablet() const { return static_cast<float>(std::min(Screen::width(), Screen::height())) / Density() >= 600.0f; }

AdInfo SandboxCore::Info(AdFormat format, const std::string& unit, const std::string& placement) const {
    AdInfo info;
    info.adUnitId = unit;
    info.adFormat = SdkLabel(format);
    info.networkName = "Sandbox";
    info.placement = placement;
    info.creativeId = std::string("sandbox-") + FormatName(format);
    info.revenue = format == AdFormat::Rewarded ? 0.01 : format == AdFormat::Banner ? 0.0005 : 0.004;
    return info;
}

// Answers by the state of the unit's slot: Loading ignores the call, Ready announces the same ad
// again without a new draw, and Idle starts a timed load whose result is drawn now and delivered
// later.
void SandboxCore::StartLoad(AdFormat format, const std::string& unit) {
    if (!Initialised()) {
        SendLoadFailed(format, unit, {error::kNotInitialised, "the SDK is not initialised"});
        return;
    }
    Slot& slot = slots_[{format, unit}];
    if (slot.state == Slot::State::Loading) return;  // one load at a time per unit
    if (slot.state == Slot::State::Ready) {
        SendLoaded(format, unit);
        return;
    }
    const SandboxFormat& fs = FormatSettings(format);
    // Drawn before the stall check, so a stalled load uses up one random number just as a normal
    // one does and later draws stay in step.
    const bool fill = Roll() < fs.fill;
    // The flag is kept per format, not per unit, and is used up by the first load that gets this
    // far. The slot is not set to Loading, which is what lets a later call through.
    if (stallNext_[format]) {
        // This load never answers; a later load call starts over.
        stallNext_[format] = false;
        runtime_.GetLog().Write(LogLevel::Warning, std::string(NetworkName(network_)) + " sandbox: a " + FormatName(format) + " load stalls");
        return;
    }
    slot.state = Slot::State::Loading;
    const std::uint64_t id = slot.load = ++nextId_;
    After(fs.loadSeconds, [this, format, unit, id, fill] {
        auto it = slots_.find({format, unit});
        if (it == slots_.end() || it->second.load != id || it->second.state != Slot::State::Loading) return;
        if (fill) {
            it->second.state = Slot::State::Ready;
            SendLoaded(format, unit);
        } else {
            it->second.state = Slot::State::Idle;
            SendLoadFailed(format, unit, {error::kNoFill, "No Fill"});
        }
    });
}

bool SandboxCore::IsReady(AdFormat format, const std::string& unit) const {
    auto it = slots_.find({format, unit});
    return it != slots_.end() && it->second.state == Slot::State::Ready;
}

// Turns a ready ad into the current impression, or reports why it cannot. The check for another ad
// comes first and leaves the slot as it is, so a ready ad can still be shown later.
void SandboxCore::StartShow(AdFormat format, const std::string& unit, const std::string& placement) {
    if (impression_) {
        SendDisplayFailed(format, unit, placement, {error::kDisplayFailed, "another ad is on screen"});
        return;
    }
    auto it = slots_.find({format, unit});
    if (!Initialised() || it == slots_.end() || it->second.state != Slot::State::Ready) {
        SendDisplayFailed(format, unit, placement, {error::kNotReady, "no ad is ready"});
        return;
    }
    // The ad is used up before the display draw is looked at, so a show that fails to display also
    // needs a new load.
    it->second.state = Slot::State::Idle;
    const bool appOpen = format == AdFormat::Interstitial && runtime_.Get<AdNetworks>().IsAppOpenImpression(network_);
    const SandboxFormat& play = appOpen ? settings_.AppOpen() : FormatSettings(format);
    // A fixed number of draws per show, so one share does not shift the decisions of the others.
    const double rDisplay = Roll(), rMissing = Roll(), rAfter = Roll(), rInstant = Roll(), rBackground = Roll(), rStall = Roll(), rCover = Roll();
    const FailureShares& f = play.failures;
    // A show soon after the return to the app may make the next load of this format stall. With a
    // window of 5 seconds, a show 3 seconds after the return qualifies and one after 6 does not.
    // This comes before the display check, so a failed display counts too.
    if (Now() - runtime_.Get<AppState>().LastReturnTime() <= settings_.hiddenWindowSeconds && rStall < f.stallAfterHidden) stallNext_[format] = true;
    if (rDisplay < play.displayFailure) {
        SendDisplayFailed(format, unit, placement, {error::kDisplayFailed, "the ad failed to display"});
        return;
    }
    Impression imp;
    imp.id = ++nextId_;
    imp.format = format;
    imp.appOpen = appOpen;
    imp.unit = unit;
    imp.placement = placement;
    imp.play = play;
    imp.shownAt = Now();
    const bool rewarded = format == AdFormat::Rewarded;
    imp.rewardMissing = rewarded && rMissing < f.rewardMissing;
    imp.rewardAfterClose = rewarded && rAfter < f.rewardAfterClose;
    imp.instantCloseReward = rewarded && rInstant < f.rewardOnInstantClose;
    imp.closeOnBackground = rBackground < f.closeOnBackground;
    imp.covers = rCover < f.resumeAfterClose;
    impression_ = imp;
    SendDisplayed(imp);
    OnShowing(true);
    if (imp.covers)
        After(0, [this] {
            if (!runtime_.Get<AppState>().InBackground()) runtime_.Get<AppState>().SendCovered(true);
        });
    if (imp.instantCloseReward) {
        const std::uint64_t id = imp.id;
        // Ends the ad as not watched, yet the reward is still given, because End accepts
        // instantCloseReward in place of a full viewing. No viewer timers are set up for such an
        // ad.
        After(0, [this, id] { End(id, false, false); });
        return;
    }
    impression_->stretchStart = Now();
    ScheduleRest();
}

// Plans what the simulated viewer does from the present point of the ad. It runs at the start and
// again on a return from the background, so the delays cover what is left: with 30 seconds to
// watch and 12 already seen, the end is set 18 seconds ahead.
void SandboxCore::ScheduleRest() {
    Impression& imp = *impression_;
    const std::uint64_t id = imp.id;
    const int stretch = imp.stretch;
    const double watched = imp.Watched(Now());
    const double watch = imp.play.watchSeconds;
    // Timers stay queued when the ad pauses or ends, so each checks itself: the id rejects a later
    // ad, and the stretch rejects a timer set before a pause.
    auto current = [this, id, stretch] { return impression_ && impression_->id == id && impression_->stretch == stretch; };
    switch (imp.play.viewer) {
        case Viewer::Watch:
            After(std::max(0.0, watch - watched), [this, id, current] {
                if (current()) End(id, true, false);
            });
            break;
        case Viewer::Close: {
            const double at = std::min(imp.play.closeSeconds, watch);
            // Closing at or past the watch time counts as a full viewing. With 30 seconds to
            // watch, closeSeconds of 5 ends the ad at 5 without a reward, and 40 ends it at 30
            // with toEnd true.
            const bool toEnd = imp.play.closeSeconds >= watch;
            After(std::max(0.0, at - watched), [this, id, toEnd, current] {
                if (current()) End(id, toEnd, false);
            });
            break;
        }
        case Viewer::Click: {
            const double at = std::min(imp.play.clickSeconds, watch);
            // The flag survives a pause, so a click made before the app went away is not repeated
            // when the timers are planned again.
            if (!imp.clicked)
                After(std::max(0.0, at - watched), [this, current] {
                    if (current()) ClickFullscreen();
                });
            After(std::max(0.0, watch - watched), [this, id, current] {
                if (current()) End(id, true, false);
            });
            break;
        }
    }
}

// Finishes an impression, whether a timer, the host or the background ends it. The id check makes
// a second end of the same ad, or a late timer from an older one, do nothing.
void SandboxCore::End(std::uint64_t id, bool watchedToEnd, bool byBackground) {
    if (!impression_ || impression_->id != id) return;
    const Impression imp = *impression_;
    impression_.reset();
    // A rewarded ad pays out if it was watched to the end and rewardMissing was not drawn, or if
    // it is an instant close; being closed by the background rules out both.
    const bool reward = imp.format == AdFormat::Rewarded && !byBackground && (imp.instantCloseReward || (watchedToEnd && !imp.rewardMissing));
    // The reward goes out either before the closed callback or 0.25 seconds after it, so the game
    // can meet both orders.
    if (reward && !imp.rewardAfterClose) SendReward(imp, 0);
    SendClosed(imp);
    if (reward && imp.rewardAfterClose) SendReward(imp, 0.25);
    OnShowing(false);
    if (imp.covers)
        After(0, [this] {
            if (!runtime_.Get<AppState>().InBackground()) runtime_.Get<AppState>().SendCovered(false);
        });
}

void SandboxCore::OnBackground(bool background) {
    if (!impression_) return;
    if (background && impression_->closeOnBackground) {
        End(impression_->id, false, true);
        return;
    }
    // The ad stops playing while the app is away and goes on from there when it comes back.
    Impression& imp = *impression_;
    // The watched time is saved before the ad is marked paused; raising stretch then makes the
    // timers already queued fail their check.
    if (background && !imp.paused) {
        imp.watchedBefore = imp.Watched(Now());
        imp.paused = true;
        ++imp.stretch;
    } else if (!background && imp.paused) {
        imp.paused = false;
        imp.stretchStart = Now();
        // An instant-close ad has its end queued already, with a check on the id alone, so a pause
        // does not stop it.
        if (!imp.instantCloseReward) ScheduleRest();
    }
}

bool SandboxCore::CloseFullscreen() {
    if (!impression_) return false;
    // The 1e-9 absorbs rounding in the clock arithmetic, so an ad closed at its exact end still
    // counts as watched.
    End(impression_->id, impression_->Watched(Now()) + 1e-9 >= impression_->play.watchSeconds, false);
    return true;
}

bool SandboxCore::ClickFullscreen() {
    if (!impression_) return false;
    impression_->clicked = true;
    SendClicked(*impression_);
    return true;
}

SandboxCore::View* SandboxCore::FindView(const std::string& unit) {
    auto it = views_.find(unit);
    return it == views_.end() ? nullptr : &it->second;
}

const SandboxCore::View* SandboxCore::FindView(const std::string& unit) const {
    auto it = views_.find(unit);
    return it == views_.end() ? nullptr : &it->second;
}

// Replaces any view of the same unit and starts its load at once. The new load id makes a pending
// load of the replaced view drop its result. A view that fails to load stays in views_, but Views
// and ClickView pass over it.
void SandboxCore::CreateView(AdFormat format, const std::string& unit, BannerPosition position, float width, float height) {
    View v;
    v.format = format;
    v.position = position;
    v.width = width;
    v.height = height;
    v.load = ++nextId_;
    views_[unit] = v;
    if (!Initialised()) {
        SendViewLoadFailed(unit, v, {error::kNotInitialised, "the SDK is not initialised"});
        return;
    }
    const SandboxFormat& fs = FormatSettings(format);
    const bool fill = Roll() < fs.fill;
    const std::uint64_t id = v.load;
    After(fs.loadSeconds, [this, unit, id, fill] {
        View* view = FindView(unit);
        if (!view || view->load != id) return;
        if (!fill) {
            SendViewLoadFailed(unit, *view, {error::kNoFill, "No Fill"});
            return;
        }
        view->loaded = true;
        SendViewLoaded(unit, *view);
        // A view shown before it loaded counts as on screen only from now; ShowView handles the
        // other order.
        if (view->shown) {
            view->shownAt = Now();
            NoteViewOnScreen(unit, *view);
            ScheduleViewClick(unit);
        }
    });
}

void SandboxCore::DestroyView(const std::string& unit) { views_.erase(unit); }

void SandboxCore::ShowView(const std::string& unit, bool shown) {
    View* v = FindView(unit);
    if (!v || v->shown == shown) return;
    v->shown = shown;
    if (shown && v->loaded) {
        v->shownAt = Now();
        NoteViewOnScreen(unit, *v);
        ScheduleViewClick(unit);
    }
}

// The SDKs have no callback for a banner coming on screen; the trace still records the impression.
void SandboxCore::NoteViewOnScreen(const std::string& unit, const View& v) {
    SdkCallback cb;
    cb.network = network_;
    cb.format = v.format;
    cb.event = AdEvent::Shown;
    cb.name = v.format == AdFormat::Banner ? "banner.onScreen" : "mediumRect.onScreen";
    cb.unit = unit;
    runtime_.Get<AdNetworks>().Post(std::move(cb));
}

// The unit must belong to an existing view, as the pointer is used unchecked. clickScheduled
// limits a view to one automatic click, so hiding and showing it again does not add another.
void SandboxCore::ScheduleViewClick(const std::string& unit) {
    View* v = FindView(unit);
    const SandboxFormat& fs = FormatSettings(v->format);
    if (fs.viewer != Viewer::Click || v->clickScheduled) return;
    v->clickScheduled = true;
    const std::uint64_t id = v->load;
    After(fs.clickSeconds, [this, unit, id] {
        View* view = FindView(unit);
        if (view && view->load == id && view->loaded && view->shown) SendViewClicked(unit, *view);
    });
}

bool SandboxCore::ClickView(AdFormat format, const std::string& unit) {
    View* v = FindView(unit);
    if (!v || !v->loaded || !v->shown) return false;
    // A medium rectangle also accepts a click meant for a native ad; other formats have to match
    // exactly.
    if (format != v->format && !(format == AdFormat::Native && v->format == AdFormat::MRec)) return false;
    SendViewClicked(unit, *v);
    return true;
}

// Works in points from the top left corner. A 1080 x 1920 screen at 480 dpi is 360 x 640 points,
// so a 320 x 50 banner at BottomCenter gets x = (360 - 320) / 2 = 20 and y = 640 - 50 = 590.
ScreenRect SandboxCore::Layout(const View& v) const {
    const float d = Density();
    const float sw = static_cast<float>(Screen::width()) / d, sh = static_cast<float>(Screen::height()) / d;
    ScreenRect r{0, 0, v.width, v.height};
    switch (v.position) {
        case BannerPosition::TopLeft:
        case BannerPosition::CenterLeft:
        case BannerPosition::BottomLeft: r.x = 0; break;
        case BannerPosition::TopCenter:
        case BannerPosition::Centered:
        case BannerPosition::BottomCenter: r.x = (sw - v.width) / 2; break;
        default: r.x = sw - v.width; break;
    }
    switch (v.position) {
        case BannerPosition::TopLeft:
        case BannerPosition::TopCenter:
        case BannerPosition::TopRight: r.y = 0; break;
        case BannerPosition::CenterLeft:
        case BannerPosition::Centered:
        case BannerPosition::CenterRight: r.y = (sh - v.height) / 2; break;
        default: r.y = sh - v.height; break;
    }
    return r;
}

std::vector<SandboxView> SandboxCore::Views() const {
    std::vector<SandboxView> out;
    if (impression_) {
        SandboxView v;
        v.network = network_;
        v.format = impression_->appOpen ? AdFormat::AppOpen : impression_->format;
        v.unit = impression_->unit;
        const float d = Density();
        v.rect = {0, 0, static_cast<float>(Screen::width()) / d, static_cast<float>(Screen::height()) / d};
        v.fullscreen = true;
        v.elapsed = impression_->Watched(Now());
        if (impression_->format == AdFormat::Rewarded) v.remaining = std::max(0.0, impression_->play.watchSeconds - v.elapsed);
        v.closable = true;
        out.push_back(v);
    }
    for (auto& [unit, view] : views_) {
        if (!view.loaded || !view.shown) continue;
        SandboxView v;
        v.network = network_;
        v.format = view.format;
        v.unit = unit;
        v.rect = Layout(view);
        v.elapsed = Now() - view.shownAt;
        out.push_back(v);
    }
    return out;
}

}  // namespace detail

// ---- first network ---------------------------------------------------------------------------

SandboxMax::SandboxMax(Runtime& runtime, const SandboxNetwork& settings) : SandboxCore(runtime, Network::AppLovin, settings) {}

// Calls made while initialising or once initialised do nothing. Without a key neither flag is set
// and no callback comes, so a later call with a key set can still succeed.
void SandboxMax::Initialise() {
    if (initialised_ || initialising_) return;
    if (!keyGiven_) {
        runtime_.GetLog().Write(LogLevel::Error, "AppLovin sandbox: no SDK key was set; the SDK stays uninitialised");
        return;
    }
    initialising_ = true;
    After(settings_.initSeconds, [this] {
        initialising_ = false;
        initialised_ = true;
        callbacks::MaxInitialised();
    });
}

void SandboxMax::CreateBanner(const std::string& unit, BannerPosition position) {
    const float width = IsTablet() ? 728.0f : 320.0f;
    CreateView(AdFormat::Banner, unit, position, width, AdaptiveBannerHeight(width));
}

void SandboxMax::SetBannerWidth(const std::string& unit, float width) {
    if (View* v = FindView(unit); v && width > 0) {
        v->width = width;
        v->height = AdaptiveBannerHeight(width);
    }
}

ScreenRect SandboxMax::BannerLayout(const std::string& unit) const {
    const View* v = FindView(unit);
    return v ? Layout(*v) : ScreenRect{};
}

// Scales the 320 x 50 shape and keeps the result within 50 to 90: width 480 gives 75, and width
// 728 gives 114 after rounding, which is cut to 90.
float SandboxMax::AdaptiveBannerHeight(float width) const { return std::clamp(std::round(width * 50.0f / 320.0f), 50.0f, 90.0f); }

void SandboxMax::CreateMediumRect(const std::string& unit, BannerPosition position) { CreateView(AdFormat::MRec, unit, position, 300, 250); }

void SandboxMax::SetMediumRectWidth(const std::string& unit, float width) {
    if (View* v = FindView(unit); v && width > 0) {
        // Height first, because it needs the old width: 300 x 250 set to width 360 gives 250 * 360
        // / 300 = 300.
        v->height = v->height * width / v->width;
        v->width = width;
    }
}

void SandboxMax::ShowMediationDebugger() {
    runtime_.GetLog().Write(LogLevel::Info, std::string("AppLovin sandbox mediation debugger: SDK key ") + (keyGiven_ ? "set" : "missing") + ", " +
                                                (initialised_ ? "initialised" : "not initialised"));
}

void SandboxMax::SendLoaded(AdFormat format, const std::string& unit) { callbacks::MaxLoaded(format, unit, Info(format, unit)); }
void SandboxMax::SendLoadFailed(AdFormat format, const std::string& unit, const ErrorInfo& e) { callbacks::MaxLoadFailed(format, unit, e); }
void SandboxMax::SendDisplayed(const Impression& imp) {
    const AdInfo info = Info(imp.format, imp.unit, imp.placement);
    callbacks::MaxDisplayed(imp.format, imp.unit, info);
    callbacks::MaxRevenuePaid(imp.format, imp.unit, info);
}
void SandboxMax::SendDisplayFailed(AdFormat format, const std::string& unit, const std::string& placement, const ErrorInfo& e) {
    callbacks::MaxDisplayFailed(format, unit, e, Info(format, unit, placement));
}
void SandboxMax::SendClicked(const Impression& imp) { callbacks::MaxClicked(imp.format, imp.unit, Info(imp.format, imp.unit, imp.placement)); }
void SandboxMax::SendReward(const Impression& imp, double delay) {
    callbacks::MaxRewardReceived(imp.unit, {"reward", 1}, Info(imp.format, imp.unit, imp.placement), delay);
}
void SandboxMax::SendClosed(const Impression& imp) { callbacks::MaxHidden(imp.format, imp.unit, Info(imp.format, imp.unit, imp.placement)); }
void SandboxMax::SendViewLoaded(const std::string& unit, const View& v) {
    callbacks::MaxLoaded(v.format, unit, Info(v.format, unit));
    callbacks::MaxRevenuePaid(v.format, unit, Info(v.format, unit));
}
void SandboxMax::SendViewLoadFailed(const std::string& unit, const View& v, const ErrorInfo& e) { callbacks::MaxLoadFailed(v.format, unit, e); }
void SandboxMax::SendViewClicked(const std::string& unit, const View& v) {
    const AdInfo info = Info(v.format, unit);
    callbacks::MaxClicked(v.format, unit, info);
    callbacks::MaxExpanded(v.format, unit, info);
    callbacks::MaxCollapsed(v.format, unit, info, 1.0);
}

// ---- second network --------------------------------------------------------------------------

namespace {
LevelPlayFormat Lp(AdFormat f) { return f == AdFormat::Rewarded ? LevelPlayFormat::Rewarded : LevelPlayFormat::Interstitial; }
Placement PlacementOf(const std::string& name, AdFormat f) {
    // An empty name is replaced by a default placement for the format; the item name and the
    // amount of 1 are filled in for rewarded ads only.
    return {name.empty() ? (f == AdFormat::Rewarded ? "DefaultRewardedVideo" : "DefaultInterstitial") : name, f == AdFormat::Rewarded ? "Virtual Item" : "", f == AdFormat::Rewarded ? 1 : 0};
}
}  // namespace

SandboxLevelPlay::SandboxLevelPlay(Runtime& runtime, const SandboxNetwork& settings) : SandboxCore(runtime, Network::LevelPlay, settings) {}

void SandboxLevelPlay::Init(const std::string& appKey, const std::vector<LevelPlayFormat>& formats) {
    // Stored before the early returns, so ValidateIntegration lists the formats of the latest call
    // even if that call starts nothing.
    formats_ = formats;
    keyGiven_ = !appKey.empty();
    if (initialised_ || initialising_) return;
    if (!keyGiven_) {
        runtime_.GetLog().Write(LogLevel::Error, "LevelPlay sandbox: Init without an app key; the SDK stays uninitialised");
        return;
    }
    initialising_ = true;
    After(settings_.initSeconds, [this] {
        initialising_ = false;
        initialised_ = true;
        callbacks::LevelPlayInitialised();
    });
}

void SandboxLevelPlay::ValidateIntegration() {
    std::string formats;
    for (auto f : formats_) formats += std::string(formats.empty() ? "" : ", ") + (f == LevelPlayFormat::Interstitial ? "interstitial" : f == LevelPlayFormat::Rewarded ? "rewarded" : "banner");
    std::string meta;
    for (auto& [k, v] : metaData_) meta += (meta.empty() ? "" : ", ") + k + "=" + v;
    runtime_.GetLog().Write(LogLevel::Info, "LevelPlay sandbox integration: app key " + std::string(keyGiven_ ? "given" : "not given yet") + "; formats: " +
                                                (formats.empty() ? "none yet" : formats) + "; meta-data: " + (meta.empty() ? "none" : meta) +
                                                "; pause game while ads show: " + (pauseGame_ ? "on" : "off"));
}

void SandboxLevelPlay::LoadBanner(BannerSize size, BannerPosition position) {
    float w = 320, h = 50;
    switch (size) {
        case BannerSize::Banner: break;
        case BannerSize::Large: h = 90; break;
        case BannerSize::Rectangle: w = 300, h = 250; break;
        case BannerSize::Smart:
            if (IsTablet()) w = 728, h = 90;
            break;
    }
    // The one banner unit is reused, so a second load replaces the first banner. Marking the view
    // shown at once lets it come on screen by itself when the load completes.
    CreateView(AdFormat::Banner, kBannerUnit, position, w, h);
    ShowView(kBannerUnit, true);
}

// The saved scale doubles as the mark that this object paused the game, so the pause is undone
// even if pauseGame_ is off by then. From a scale of 0.5, the ad sets 0 and closing puts 0.5 back.
void SandboxLevelPlay::OnShowing(bool showing) {
    if (showing) {
        if (pauseGame_ && !savedTimeScale_) {
            savedTimeScale_ = Time::timeScale();
            Time::SetTimeScale(0);
        }
    } else if (savedTimeScale_) {
        // Someone else may have set the scale meanwhile: only our own pause is undone.
        if (Time::timeScale() == 0) Time::SetTimeScale(*savedTimeScale_);
        savedTimeScale_.reset();
    }
}

void SandboxLevelPlay::SendLoaded(AdFormat format, const std::string& unit) {
    if (format == AdFormat::Rewarded)
        callbacks::LevelPlayRewardedAvailable(Info(format, unit));
    else
        callbacks::LevelPlayInterstitialReady(Info(format, unit));
}
// A failed rewarded load is reported as unavailable, without the error; the interstitial callback
// does carry it.
void SandboxLevelPlay::SendLoadFailed(AdFormat format, const std::string&, const ErrorInfo& e) {
    if (format == AdFormat::Rewarded)
        callbacks::LevelPlayRewardedUnavailable();
    else
        callbacks::LevelPlayInterstitialLoadFailed(e);
}
void SandboxLevelPlay::SendDisplayed(const Impression& imp) {
    const AdInfo info = Info(imp.format, imp.unit, PlacementOf(imp.placement, imp.format).name);
    callbacks::LevelPlayOpened(Lp(imp.format), info);
    if (imp.format == AdFormat::Interstitial) callbacks::LevelPlayInterstitialShowSucceeded(info);
    callbacks::LevelPlayImpression({imp.unit, "Sandbox", info.placement, info.revenue});
}
void SandboxLevelPlay::SendDisplayFailed(AdFormat format, const std::string& unit, const std::string& placement, const ErrorInfo& e) {
    callbacks::LevelPlayShowFailed(Lp(format), e, Info(format, unit, PlacementOf(placement, format).name));
}
void SandboxLevelPlay::SendClicked(const Impression& imp) {
    const Placement p = PlacementOf(imp.placement, imp.format);
    callbacks::LevelPlayClicked(Lp(imp.format), p, Info(imp.format, imp.unit, p.name));
}
void SandboxLevelPlay::SendReward(const Impression& imp, double delay) {
    const Placement p = PlacementOf(imp.placement, imp.format);
    callbacks::LevelPlayRewarded(p, Info(imp.format, imp.unit, p.name), delay);
}
void SandboxLevelPlay::SendClosed(const Impression& imp) {
    callbacks::LevelPlayClosed(Lp(imp.format), Info(imp.format, imp.unit, PlacementOf(imp.placement, imp.format).name));
}
void SandboxLevelPlay::SendViewLoaded(const std::string& unit, const View& v) {
    const AdInfo info = Info(v.format, unit);
    callbacks::LevelPlayBannerLoaded(info);
    callbacks::LevelPlayImpression({unit, "Sandbox", "", info.revenue});
}
void SandboxLevelPlay::SendViewLoadFailed(const std::string&, const View&, const ErrorInfo& e) { callbacks::LevelPlayBannerLoadFailed(e); }
void SandboxLevelPlay::SendViewClicked(const std::string& unit, const View& v) {
    const AdInfo info = Info(v.format, unit);
    callbacks::LevelPlayClicked(LevelPlayFormat::Banner, {}, info);
    callbacks::LevelPlayBannerScreenPresented(info);
    callbacks::LevelPlayBannerScreenDismissed(info, 1.0);
}

// ---- hosts -----------------------------------------------------------------------------------

namespace {
// Lists the sandboxes of the current runtime, first network first. The cast yields null for a
// backend that is not a sandbox, which is then left out; without a runtime or AdNetworks the list
// is empty.
std::vector<detail::SandboxCore*> Sandboxes() {
    std::vector<detail::SandboxCore*> out;
    auto* rt = Runtime::CurrentOrNull();
    if (!rt) return out;
    auto* n = rt->Find<AdNetworks>();
    if (!n) return out;
    if (auto* s = dynamic_cast<detail::SandboxCore*>(&n->Max())) out.push_back(s);
    if (auto* s = dynamic_cast<detail::SandboxCore*>(&n->LevelPlay())) out.push_back(s);
    return out;
}
}  // namespace

std::vector<SandboxView> SandboxViews() {
    std::vector<SandboxView> views;
    for (auto* s : Sandboxes())
        for (auto& v : s->Views()) views.push_back(v);
    // Full-screen ads move to the front while the order within each group stays: banner A,
    // full-screen B, banner C becomes B, A, C.
    std::stable_partition(views.begin(), views.end(), [](const SandboxView& v) { return v.fullscreen; });
    return views;
}

// Closes at most one ad per call, the first network's if both have one on screen.
bool SandboxCloseAd() {
    for (auto* s : Sandboxes())
        if (s->CloseFullscreen()) return true;
    return false;
}

bool SandboxClickAd() {
    for (auto* s : Sandboxes())
        if (s->ClickFullscreen()) return true;
    return false;
}

// A network other than AppLovin is taken as LevelPlay. The result is false when there is no
// AdNetworks, when that backend is not a sandbox, or when ClickView finds no loaded and shown view
// that matches.
bool SandboxClickView(Network network, AdFormat format, const std::string& unit) {
    auto* rt = Runtime::CurrentOrNull();
    auto* n = rt ? rt->Find<AdNetworks>() : nullptr;
    if (!n) return false;
    auto* s = network == Network::AppLovin ? dynamic_cast<detail::SandboxCore*>(&n->Max()) : dynamic_cast<detail::SandboxCore*>(&n->LevelPlay());
    return s && s->ClickView(format, unit);
}

}  // namespace engine::sdk
