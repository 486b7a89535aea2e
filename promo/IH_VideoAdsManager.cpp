/*
 * Downloads a catalogue of videos and then the videos themselves, and deletes the files on
 * quitting. StartUp waits for the ad settings and then either starts the fetches or removes the
 * in-house slots. A fetch runs from DownloadJsonDescriptor through HandleResponse to
 * DownloadVideo, one video at a time. Apps grows with the catalogue, while downloadedFiles and
 * catalogueIndex_ grow together with each finished file.
 */
#include "promo/IH_VideoAdsManager.h"

#include <filesystem>
#include <system_error>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AdsProvider.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/services/Web.h"
#include "promo/CrossPromoController.h"
#include "promo/IH_AdsManager.h"
#include "promo/InHouseSettings.h"
#include "promo/Utils.h"

engine::RunStatic<engine::Ref<IH_VideoAdsManager>> IH_VideoAdsManager::s_instance;

namespace {
// A full address or an empty string is returned as it is. Otherwise the configured base is put in
// front with no separator added, or, without a base, the name is looked up in the "config" folder
// of the content directory and turned into a file address.
std::string Resolve(const std::string& url) {
    auto colon = url.find("://");
    if (url.empty() || (colon != std::string::npos && colon > 0)) return url;
    const auto& base = InHouseSettings::Get().catalogueBaseUrl;
    if (!base.empty()) return base + url;
    std::filesystem::path content = "content";
    if (auto* rt = engine::Runtime::CurrentOrNull()) content = rt->Options().contentDir;
    return "file://" + std::filesystem::absolute(content / "config" / url).lexically_normal().string();
}
}  // namespace

void IH_VideoAdsManager::Awake() {
    if (!s_instance.Get()) {
        s_instance = engine::Ref<IH_VideoAdsManager>(this);
        InHouseVideos::Set(this);
    }
}

void IH_VideoAdsManager::OnDestroy() {
    // The seam keeps a plain pointer: it goes whatever the reference says by now (a reference to an
    // object on its way out may already read as empty).
    InHouseVideos::Clear(this);
    if (s_instance.Get().Get() == this) s_instance = engine::Ref<IH_VideoAdsManager>();
}

void IH_VideoAdsManager::Start() { StartSequence(StartUp().Named("IH_VideoAdsManager.StartUp")); }

engine::Sequence IH_VideoAdsManager::StartUp() {
    // With no settings document to wait for, a fixed delay of 3 s takes its place.
    if (AddIds::Get().JsonLink.empty())
        co_await engine::WaitRealtime(3);
    else
        co_await engine::Until([] { return AdsProvider::Is_JsonLoaded(); });
    decided_ = true;
    auto* adds = Adds::Instance();
    auto* registry = IH_AdsManager::Instance();
    // A missing Adds instance counts as disabled: the registry's slots are then destroyed.
    if (adds && adds->DisableInhouse == Adds::Status::No) {
        if (registry)
            for (auto& slot : registry->promoControllers)
                if (auto* c = slot.Get()) c->FetchInhouseData();
        if (FetchOnStart) FetchVideos();
    } else if (registry) {
        registry->DestroyCrossPromo();
    }
}

void IH_VideoAdsManager::FetchVideos() {
    StartSequence(DownloadJsonDescriptor().Named("IH_VideoAdsManager.DownloadJsonDescriptor"));
}

engine::Sequence IH_VideoAdsManager::DownloadJsonDescriptor() {
    // The resolved address is also handed to HandleResponse, so relative video names are looked up
    // beside the catalogue.
    const std::string url = Resolve(DescriptorUrl);
    auto request = engine::Web::Get(url);
    co_await engine::Await(request);
    if (request->result() != engine::WebResult::Success) {
        engine::Debug::LogError("CrossPromo: WWW error: " + request->error());
        co_return;
    }
    engine::Debug::Log("CrossPromo: Descriptor downloaded");
    parsedjson = std::string(request->text());
    co_await HandleResponse(parsedjson, url);
}

// Takes its strings by value, because it is suspended during the downloads and a further fetch may
// overwrite parsedjson meanwhile.
engine::Step<> IH_VideoAdsManager::HandleResponse(std::string responseJson, std::string baseUrl) {
    std::vector<std::string> warnings;
    auto parsed = CrossPromoDescriptor::Parse(responseJson, baseUrl, &warnings);
    for (auto& w : warnings) engine::Debug::LogWarning("CrossPromo videos: " + w);
    if (!parsed) {
        engine::Debug::LogWarning("CrossPromo videos: the answer is no catalogue");
        co_return;
    }
    descriptor = std::move(*parsed);
    // Marks where this catalogue's items begin. If Apps already holds 3 items, the new ones are
    // downloaded from index 3 on and the earlier ones are not fetched again. A failed video is
    // logged and the loop goes on.
    const std::size_t first = Apps.size();
    for (auto& item : descriptor.Items) Apps.push_back(item);
    for (std::size_t i = first; i < Apps.size(); ++i) {
        if (!co_await DownloadVideo(static_cast<int>(i))) engine::Debug::LogError("CrossPromo: Failded to load Video");
    }
}

engine::Step<bool> IH_VideoAdsManager::DownloadVideo(int index) {
    const std::string path = Utils::GetVideoPath(index);
    // The body lands beside the file and replaces it only once it is whole and is a video.
    const std::string staging = path + ".download";
    // In this catalogue the IconUrl field holds the address of the video.
    auto request = engine::Web::Download(Apps[static_cast<std::size_t>(index)].IconUrl, staging);
    co_await engine::Await(request);
    std::error_code ec;
    if (request->result() != engine::WebResult::Success) {
        engine::Debug::LogError(request->error().empty() ? std::string(engine::ToString(request->result())) : request->error());
        std::filesystem::remove(staging, ec);
        co_return false;
    }
    std::uint8_t head[12] = {};
    // Tells the check how many bytes of the buffer were really read; it stays 0 if the file cannot
    // be opened.
    std::size_t got = 0;
    if (FILE* f = std::fopen(staging.c_str(), "rb")) {
        got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    if (!Utils::LooksLikeMp4(head, got)) {
        engine::Debug::LogError("CrossPromo: the answer is no video");
        std::filesystem::remove(staging, ec);
        co_return false;
    }
    // Replaces an older file at that path in one step. Both names lie in the same folder, so
    // nothing has to be copied.
    std::filesystem::rename(staging, path, ec);
    if (ec) {
        std::filesystem::remove(staging, ec);
        co_return false;
    }
    // The two lists must be extended together, since CatalogueIndexOf relies on equal positions in
    // both.
    downloadedFiles.push_back(path);
    catalogueIndex_.push_back(index);
    co_return true;
}

// Maps a place among the finished files to its place in Apps. If video 0 failed and 1 and 2
// arrived, then 0 gives 1 and 1 gives 2; a number out of range gives -1.
int IH_VideoAdsManager::CatalogueIndexOf(int downloaded) const {
    if (downloaded < 0 || downloaded >= static_cast<int>(catalogueIndex_.size())) return -1;
    return catalogueIndex_[static_cast<std::size_t>(downloaded)];
}

void IH_VideoAdsManager::OnApplicationQuit() {
    for (const auto& file : downloadedFiles) {
        // The error is ignored, so a file that cannot be removed does not keep the others from
        // being deleted.
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
}
