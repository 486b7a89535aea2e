/*
 * Loads a catalogue of apps, stores their pictures on disk and puts one app at a time on screen as
 * a picture or a video. The two ways in, a plain download and the cached catalogue, both fill
 * Apps, which ShowAd then draws from; videos come from IH_VideoAdsManager instead. Showing,
 * rotating and counting down run as sequences that wait between steps, so ShowAd and HideInhouseAd
 * raise generation_ and a pending step that finds a different number stops. Full-screen kinds must
 * also hold the FullScreenAds token while they are visible, and hiding gives it back.
 */
#include "promo/CrossPromoController.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>
#include <system_error>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsManager.h"
#include "ads/DeviceTypeChecker.h"
#include "ads/FullScreenAds.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "ads/networks/LevelPlayAdsManager.h"
#include "engine/scene/Find.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/io/AtomicFile.h"
#include "engine/scene/Resources.h"
#include "engine/services/Application.h"
#include "engine/services/Web.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "promo/IH_AdsManager.h"
#include "promo/IH_VideoAdsManager.h"
#include "promo/InHouseSettings.h"
#include "promo/Utils.h"

namespace {
bool HasScheme(const std::string& s) {
    auto colon = s.find("://");
    return colon != std::string::npos && colon > 0;
}

// The catalogue position of a downloaded video (the same position when nothing says otherwise).
int CatalogueIndex(const IH_VideoAdsManager& videos, int downloaded) {
    const int i = videos.CatalogueIndexOf(downloaded);
    return i >= 0 ? i : downloaded;
}

bool SlotShowing(CrossPromoController* slot) { return slot && slot->IsShowing; }

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// A missing component or too few children gives null, which the SetActive helper above accepts, so
// layouts may lack parts.
engine::GameObject* Child(engine::Component* c, int index) {
    if (!c) return nullptr;
    auto& t = c->GetTransform();
    return index < t.ChildCount() ? &t.GetChild(index)->GetGameObject() : nullptr;
}
}  // namespace

// ---- start and downloads ----

void CrossPromoController::Start() {
    SetActive(PromoWindow.Get(), false);
    // A slot that shows itself at start has no use while in-house ads are disabled, so its whole
    // object goes. Without UseOldFile nothing is loaded here, and Apps stays as it is until
    // FetchInhouseData is called.
    if (ShowAdOnStart && Inhouse_Diabled()) {
        engine::Object::Destroy(&GetGameObject());
        return;
    }
    if (UseOldFile) {
        try {
            StartSequence(HandleResponseFromOldFile().Named("CrossPromoController.HandleResponseFromOldFile"));
        } catch (const std::exception&) {
        }
    }
}

// This is a full fetch rather than a refresh, so it ends in ShowAd when ShowAdOnStart is set.
void CrossPromoController::FetchInhouseData() {
    StartSequence(DownloadJsonDescriptor(false).Named("CrossPromoController.DownloadJsonDescriptor"));
}

engine::Sequence CrossPromoController::DownloadJsonDescriptor(bool refreshOnly) { co_await DownloadCatalogue(refreshOnly); }

std::string CrossPromoController::ResolvedDescriptorUrl() const {
    if (DescriptorUrl.empty() || HasScheme(DescriptorUrl)) return DescriptorUrl;
    const auto& base = InHouseSettings::Get().catalogueBaseUrl;
    // The two parts are joined as they stand, so the slash between them has to come from one of
    // them.
    if (!base.empty()) return base + DescriptorUrl;
    std::filesystem::path content = "content";
    if (auto* rt = engine::Runtime::CurrentOrNull()) content = rt->Options().contentDir;
    return "file://" + std::filesystem::absolute(content / "config" / DescriptorUrl).lexically_normal().string();
}

void CrossPromoController::Log(const std::string& line, bool error) const {
    if (!LogOn) return;
    if (error)
        engine::Debug::LogError(line);
    else
        engine::Debug::Log(line);
}

// A failed request returns before anything is replaced, so the descriptor and Apps from an earlier
// load stay usable.
engine::Step<> CrossPromoController::DownloadCatalogue(bool refreshOnly) {
    const std::string url = ResolvedDescriptorUrl();
    auto request = engine::Web::Get(url);
    co_await engine::Await(request);
    if (request->result() != engine::WebResult::Success) {
        Log("CrossPromo: WWW error: " + request->error(), true);
        co_return;
    }
    Log("CrossPromo: Descriptor downloaded");
    parsedjson = std::string(request->text());
    co_await HandleResponse(parsedjson, url, refreshOnly);
}

