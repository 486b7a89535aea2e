// One place on screen that shows the publisher's own apps (a slot): it fetches its catalogue and
// pictures, drops the apps already on the device, caches what it fetched, shows a picture or a
// promotional video, rotates, runs the close countdown of the full-screen layout and sends the
// player to the store page on a tap.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/LevelsAdsHandler.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "promo/AppItem.h"
#include "promo/CrossPromoDescriptor.h"
#include "promo/InHouse.h"

namespace engine {
class Button;
class Image;
class Text;
class Texture2D;
class Sprite;
class VideoPlayer;
}  // namespace engine

class CrossPromoController : public engine::Behaviour, public ILevelAdView {
public:
    static constexpr const char* KEY_VERSION = CrossPromoDescriptor::KEY_VERSION;
    static constexpr const char* KEY_APPLIST = CrossPromoDescriptor::KEY_APPLIST;
    static constexpr const char* KEY_IOS = CrossPromoDescriptor::KEY_IOS;
    static constexpr const char* KEY_ANDROID = CrossPromoDescriptor::KEY_ANDROID;
    // Side of the render target a level-list tile plays its video into.
    static constexpr int kLevelAdTextureSize = 512;

    bool ShowAdOnStart = false;
    float RefreshTime = 5;
    std::string DescriptorUrl;
    bool LogOn = false;
    engine::Ref<engine::GameObject> PromoWindow;
    engine::Ref<engine::Button> PlayBtn;
    engine::Ref<engine::Button> OkBtn;
    engine::Ref<engine::Image> PromoImage;
    std::vector<AppItem> Apps;
    InHouse inHouse = InHouse::TopBanner;
    bool UseOldFile = false;
    std::string GAString;
    engine::Ref<engine::Text> AppName;
    engine::Ref<engine::Image> AppIcon;
    engine::Ref<engine::Text> AppOpenAppName;
    engine::Ref<engine::Image> AppOpenAppIcon;
    engine::SequenceHandle m_Coroutine;
    bool IsShowing = false;
    std::function<void()> btnACtion;
    int LastIndex = -1;
    int SelectedIndex = 0;
    engine::Ref<engine::VideoPlayer> m_VideoPlayer;
    std::shared_ptr<engine::Texture2D> renderTexture;
    std::vector<std::string> downloadedFiles;
    std::string parsedjson;
    engine::SequenceHandle Coroutine;
    engine::SequenceHandle ShowingAdCorotine;
    CrossPromoDescriptor descriptor;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void FetchInhouseData();
    void ShowAd();
    void HideInhouseAd();
    bool CanShowVideoAd();
    bool isAppInstalled(const std::string& bundleID);
    bool Inhouse_Diabled();
    void ResetAd(float refreshTime);
    void InhouseAnalytics();
    std::function<void()> getBtnAction(const std::string& id);
    std::shared_ptr<engine::Sprite> GetAppIcon();
    static bool IsFileReadable(const std::string& filePath);
    void ShowBanner();
    void HideNativeBanner();

    // Whether a ShowAd now would put something on screen (in-house ads on, apps or videos to show,
    // no blocking ad); the facade asks before it counts an in-house ad as shown.
    bool CanShow();
    // The store page a tap opens: <store>/store/apps/details?id=<id>; empty for an id that is no
    // package id.
    static std::string StoreUrl(const std::string& id);
    // The catalogue address as fetched: one without a scheme is looked up under the settings'
    // catalogue base, else in the game's content/config folder.
    std::string ResolvedDescriptorUrl() const;
    // The countdown of the close button is running.
    bool CountingDown() const { return countdown_.IsRunning(); }
    int Countdown() const { return counter_; }

    engine::GameObject* LevelAdWindow() override { return PromoWindow.Get(); }

    // Parses a catalogue and logs the entries it dropped.
    std::optional<CrossPromoDescriptor> ParseResponse(const std::string& json, const std::string& baseUrl);

private:
    engine::Sequence DownloadJsonDescriptor(bool refreshOnly);
    engine::Step<> DownloadCatalogue(bool refreshOnly);
    engine::Step<> HandleResponse(std::string responseJson, std::string baseUrl, bool refreshOnly);
    engine::Sequence HandleResponseFromOldFile();
    engine::Step<bool> downloadImage(AppItem item);
    engine::Sequence ShowingInhouseAd(std::uint64_t generation);
    engine::Sequence RefreshAd(float refreshTime, std::uint64_t generation);
    engine::Sequence CloseCounter(std::uint64_t generation);
    engine::Sequence FillRing(std::uint64_t generation);
    void Log(const std::string& line, bool error = false) const;
    bool Blocked();
    bool HasApp(const std::string& id) const;
    engine::GameObject* VideoSurface() const;
    void StopVideo();
    // Takes (true) or lets go of (false) the ad layer's full-screen state for a full-screen kind;
    // false when another ad holds it. Other kinds always answer true.
    bool SetFullScreen(bool on);
    bool FullScreenKind() const;
    LevelsAdsHandler* Holder() const;
    // {"kind": "ad", "network": "InHouse", "format": <kind>, "event", "app", "media"}
    void Trace(const char* event, const std::string& app, bool video);

    engine::SequenceHandle countdown_;
    engine::SequenceHandle ring_;
    engine::SequenceHandle refresh_;
    std::uint64_t generation_ = 0;  // raised by every show and hide: late steps of older ones stop
    int counter_ = 0;
    std::uint64_t fullScreen_ = 0;  // the full-screen state's token while this slot holds it
    bool storeOpened_ = false;
    std::string shownApp_;
};
