/*
 * Turns requested ad SDK events into queued deliveries for two networks. Each public function
 * describes one event and hands it to the local Post, which binds it to the AdNetworks object
 * current at that moment and queues it there with its delay. When the entry runs, its lambda finds
 * the matching event set on that object and invokes one event with copies of the arguments. The
 * small helpers choose the event set, the recorded format and the dotted name. No state is kept
 * here and no event implies another, so a load, display and hide sequence takes three calls.
 */
#include "engine/sdk/SdkCallbacks.h"

#include "engine/sdk/AdNetworks.h"

namespace engine::sdk::callbacks {

namespace {

// An empty `event` leaves the record with its name alone, for callbacks that are not classed as an
// AdEvent. The strings and `fire` come by value so that they can be moved into the entry, which
// has to outlive this call.
void Post(Network network, AdFormat format, std::optional<AdEvent> event, std::string name, std::string unit, std::function<void(AdNetworks&)> fire,
          double delay) {
    // Looked up now, not at delivery: a delayed callback goes to the object that was current when
    // it was posted, even if another has become current since.
    AdNetworks& nets = AdNetworks::Current();
    // The lambda keeps this plain pointer, which owns nothing, so the object must still exist when
    // the entry runs.
    AdNetworks* target = &nets;
    nets.Post({network, format, event, std::move(name), std::move(unit), [target, fire = std::move(fire)] { fire(*target); }}, delay);
}

// Whatever is not Rewarded gets the interstitial events, so callers that also accept view formats
// test IsView first. The result is a reference because Invoke must reach the listeners registered
// on the object itself.
MaxFullscreenEvents& Fullscreen(AdNetworks& n, AdFormat format) {
    return format == AdFormat::Rewarded ? static_cast<MaxFullscreenEvents&>(n.MaxCallbacks().rewarded) : n.MaxCallbacks().interstitial;
}
// Meant for view formats: Interstitial or Rewarded passed here would reach the banner events.
MaxViewEvents& View(AdNetworks& n, AdFormat format) { return format == AdFormat::MRec ? n.MaxCallbacks().mediumRect : n.MaxCallbacks().banner; }
// Decides between View and Fullscreen for the callbacks both kinds share: loaded, loadFailed,
// clicked and revenuePaid.
bool IsView(AdFormat format) { return format == AdFormat::Banner || format == AdFormat::MRec || format == AdFormat::Native; }
// Joins event set and event with a dot: Rewarded and "loaded" give "rewarded.loaded". The last
// case takes every format not tested before it, MRec included.
std::string Name(AdFormat format, const char* what) {
    const char* f = format == AdFormat::Interstitial ? "interstitial" : format == AdFormat::Rewarded ? "rewarded" : format == AdFormat::Banner ? "banner" : "mediumRect";
    return std::string(f) + "." + what;
}
// Used for the record alone; the lambdas capture the format as it was passed. Name also puts
// Native under mediumRect, so the record's format and name agree.
AdFormat Traced(AdFormat format) { return format == AdFormat::Native ? AdFormat::MRec : format; }

// Maps to the format enum the record uses. Interstitial is the fallback here and in the Name
// overload below, so a new format has to be added to both.
AdFormat Of(LevelPlayFormat f) {
    return f == LevelPlayFormat::Rewarded ? AdFormat::Rewarded : f == LevelPlayFormat::Banner ? AdFormat::Banner : AdFormat::Interstitial;
}
std::string Name(LevelPlayFormat f, const char* what) {
    return std::string(f == LevelPlayFormat::Rewarded ? "rewarded." : f == LevelPlayFormat::Banner ? "banner." : "interstitial.") + what;
}

}  // namespace

void MaxInitialised(double delay) {
    // The record needs a format although initialisation concerns none, so Interstitial fills the
    // field.
    Post(Network::AppLovin, AdFormat::Interstitial, std::nullopt, "initialised", "", [](AdNetworks& n) { n.MaxCallbacks().initialised.Invoke(); }, delay);
}

// For example, Rewarded with unit "u1" and delay 0.5 queues a Loaded record named
// "rewarded.loaded"; at delivery IsView is false, so the rewarded set's loaded event gets "u1" and
// the info.
void MaxLoaded(AdFormat format, const std::string& unit, const AdInfo& info, double delay) {
    // Capturing by value copies what the reference parameters refer to; the caller's objects may
    // be gone when the entry runs.
    Post(Network::AppLovin, Traced(format), AdEvent::Loaded, Name(format, "loaded"), unit, [=](AdNetworks& n) {
        if (IsView(format))
            View(n, format).loaded.Invoke(unit, info);
        else
            Fullscreen(n, format).loaded.Invoke(unit, info);
    }, delay);
}

void MaxLoadFailed(AdFormat format, const std::string& unit, const ErrorInfo& error, double delay) {
    Post(Network::AppLovin, Traced(format), AdEvent::LoadFailed, Name(format, "loadFailed"), unit, [=](AdNetworks& n) {
        if (IsView(format))
            View(n, format).loadFailed.Invoke(unit, error);
        else
            Fullscreen(n, format).loadFailed.Invoke(unit, error);
    }, delay);
}

// For fullscreen formats only, as there is no IsView branch: Banner would be recorded as
// "banner.displayed" but fire the interstitial event.
void MaxDisplayed(AdFormat format, const std::string& unit, const AdInfo& info, double delay) {
    Post(Network::AppLovin, format, AdEvent::Shown, Name(format, "displayed"), unit, [=](AdNetworks& n) { Fullscreen(n, format).displayed.Invoke(unit, info); },
         delay);
}

void MaxDisplayFailed(AdFormat format, const std::string& unit, const ErrorInfo& error, const AdInfo& info, double delay) {
    Post(Network::AppLovin, format, AdEvent::DisplayFailed, Name(format, "displayFailed"), unit,
         [=](AdNetworks& n) { Fullscreen(n, format).displayFailed.Invoke(unit, error, info); }, delay);
}

void MaxClicked(AdFormat format, const std::string& unit, const AdInfo& info, double delay) {
    Post(Network::AppLovin, Traced(format), AdEvent::Click, Name(format, "clicked"), unit, [=](AdNetworks& n) {
        if (IsView(format))
            View(n, format).clicked.Invoke(unit, info);
        else
            Fullscreen(n, format).clicked.Invoke(unit, info);
    }, delay);
}

// Records Closed, the counterpart of Shown in MaxDisplayed, and has the same limit to fullscreen
// formats.
void MaxHidden(AdFormat format, const std::string& unit, const AdInfo& info, double delay) {
    Post(Network::AppLovin, format, AdEvent::Closed, Name(format, "hidden"), unit, [=](AdNetworks& n) { Fullscreen(n, format).hidden.Invoke(unit, info); },
         delay);
}

void MaxRevenuePaid(AdFormat format, const std::string& unit, const AdInfo& info, double delay) {
    // Revenue is traced by name only, with no AdEvent, so code that looks at the record's event
    // will not see it.
    Post(Network::AppLovin, Traced(format), std::nullopt, Name(format, "revenuePaid"), unit, [=](AdNetworks& n) {
        if (IsView(format))
            View(n, format).revenuePaid.Invoke(unit, info);
        else
            Fullscreen(n, format).revenuePaid.Invoke(unit, info);
    }, delay);
}

// Takes no format, since the reward event is reached directly through the rewarded set.
void MaxRewardReceived(const std::string& unit, const Reward& reward, const AdInfo& info, double delay) {
    Post(Network::AppLovin, AdFormat::Rewarded, AdEvent::Reward, "rewarded.rewardReceived", unit,
         [=](AdNetworks& n) { n.MaxCallbacks().rewarded.rewardReceived.Invoke(unit, reward, info); }, delay);
}

// For view formats only: it goes straight to View, without the IsView test.
void MaxExpanded(AdFormat format, const std::string& unit, const AdInfo& info, double delay) {
    Post(Network::AppLovin, Traced(format), std::nullopt, Name(format, "expanded"), unit, [=](AdNetworks& n) { View(n, format).expanded.Invoke(unit, info); },
         delay);
}

void MaxCollapsed(AdFormat format, const std::string& unit, const AdInfo& info, double delay) {
    Post(Network::AppLovin, Traced(format), std::nullopt, Name(format, "collapsed"), unit, [=](AdNetworks& n) { View(n, format).collapsed.Invoke(unit, info); },
         delay);
}

void LevelPlayInitialised(double delay) {
    Post(Network::LevelPlay, AdFormat::Interstitial, std::nullopt, "initialised", "", [](AdNetworks& n) { n.LevelPlayCallbacks().initialised.Invoke(); }, delay);
}

void LevelPlayImpression(const ImpressionData& data, double delay) {
    // Impression data arrives for the network as a whole, so Interstitial is again just a filler,
    // whatever ad the data describes.
    Post(Network::LevelPlay, AdFormat::Interstitial, std::nullopt, "impressionData", "", [=](AdNetworks& n) { n.LevelPlayCallbacks().impressionData.Invoke(data); },
         delay);
}

void LevelPlayInterstitialReady(const AdInfo& info, double delay) {
    Post(Network::LevelPlay, AdFormat::Interstitial, AdEvent::Loaded, "interstitial.ready", "",
         [=](AdNetworks& n) { n.LevelPlayCallbacks().interstitial.ready.Invoke(info); }, delay);
}

void LevelPlayInterstitialLoadFailed(const ErrorInfo& error, double delay) {
    Post(Network::LevelPlay, AdFormat::Interstitial, AdEvent::LoadFailed, "interstitial.loadFailed", "",
         [=](AdNetworks& n) { n.LevelPlayCallbacks().interstitial.loadFailed.Invoke(error); }, delay);
}

void LevelPlayInterstitialShowSucceeded(const AdInfo& info, double delay) {
    // No AdEvent here: LevelPlayOpened is what records Shown, so posting both for one interstitial
    // gives a single Shown record.
    Post(Network::LevelPlay, AdFormat::Interstitial, std::nullopt, "interstitial.showSucceeded", "",
         [=](AdNetworks& n) { n.LevelPlayCallbacks().interstitial.showSucceeded.Invoke(info); }, delay);
}

void LevelPlayRewardedAvailable(const AdInfo& info, double delay) {
    Post(Network::LevelPlay, AdFormat::Rewarded, AdEvent::Loaded, "rewarded.available", "",
         [=](AdNetworks& n) { n.LevelPlayCallbacks().rewarded.available.Invoke(info); }, delay);
}

void LevelPlayRewardedUnavailable(double delay) {
    // Loss of availability is recorded as LoadFailed, though the event carries no error;
    // LevelPlayRewardedAvailable is its Loaded counterpart.
    Post(Network::LevelPlay, AdFormat::Rewarded, AdEvent::LoadFailed, "rewarded.unavailable", "",
         [](AdNetworks& n) { n.LevelPlayCallbacks().rewarded.unavailable.Invoke(); }, delay);
}

void LevelPlayRewarded(const Placement& placement, const AdInfo& info, double delay) {
    Post(Network::LevelPlay, AdFormat::Rewarded, AdEvent::Reward, "rewarded.rewarded", "",
         [=](AdNetworks& n) { n.LevelPlayCallbacks().rewarded.rewarded.Invoke(placement, info); }, delay);
}

void LevelPlayOpened(LevelPlayFormat format, const AdInfo& info, double delay) {
    Post(Network::LevelPlay, Of(format), AdEvent::Shown, Name(format, "opened"), "", [=](AdNetworks& n) {
        // Banner has no branch of its own: it would be recorded as "banner.opened" yet fire the
        // interstitial event. LevelPlayShowFailed and LevelPlayClosed share this rule.
        if (format == LevelPlayFormat::Rewarded)
            n.LevelPlayCallbacks().rewarded.opened.Invoke(info);
        else
            n.LevelPlayCallbacks().interstitial.opened.Invoke(info);
    }, delay);
}

void LevelPlayShowFailed(LevelPlayFormat format, const ErrorInfo& error, const AdInfo& info, double delay) {
    Post(Network::LevelPlay, Of(format), AdEvent::DisplayFailed, Name(format, "showFailed"), "", [=](AdNetworks& n) {
        if (format == LevelPlayFormat::Rewarded)
            n.LevelPlayCallbacks().rewarded.showFailed.Invoke(error, info);
        else
            n.LevelPlayCallbacks().interstitial.showFailed.Invoke(error, info);
    }, delay);
}

void LevelPlayClosed(LevelPlayFormat format, const AdInfo& info, double delay) {
    Post(Network::LevelPlay, Of(format), AdEvent::Closed, Name(format, "closed"), "", [=](AdNetworks& n) {
        if (format == LevelPlayFormat::Rewarded)
            n.LevelPlayCallbacks().rewarded.closed.Invoke(info);
        else
            n.LevelPlayCallbacks().interstitial.closed.Invoke(info);
    }, delay);
}

// The placement reaches listeners for Rewarded only; for the other formats it is captured but not
// passed on.
void LevelPlayClicked(LevelPlayFormat format, const Placement& placement, const AdInfo& info, double delay) {
    Post(Network::LevelPlay, Of(format), AdEvent::Click, Name(format, "clicked"), "", [=](AdNetworks& n) {
        if (format == LevelPlayFormat::Rewarded)
            n.LevelPlayCallbacks().rewarded.clicked.Invoke(placement, info);
        else if (format == LevelPlayFormat::Banner)
            n.LevelPlayCallbacks().banner.clicked.Invoke(info);
        else
            n.LevelPlayCallbacks().interstitial.clicked.Invoke(info);
    }, delay);
}

void LevelPlayBannerLoaded(const AdInfo& info, double delay) {
    Post(Network::LevelPlay, AdFormat::Banner, AdEvent::Loaded, "banner.loaded", "", [=](AdNetworks& n) { n.LevelPlayCallbacks().banner.loaded.Invoke(info); },
         delay);
}

void LevelPlayBannerLoadFailed(const ErrorInfo& error, double delay) {
    Post(Network::LevelPlay, AdFormat::Banner, AdEvent::LoadFailed, "banner.loadFailed", "",
         [=](AdNetworks& n) { n.LevelPlayCallbacks().banner.loadFailed.Invoke(error); }, delay);
}

void LevelPlayBannerScreenPresented(const AdInfo& info, double delay) {
    // Like the dismissed and leftApplication callbacks below, this one is traced by name without
    // an AdEvent; a banner's click is recorded by LevelPlayClicked.
    Post(Network::LevelPlay, AdFormat::Banner, std::nullopt, "banner.screenPresented", "",
         [=](AdNetworks& n) { n.LevelPlayCallbacks().banner.screenPresented.Invoke(info); }, delay);
}

void LevelPlayBannerScreenDismissed(const AdInfo& info, double delay) {
    Post(Network::LevelPlay, AdFormat::Banner, std::nullopt, "banner.screenDismissed", "",
         [=](AdNetworks& n) { n.LevelPlayCallbacks().banner.screenDismissed.Invoke(info); }, delay);
}

void LevelPlayBannerLeftApplication(const AdInfo& info, double delay) {
    Post(Network::LevelPlay, AdFormat::Banner, std::nullopt, "banner.leftApplication", "",
         [=](AdNetworks& n) { n.LevelPlayCallbacks().banner.leftApplication.Invoke(info); }, delay);
}

}  // namespace engine::sdk::callbacks