// Warnings about dropped entries go straight to the engine log and so appear even when LogOn is
// false. An empty result means the text was no catalogue, and callers must then leave the present
// descriptor alone.
std::optional<CrossPromoDescriptor> CrossPromoController::ParseResponse(const std::string& json, const std::string& baseUrl) {
    std::vector<std::string> warnings;
    auto parsed = CrossPromoDescriptor::Parse(json, baseUrl, &warnings);
    for (auto& w : warnings) engine::Debug::LogWarning(std::string("CrossPromo ") + InHouseName(inHouse) + ": " + w);
    return parsed;
}

bool CrossPromoController::HasApp(const std::string& id) const {
    return std::any_of(Apps.begin(), Apps.end(), [&](const AppItem& a) { return a.Id == id; });
}

// The strings are taken by value because this coroutine suspends during the picture downloads, and
// references to a caller's strings could dangle by then.
engine::Step<> CrossPromoController::HandleResponse(std::string responseJson, std::string baseUrl, bool refreshOnly) {
    auto parsed = ParseResponse(responseJson, baseUrl);
    if (!parsed) {
        // An error page, "{}" or a cut-off body: the cached catalogue stays as it was.
        engine::Debug::LogWarning(std::string("CrossPromo ") + InHouseName(inHouse) +
                                  ": the answer is no catalogue; the cached one is kept");
        co_return;
    }
    descriptor = std::move(*parsed);
    // These two kinds cache the raw answer, which HandleResponseFromOldFile parses again at a
    // later start. It is written only after a successful parse, and a failed write costs just the
    // cache, not this session's apps.
    if (inHouse == InHouse::LevelAd || inHouse == InHouse::Icon) {
        try {
            engine::AtomicFile::Write(Utils::GetSettingsFilePath(inHouse), responseJson);
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(std::string("CrossPromo: catalogue not cached: ") + e.what());
        }
    }
    if (descriptor.AppsCount <= 0) co_return;
    // The loop walks a copy because another response may replace the descriptor while a download
    // is awaited, which would invalidate the iteration.
    const auto items = descriptor.Items;
    for (const auto& item : items) {
        // A refresh leaves listed apps alone, so their pictures are not fetched again and they do
        // not enter Apps twice.
        if (refreshOnly && HasApp(item.Id)) continue;
        const bool stored = co_await downloadImage(item);
        if (!stored) {
            Log("CrossPromo: Failded to load image", true);
            continue;
        }
        if (!isAppInstalled(item.Id)) Apps.push_back(item);
    }
    // A refresh must not start a show, because HandleResponseFromOldFile has already shown from
    // the cache by then and a second ShowAd would cut that one short.
    if (ShowAdOnStart && !refreshOnly) ShowAd();
}

// Returns true once the picture is on disk. A web error, an answer that is no picture or a failed
// write gives false, and the callers then leave the app out of Apps.
engine::Step<bool> CrossPromoController::downloadImage(AppItem item) {
    auto request = engine::Web::Get(item.IconUrl);
    co_await engine::Await(request);
    if (request->result() != engine::WebResult::Success) {
        Log("CrossPromo: WWW error: " + request->error(), true);
        co_return false;
    }
    const auto& bytes = request->data();
    // A request can succeed and still carry a web page, so the bytes are checked before they reach
    // the cache.
    if (!Utils::IsPicture(bytes.data(), bytes.size())) {
        Log("CrossPromo: WWW error: the answer is no picture", true);
        co_return false;
    }
    const std::string path = Utils::GetImagePath(inHouse, item.Id);
    try {
        Utils::WriteCacheFile(path, bytes.data(), bytes.size());
    } catch (const std::exception& e) {
        Log(std::string("CrossPromo: picture not stored: ") + e.what(), true);
        co_return false;
    }
    // OnApplicationQuit deletes what is listed here; fetching the same app again must not list its
    // path twice.
    if (std::find(downloadedFiles.begin(), downloadedFiles.end(), path) == downloadedFiles.end()) downloadedFiles.push_back(path);
    co_return true;
}

