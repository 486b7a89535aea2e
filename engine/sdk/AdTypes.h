// The values the ad network seams hand to their callbacks (ad and error information, rewards,
// placements), banner positions and sizes, and the names of the "ad" trace records.
#pragma once

#include <string>

namespace engine::sdk {

// The networks as trace records name them.
enum class Network { AppLovin, LevelPlay, InHouse };
// The ad formats as trace records and the sandbox settings name them.
enum class AdFormat { Interstitial, Rewarded, Banner, MRec, Native, AppOpen };
// What happened to an ad: a call into the SDK (Load, Show) or one of its callbacks.
// Retry: a failed load asked again after its back-off; Dropped: a full-screen request refused
// because another full-screen ad was on screen.
enum class AdEvent { Load, Loaded, LoadFailed, Show, Shown, DisplayFailed, Closed, Reward, Click, Retry, Dropped };

// "AppLovin", "LevelPlay", "InHouse".
const char* NetworkName(Network network);
// "interstitial", "rewarded", "banner", "mrec", "native", "app_open".
const char* FormatName(AdFormat format);
// "load", "loaded", "load_failed", "show", "shown", "display_failed", "closed", "reward", "click",
// "retry", "dropped".
const char* EventName(AdEvent event);

// What an SDK tells about one ad in its callbacks.
struct AdInfo {
    std::string adUnitId;
    std::string adFormat;     // the SDK's own label: "INTER", "REWARDED", "BANNER", "MREC"
    std::string networkName;  // the demand source that filled the ad
    std::string placement;
    std::string creativeId;
    double revenue = 0;
    // One line for the adapters' log lines.
    std::string ToString() const;
};

struct ErrorInfo {
    int code = 0;
    std::string message;
    std::string ToString() const;
};

// Error codes of the seams (the same for both networks).
namespace error {
constexpr int kNoFill = 204;
constexpr int kNotInitialised = 1;
constexpr int kNotReady = 2;
constexpr int kDisplayFailed = 3;
constexpr int kInvalidUnit = 4;
}  // namespace error

// The reward a rewarded ad grants (first network).
struct Reward {
    std::string label;
    int amount = 0;
};

// A placement of the second network: its name and reward.
struct Placement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
    std::string ToString() const;
};

// The second network's impression-level revenue report.
struct ImpressionData {
    std::string adUnit;
    std::string adNetwork;
    std::string placement;
    double revenue = 0;
    std::string ToString() const;
};

enum class BannerPosition { TopLeft, TopCenter, TopRight, CenterLeft, Centered, CenterRight, BottomLeft, BottomCenter, BottomRight };
const char* BannerPositionName(BannerPosition position);

// Banner sizes of the second network; Smart adapts to the screen (50 high on a phone, 90 on a tablet).
enum class BannerSize { Banner, Large, Rectangle, Smart };

// A rectangle on screen in the SDK's units (density-independent points, origin top left).
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

}  // namespace engine::sdk
