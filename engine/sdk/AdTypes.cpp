/*
 * Turns the ad layer's enums and value structs into text. The name functions supply the fixed
 * words used in trace records and return string literals, which callers must not free; the
 * ToString methods build one bracketed line for logs.
 */
#include "engine/sdk/AdTypes.h"

#include <sstream>

namespace engine::sdk {

const char* NetworkName(Network network) {
    switch (network) {
        case Network::AppLovin: return "AppLovin";
        case Network::LevelPlay: return "LevelPlay";
        case Network::InHouse: return "InHouse";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. With no
    // default case above, compilers can warn when a new network lacks a name.
    return "?";
}

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
        case AdFormat::MRec: return "mrec";
        case AdFormat::Native: return "native";
        // AdNetworks::Deliver swaps Interstitial for this format when the impression is marked as
        // app-open.
        case AdFormat::AppOpen: return "app_open";
    }
    return "?";
}

const char* EventName(AdEvent event) {
    switch (event) {
        case AdEvent::Load: return "load";
        case AdEvent::Loaded: return "loaded";
        case AdEvent::LoadFailed: return "load_failed";
        case AdEvent::Show: return "show";
        case AdEvent::Shown: return "shown";
        case AdEvent::DisplayFailed: return "display_failed";
        case AdEvent::Closed: return "closed";
        case AdEvent::Reward: return "reward";
        case AdEvent::Click: return "click";
        case AdEvent::Retry: return "retry";
        case AdEvent::Dropped: return "dropped";
    }
    return "?";
}

const char* BannerPositionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft: return "TopLeft";
        case BannerPosition::TopCenter: return "TopCenter";
        case BannerPosition::TopRight: return "TopRight";
        case BannerPosition::CenterLeft: return "CenterLeft";
        case BannerPosition::Centered: return "Centered";
        case BannerPosition::CenterRight: return "CenterRight";
        case BannerPosition::BottomLeft: return "BottomLeft";
        case BannerPosition::BottomCenter: return "BottomCenter";
        case BannerPosition::BottomRight: return "BottomRight";
    }
    return "?";
}

// The stream prints revenue with six significant digits, so 0.0123456789 becomes 0.0123457, where
// std::to_string would give 0.012346. Empty fields stay in the line with nothing after their
// label.
std::string AdInfo::ToString() const {
    std::ostringstream s;
    s << "[adUnitId: " << adUnitId << ", adFormat: " << adFormat << ", networkName: " << networkName
      << ", placement: " << placement << ", creativeId: " << creativeId << ", revenue: " << revenue << "]";
    return s.str();
}

// Code 204 with the message "No fill" gives "[code: 204, message: No fill]".
std::string ErrorInfo::ToString() const { return "[code: " + std::to_string(code) + ", message: " + message + "]"; }

std::string Placement::ToString() const {
    return "[name: " + name + ", rewardName: " + rewardName + ", rewardAmount: " + std::to_string(rewardAmount) + "]";
}

// Very small revenues switch to scientific notation: 0.00001234 is written as 1.234e-05, which
// anything reading these lines must accept.
std::string ImpressionData::ToString() const {
    std::ostringstream s;
    s << "[adUnit: " << adUnit << ", adNetwork: " << adNetwork << ", placement: " << placement << ", revenue: " << revenue << "]";
    return s.str();
}

}  // namespace engine::sdk