// Shows from the cache first so that the slot need not wait for the network, then refreshes. A
// missing or unusable cache turns into a full download, which does its own showing.
engine::Sequence CrossPromoController::HandleResponseFromOldFile() {
    if (!Utils::ConfigFileExists(inHouse)) {
        co_await DownloadCatalogue(false);
        co_return;
    }
    std::string text;
    // A read error is swallowed here; whether the text parses decides below between using the
    // cache and downloading.
    try {
        text = engine::AtomicFile::ReadText(Utils::GetSettingsFilePath(inHouse));
    } catch (const std::exception&) {
    }
    auto parsed = ParseResponse(text, ResolvedDescriptorUrl());
    if (!parsed) {
        // A cache that is no catalogue (written by an older build, damaged): fetch anew.
        co_await DownloadCatalogue(false);
        co_return;
    }
    descriptor = std::move(*parsed);
    if (descriptor.AppsCount > 0) {
        const auto items = descriptor.Items;
        for (const auto& item : items) {
            if (isAppInstalled(item.Id)) continue;
            // Pictures go at quit while the catalogue stays: fetch the ones that are missing.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(Utils::GetImagePath(inHouse, item.Id), ec)) {
                if (!co_await downloadImage(item)) {
                    Log("CrossPromo: Failded to load image", true);
                    continue;
                }
            }
            Apps.push_back(item);
        }
        if (ShowAdOnStart) ShowAd();
    }
    // The cache may be old: fetch the catalogue again and take in apps it did not list.
    co_await DownloadCatalogue(true);
}

// If the lookup throws, the app counts as not installed and so stays eligible for promotion.
bool CrossPromoController::isAppInstalled(const std::string& bundleID) {
    Log(" ********LaunchOtherApp " + bundleID);
    try {
        return engine::Application::IsAppInstalled(bundleID);
    } catch (const std::exception& e) {
        Log(std::string("exception") + e.what());
        return false;
    }
}

// Without an AddsCalling instance, or when it throws, in-house ads count as enabled.
bool CrossPromoController::Inhouse_Diabled() {
    try {
        auto* calling = AddsCalling::Instance();
        return calling && calling->InhouseDisabled();
    } catch (const std::exception&) {
        return false;
    }
}

// ---- showing ----

bool CrossPromoController::CanShowVideoAd() {
    // A video needs an Adds instance that leaves in-house ads on, a slot that is no banner, and
    // both a video catalogue and a downloaded file. A level tile also needs its handler to ask for
    // video.
    auto* adds = Adds::Instance();
    if (!adds || adds->DisableInhouse != Adds::Status::No) return false;
    if (inHouse == InHouse::TopBanner || inHouse == InHouse::SmartBanner) return false;
    auto* videos = IH_VideoAdsManager::Instance();
    if (!videos || videos->Apps.empty() || videos->downloadedFiles.empty()) return false;
    if (inHouse == InHouse::LevelAd) {
        auto* holder = Holder();
        return holder && holder->useVideo;
    }
    return true;
}

// The handler sits on the same object and tells a level tile which app is its own; callers must
// allow for null.
LevelsAdsHandler* CrossPromoController::Holder() const { return GetComponent<LevelsAdsHandler>(); }

bool CrossPromoController::Blocked() {
    if (AddsCalling::NoAdsPurchased() || Inhouse_Diabled()) return true;
    // A slot already on screen skips these checks, so a rotation started by RefreshAd is not
    // stopped by the slot's own presence.
    if (FullScreenKind() && !IsShowing) {
        // One full-screen ad at a time: never over a network's ad or another in-house one.
        if (VexAds::FullScreenAds::OnScreen() && !VexAds::FullScreenAds::Holds(fullScreen_)) return true;
        auto* max = AppLovinAdsManager::Instance();
        auto* levelPlay = LevelPlayAdsManager::Instance();
        if ((max && max->IsFullScreenAdShowing()) || (levelPlay && levelPlay->IsFullScreenAdShowing())) return true;
        for (auto* other : engine::FindObjectsOfType<CrossPromoController>())
            if (other != this && other->IsShowing && other->FullScreenKind()) return true;
    }
    // The native slot gives way to the InHouseAd and Big slots as well as to a native banner of
    // AppLovin.
    if (inHouse == InHouse::Native) {
        auto* registry = IH_AdsManager::Instance();
        if (registry && (SlotShowing(registry->InHouseAd.Get()) || SlotShowing(registry->Big.Get()))) return true;
        if (auto* max = AppLovinAdsManager::Instance(); max && max->IsNativeBannerShowing) return true;
    }
    return false;
}

