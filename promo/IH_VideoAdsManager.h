// Decides at start-up whether the in-house slots run at all (fetching each registered slot's
// catalogue, or ending them), and owns the promotional video catalogue and the videos it
// downloaded for the slots to play; the videos are deleted when the app quits.
#pragma once

#include <string>
#include <vector>

#include "ads/LevelsAdsHandler.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "promo/AppItem.h"
#include "promo/CrossPromoDescriptor.h"

class IH_VideoAdsManager : public engine::Behaviour, public IInHouseVideos {
public:
    static constexpr const char* KEY_APPLIST = CrossPromoDescriptor::KEY_APPLIST;
    static constexpr const char* KEY_IOS = CrossPromoDescriptor::KEY_IOS;
    static constexpr const char* KEY_ANDROID = CrossPromoDescriptor::KEY_ANDROID;

    static IH_VideoAdsManager* Instance() { return s_instance.Get().Get(); }

    std::string DescriptorUrl;
    // Fetch the video catalogue once the start-up decision has turned in-house ads on (a scene
    // setting; FetchVideos may also be bound to a control).
    bool FetchOnStart = false;
    std::vector<AppItem> Apps;
    std::vector<std::string> downloadedFiles;
    std::string parsedjson;
    CrossPromoDescriptor descriptor;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void FetchVideos();
    // Position in Apps of the video at position `downloaded` of downloadedFiles (-1 outside).
    int CatalogueIndexOf(int downloaded) const;
    int DownloadedVideoCount() const override { return static_cast<int>(downloadedFiles.size()); }
    // The start-up decision has been taken.
    bool Decided() const { return decided_; }

private:
    engine::Sequence StartUp();
    engine::Sequence DownloadJsonDescriptor();
    engine::Step<> HandleResponse(std::string responseJson, std::string baseUrl);
    engine::Step<bool> DownloadVideo(int index);

    std::vector<int> catalogueIndex_;
    bool decided_ = false;
    static engine::RunStatic<engine::Ref<IH_VideoAdsManager>> s_instance;
};