bool CrossPromoController::CanShow() {
    if (!GetGameObject().IsAlive() || Blocked()) return false;
    // A playable video is enough by itself, so an empty picture list matters only after this.
    if (CanShowVideoAd()) return true;
    if (Apps.empty()) return false;
    // A tile needs an app at its own position: with three apps, indexes 0 to 2 pass, while 3 or -1
    // does not.
    if (inHouse == InHouse::LevelAd) {
        auto* holder = Holder();
        return holder && holder->InhouseIndex >= 0 && holder->InhouseIndex < static_cast<int>(Apps.size());
    }
    return true;
}

// Replaces whatever show step is still running. The raised generation also disarms steps that were
// not stopped here, such as a video-ready notice of the earlier show.
void CrossPromoController::ShowAd() {
    StopSequence(ShowingAdCorotine);
    ShowingAdCorotine = StartSequence(ShowingInhouseAd(++generation_).Named("CrossPromoController.ShowingInhouseAd"));
}

// The video plays on the first child of PromoImage, so the order of its children in the scene
// matters.
engine::GameObject* CrossPromoController::VideoSurface() const { return Child(PromoImage.Get(), 0); }

// Picks an app from the video or the picture list, then runs a shared tail that wires the button,
// fills the layout and marks the slot as showing. Each way out before that tail must leave the
// full-screen token consistent with what is visible.
engine::Sequence CrossPromoController::ShowingInhouseAd(std::uint64_t generation) {
    if (Blocked()) co_return;
    // A full-screen slot holds the ad layer's full-screen state from here (the facade's request
    // runs this far at once); a show that ends with nothing on screen lets go of it again.
    if (!SetFullScreen(true)) co_return;
    // The token goes back only if the slot is empty. When a rotation fails, the ad already on
    // screen keeps its hold.
    auto nothingShown = [this] {
        if (!IsShowing) SetFullScreen(false);
    };
    AppItem item;
    const bool video = CanShowVideoAd();
    auto* holder = Holder();
    if (video) {
        auto* videos = IH_VideoAdsManager::Instance();
        auto count = [&] { return static_cast<int>(videos->downloadedFiles.size()); };
        // A tile takes its fixed position from the handler; other kinds draw at random.
        if (inHouse == InHouse::LevelAd) {
            SelectedIndex = holder ? holder->InhouseIndex : 0;
        } else {
            // At first SelectedIndex is 0 and LastIndex is -1, so entry 0 is used without a draw.
            // Later the two are equal, and draws repeat, one per frame, until another entry comes
            // up. With a single file the same one repeats.
            while (SelectedIndex == LastIndex && count() >= 2) {
                SelectedIndex = engine::Random::Range(0, count());
                co_await engine::NextFrame();
                // A hide or a newer show may have come during the frame, and this older run must
                // then leave the shared indexes alone.
                if (generation != generation_) co_return;
            }
        }
        // A file that failed or went missing is passed over for the next one that reads.
        int chosen = -1;
        // Probing wraps around: with three files and a start of 2 it tries 2, 0, 1. A level tile
        // accepts only the first try, so it does not borrow another tile's video. The start wraps
        // too, so tile 4 of three files uses 1.
        for (int k = 0; k < count(); ++k) {
            const int at = (SelectedIndex + k) % count();
            if (at < 0) continue;
            if (IsFileReadable(videos->downloadedFiles[static_cast<std::size_t>(at)]) &&
                CatalogueIndex(*videos, at) < static_cast<int>(videos->Apps.size()) &&
                (k == 0 || inHouse != InHouse::LevelAd)) {
                chosen = at;
                break;
            }
        }
        if (chosen < 0) {
            nothingShown();
            co_return;
        }
        SelectedIndex = chosen;
        LastIndex = SelectedIndex;
        // Files are numbered by download and apps by catalogue position. The app goes through
        // CatalogueIndex while the file uses the chosen number directly; mixing them up would pair
        // a video with another app's store page.
        item = videos->Apps[static_cast<std::size_t>(CatalogueIndex(*videos, chosen))];
        const std::string file = videos->downloadedFiles[static_cast<std::size_t>(chosen)];
        auto* surface = VideoSurface();
        auto* player = surface ? surface->GetComponent<engine::VideoPlayer>() : nullptr;
        m_VideoPlayer = engine::Ref<engine::VideoPlayer>(player);
        if (!player) {
            nothingShown();
            co_return;
        }
        SetActive(surface, true);
        auto* raw = surface->GetComponent<engine::RawImage>();
        if (inHouse == InHouse::LevelAd) {
            // The size has to be set before Prepare, since the texture is read right after it.
            player->targetWidth = kLevelAdTextureSize;
            player->targetHeight = kLevelAdTextureSize;
        }
        player->targetRawImage = engine::Ref<engine::RawImage>(raw);
        player->url = file;
        SetActive(PromoWindow.Get(), true);
        // The player is reused between shows, so handlers of earlier ones are removed before a new
        // one is added.
        player->prepareCompleted.Clear();
        player->prepareCompleted.Add([this, generation](engine::VideoPlayer& p) {
            if (generation != generation_ || !IsShowing) return;
            // The slot rotates when the video has run once: 300 frames at 30 per second give 10
            // seconds. Without a frame rate RefreshTime is used.
            ResetAd(static_cast<float>(p.frameRate() > 0 ? static_cast<double>(p.frameCount()) / p.frameRate() : RefreshTime));
        });
        IsShowing = true;  // the prepared notification may come within Prepare
        player->Prepare();
        if (inHouse == InHouse::LevelAd) renderTexture = player->texture();
        // The animator on the picture's parent rests while a video plays; the picture branch turns
        // it on again.
        if (inHouse == InHouse::LevelAd || inHouse == InHouse::Icon)
            if (auto* parent = PromoImage ? PromoImage->GetTransform().Parent() : nullptr)
                if (auto* anim = parent->GetGameObject().GetComponent<engine::Animator>()) anim->SetEnabled(false);
    } else {
        if (Apps.empty()) {
            nothingShown();
            co_return;
        }
        if (inHouse == InHouse::LevelAd) {
            const int index = holder ? holder->InhouseIndex : -1;
            if (index < 0 || index >= static_cast<int>(Apps.size())) {
                // No app for this tile: it would wait for ever; take it out of the list.
                GetGameObject().SetActive(false);
                // The token needs no release on this path, because a level tile is no full-screen
                // kind and never took one.
                co_return;
            }
            SelectedIndex = index;
        } else {
            // This is the same draw as for videos, made over Apps: it repeats until the entry
            // differs from the last one shown.
            while (SelectedIndex == LastIndex && Apps.size() >= 2) {
                SelectedIndex = engine::Random::Range(0, static_cast<int>(Apps.size()));
                co_await engine::NextFrame();
                if (generation != generation_) co_return;
            }
            // SelectedIndex is shared with the video branch, whose list may be longer than Apps,
            // so a number left from there can be out of range.
            if (SelectedIndex >= static_cast<int>(Apps.size())) SelectedIndex = 0;
        }
        LastIndex = SelectedIndex;
        // The timer may start before IsShowing is set, because RefreshAd looks at the flag only
        // after its wait.
        ResetAd(RefreshTime);
        // An earlier video may have left its surface active. A slot whose GAString is "Banner"
        // keeps its first child untouched.
        if (GAString != "Banner") SetActive(VideoSurface(), false);
        item = Apps[static_cast<std::size_t>(SelectedIndex)];
        if (auto* image = PromoImage.Get()) image->sprite = Utils::GetPromoSprite(inHouse, item.Id);
        if (inHouse == InHouse::LevelAd || inHouse == InHouse::Icon)
            if (auto* parent = PromoImage ? PromoImage->GetTransform().Parent() : nullptr)
                if (auto* anim = parent->GetGameObject().GetComponent<engine::Animator>()) anim->SetEnabled(true);
    }

    btnACtion = getBtnAction(item.Id);
    if (auto* play = PlayBtn.Get()) {
        // Each show adds its own listeners. Without this reset, a tap after three shows would
        // count three clicks and open three store pages.
        play->onClick.RemoveAllListeners();
        play->onClick.AddListener([this] { InhouseAnalytics(); });
        // The action is copied into the listener, so the tap opens the app this show was built
        // for. It is empty when the id is no package id, hence the test.
        play->onClick.AddListener([action = btnACtion] {
            if (action) action();
        });
    }

    // The small icon is the Icon slot's picture of the same app.
    auto smallIcon = [&] { return Utils::GetPromoSprite(InHouse::Icon, item.Id); };
    if (inHouse == InHouse::AppOpen) {
        std::string name = AddIds::Get().AppName;
        // Names of up to 16 bytes stay whole; a 20-byte name becomes its first 16 followed by
        // three dots.
        if (name.size() >= 17) name = name.substr(0, 16) + "...";
        if (auto* t = AppName.Get()) t->SetText(name);
        if (auto* t = AppOpenAppName.Get()) t->SetText(item.AppTitle);
        if (auto* i = AppIcon.Get()) i->sprite = GetAppIcon();
        if (auto* i = AppOpenAppIcon.Get()) {
            engine::TweenAnimation::RestartById(i->GetGameObject(), "AppOpen_Icon");
            i->sprite = smallIcon();
        }
        if (auto* fitter = PromoImage ? PromoImage->GetComponent<engine::AspectRatioFitter>() : nullptr)
            fitter->aspectRatio = DeviceTypeChecker::GetDeviceType() == DeviceTypeChecker::ENUM_Device_Type::Tablet ? 1.0f : 1.8f;
        auto* registry = IH_AdsManager::Instance();
        auto* calling = AddsCalling::Instance();
        // The native banner steps aside for the full-screen layout, and HideInhouseAd asks for it
        // again afterwards.
        if ((registry && SlotShowing(registry->Native.Get())) || (calling && calling->CanShowNativeAd))
            if (calling) calling->HideNativeBanner();
    } else if (inHouse == InHouse::InhouseAd) {
        if (auto* t = AppOpenAppName.Get()) t->SetText(item.AppTitle);
        if (auto* i = AppOpenAppIcon.Get()) {
            engine::TweenAnimation::RestartById(i->GetGameObject(), "Inhouse_Icon");
            i->sprite = smallIcon();
        }
        // An earlier countdown has to end first, otherwise two sequences would drive the same
        // counter_, label and button.
        StopSequence(countdown_);
        StopSequence(ring_);
        countdown_ = StartSequence(CloseCounter(generation).Named("CrossPromoController.CloseCounter"));
        // What disappears for a picture ad is the object two levels above the title label, so this
        // depends on how the scene is nested.
        if (!video)
            if (auto* name = AppOpenAppName.Get())
                if (auto* bar = name->GetTransform().Parent())
                    if (auto* grand = bar->Parent()) grand->GetGameObject().SetActive(false);
        auto* registry = IH_AdsManager::Instance();
        auto* calling = AddsCalling::Instance();
        if ((registry && SlotShowing(registry->Native.Get())) || (calling && calling->CanShowNativeAd))
            if (calling) calling->HideNativeBanner();
    }
    SetActive(PromoWindow.Get(), true);
    // IsShowing is already true on the video path, so the app id has to decide as well. A rotation
    // that lands on the same app writes no second "shown" record, while a hide clears shownApp_ so
    // that the next show is recorded again.
    const bool wasShowing = IsShowing && shownApp_ == item.Id;
    IsShowing = true;
    SetFullScreen(true);
    if (!wasShowing) Trace("shown", item.Id, video);
    shownApp_ = item.Id;
}

void CrossPromoController::Trace(const char* event, const std::string& app, bool video) {
    auto* rt = engine::Runtime::CurrentOrNull();
    if (!rt) return;
    nlohmann::json r = {{"network", "InHouse"}, {"format", InHouseName(inHouse)}, {"event", event}};
    if (!app.empty()) r["app"] = app;
    // The event is turned into a string because comparing two character pointers would compare
    // addresses, not text. Only "shown" records carry the media field.
    if (std::string(event) == "shown") r["media"] = video ? "video" : "picture";
    rt->GetTrace().Write("ad", std::move(r));
}

// The InhouseAd and LevelAd kinds do not rotate. For the others the previous timer is stopped
// first, so one timer at most is pending per slot.
void CrossPromoController::ResetAd(float refreshTime) {
    if (inHouse == InHouse::InhouseAd || inHouse == InHouse::LevelAd) return;
    StopSequence(Coroutine);
    Coroutine = StartSequence(RefreshAd(refreshTime, generation_).Named("CrossPromoController.RefreshAd"));
}

engine::Sequence CrossPromoController::RefreshAd(float refreshTime, std::uint64_t generation) {
    co_await engine::WaitRealtime(refreshTime);
    if (generation != generation_ || !IsShowing) co_return;
    // Nothing should follow this call: the new show can reach ResetAd, which stops the handle of
    // this very sequence.
    ShowAd();
}

// ---- close countdown ----

engine::Sequence CrossPromoController::CloseCounter(std::uint64_t generation) {
    // The button shows 5 for two seconds, then 4 to 0 for one second each. The close mark appears
    // after about 7 seconds and accepts taps half a second later.
    storeOpened_ = false;
    auto* ok = OkBtn.Get();
    // The button's children are found by position: the ring, the close mark, then the number. A
    // missing one is skipped without changing the timing.
    auto* ring = Child(ok, 0);
    auto* cancel = Child(ok, 1);
    auto* textObj = Child(ok, 2);
    auto* text = textObj ? textObj->GetComponent<engine::Text>() : nullptr;
    auto* ringImage = ring ? ring->GetComponent<engine::Image>() : nullptr;
    if (ok) ok->SetInteractable(false);
    if (ringImage) ringImage->SetFillAmount(0);
    SetActive(ring, true);
    SetActive(cancel, false);
    counter_ = 5;
    if (text) text->SetText("5");
    SetActive(textObj, true);
    co_await engine::WaitRealtime(1);
    // The ring starts one second in and fills over five, so it is full about a second before the
    // close mark replaces it.
    ring_ = StartSequence(FillRing(generation).Named("CrossPromoController.FillRing"));
    counter_ = 5;
    if (text) text->SetText(std::to_string(counter_));
    SetActive(textObj, true);
    co_await engine::WaitRealtime(1);
    // Runs through 4, 3, 2, 1 and 0 and leaves counter_ at -1, which Countdown() then returns.
    for (--counter_; counter_ >= 0; --counter_) {
        if (text) text->SetText(std::to_string(counter_));
        SetActive(textObj, true);
        co_await engine::WaitRealtime(1);
    }
    SetActive(cancel, true);
    SetActive(textObj, false);
    SetActive(ring, false);
    co_await engine::WaitRealtime(0.5);
    if (ok) ok->SetInteractable(true);
    // The store page opens by itself only where the settings allow it, once per show, and never
    // for an ad that has been hidden.
    if (InHouseSettings::Get().autoOpenStore && generation == generation_ && IsShowing && !storeOpened_ && btnACtion) {
        storeOpened_ = true;
        btnACtion();
    }
}

// The fill comes from elapsed time rather than a frame count, so a slow frame does not stretch it:
// two seconds in, it stands at 0.4.
engine::Sequence CrossPromoController::FillRing(std::uint64_t generation) {
    auto* ring = Child(OkBtn.Get(), 0);
    auto* image = ring ? ring->GetComponent<engine::Image>() : nullptr;
    const double start = engine::Time::realtimeSinceStartup();
    for (;;) {
        if (generation != generation_) co_return;
        const double t = std::min(1.0, (engine::Time::realtimeSinceStartup() - start) / 5.0);
        if (image) image->SetFillAmount(static_cast<float>(t));
        if (t >= 1.0) co_return;
        co_await engine::NextFrame();
    }
}

// ---- taps, links, icons ----

void CrossPromoController::InhouseAnalytics() {
    auto* player = m_VideoPlayer.Get();
    // The player reference outlives a change to a picture, so whether it is playing decides the
    // label. A click on a stopped video is counted as an image click.
    const bool playing = player && player->isPlaying();
    AdsManager::Analytics(std::string(playing ? "Video " : "Image ") + InHouseName(inHouse) + " Inhouse Clicked");
}

std::string CrossPromoController::StoreUrl(const std::string& id) {
    // The id is put into the address without escaping, so anything that is no package id is turned
    // away here.
    if (!CrossPromoDescriptor::IsPackageId(id)) return {};
    return InHouseSettings::Get().storeUrl + "/store/apps/details?id=" + id;
}

// An empty function stands for an app without a store page, and callers test for it before
// calling. The address is copied because the function outlives this call.
std::function<void()> CrossPromoController::getBtnAction(const std::string& id) {
    const std::string url = StoreUrl(id);
    if (url.empty()) return {};
    return [url] { engine::Application::OpenURL(url); };
}

// Null means that no icon was found or loaded; the app-open layout assigns the result as it comes.
std::shared_ptr<engine::Sprite> CrossPromoController::GetAppIcon() {
    std::shared_ptr<engine::Texture2D> tex;
    if (engine::Resources::FindFile("icon", {".png"})) tex = engine::Resources::Load<engine::Texture2D>("icon");
    if (!tex) {
        engine::Debug::LogError("Icon not found at path: ");
        return nullptr;
    }
    return engine::Sprite::Create(tex, "icon");
}

// Tests only that the file opens. An empty or damaged file passes, and any problem with its
// content is left to the player.
bool CrossPromoController::IsFileReadable(const std::string& filePath) {
    try {
        std::ifstream in(filePath, std::ios::binary);
        return in.good() && in.is_open();
    } catch (...) {
        return false;
    }
}

void CrossPromoController::ShowBanner() {
    if (auto* calling = AddsCalling::Instance()) calling->ShowBanner();
}

void CrossPromoController::HideNativeBanner() {
    // An earlier run is stopped first so that two do not overlap. The callback looks the instance
    // up each time it runs, so it copes with one that has gone.
    StopSequence(m_Coroutine);
    m_Coroutine = StartSequence(AddsCalling::RunFunctionForDuration(
        [] {
            if (auto* calling = AddsCalling::Instance()) calling->HideNativeBanner();
        },
        2, 0.25f));
}

// ---- hiding and ending ----

void CrossPromoController::StopVideo() {
    if (auto* player = m_VideoPlayer.Get(); player && player->isPlaying()) player->Stop();
}

void CrossPromoController::HideInhouseAd() {
    // Every step still pending for the ad on show (a late show step, the video-ready notice, the
    // countdown and its store page) belongs to it and ends here.
    ++generation_;
    StopSequence(Coroutine);
    StopSequence(ShowingAdCorotine);
    StopSequence(countdown_);
    StopSequence(ring_);
    if (auto* player = m_VideoPlayer.Get()) player->prepareCompleted.Clear();
    // Read before the flag is cleared, so that hiding a slot with nothing on screen writes no
    // "hidden" record.
    const bool wasShowing = IsShowing;
    SetActive(PromoWindow.Get(), false);
    IsShowing = false;
    StopVideo();
    SetFullScreen(false);
    if (wasShowing) Trace("hidden", shownApp_, false);
    shownApp_.clear();
    // These are the two kinds that hide the native banner when they show, so they are the ones to
    // bring it back.
    if (inHouse == InHouse::InhouseAd || inHouse == InHouse::AppOpen) {
        auto* calling = AddsCalling::Instance();
        if (calling && calling->CanShowNativeAd) calling->ShowNativeAd();
    }
}

// These kinds share the single full-screen token and block one another; adding a kind here also
// makes it subject to the checks in Blocked.
bool CrossPromoController::FullScreenKind() const {
    return inHouse == InHouse::InhouseAd || inHouse == InHouse::Big || inHouse == InHouse::AppOpen;
}

bool CrossPromoController::SetFullScreen(bool on) {
    if (!FullScreenKind()) return true;
    using VexAds::FullScreenAds;
    if (!on) {
        FullScreenAds::End(fullScreen_);
        fullScreen_ = 0;
        return true;
    }
    // Asking again while holding the token changes nothing, so rotations and the second request
    // within one show do not begin a new hold. A token of 0 means none is held.
    if (FullScreenAds::Holds(fullScreen_)) return true;
    // The app-open layouts give way to a network's interstitial; the facade tells them apart by this.
    fullScreen_ = FullScreenAds::Begin(inHouse == InHouse::InhouseAd ? "in_house" : "in_house_app_open", this);
    return fullScreen_ != 0;
}

// Disabling stops only the video: IsShowing, the full-screen token and the timers stay until
// HideInhouseAd or destruction.
void CrossPromoController::OnDisable() { StopVideo(); }

void CrossPromoController::OnDestroy() {
    // The handler captures this object, so it must be gone before the object is, in case the
    // player lives longer.
    if (auto* player = m_VideoPlayer.Get()) player->prepareCompleted.Clear();
    // A token left behind would keep other full-screen ads blocked.
    SetFullScreen(false);
    renderTexture.reset();
}

// Removes the pictures fetched in this session. The error code form of remove does not throw for a
// file it cannot delete, so the rest are still tried.
void CrossPromoController::OnApplicationQuit() {
    for (const auto& file : downloadedFiles) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
}
