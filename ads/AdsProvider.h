// Downloads the remote ad configuration at start-up and applies it to AddIds, Adds and the timed
// interstitial; applies a fixed fall-back when the download gives no configuration.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"

class AdsProvider : public engine::Behaviour {
public:
    static constexpr const char* KEY_IOS = "iOS";
    static constexpr const char* KEY_ANDROID = "Android";

    // One entry of the file; every value as text, null when the key is absent.
    struct AdIdsData {
        std::optional<std::string> AppLovinBannerId, AppLovinBanner2Id, AppLovinInterstitialId, AppLovinRVId,
            AppLovinNativeBannerId, LevelPlayAppkey, ad_miss_count, AdsPercentage, ad_provider, ad_provider_Banner,
            smart_type, DisableInhouse, DisableAds, DisableIAP, TimeInSec, CoolDownTime, LogImpressions;
    };

    std::string AdIdsJson;
    std::vector<std::optional<std::string>> AddidsFromScript;
    std::vector<std::optional<std::string>> AddidsFromjson;

    // Set once the download has ended, applied or fallen back.
    static bool Is_JsonLoaded() { return s_loaded.Get(); }
    static bool IdsMatched() { return s_matched.Get(); }
    // Why the last download fell back (empty when it was applied): for the command line.
    static const std::string& FallbackReason() { return s_reason.Get(); }

    void Start() override;
    void OnDestroy() override;
    engine::Sequence DownloadAdIdsFile();

    // In-house ads and purchases off, impression logging off; everything else keeps its value.
    static void ByDefaultDisableInhouseAndIAP();
    // Reads one entry object (values already text, see ParseBody); a non-object gives all null.
    static AdIdsData parseIDs(const nlohmann::json& node);
    void AssignIds(const AdIdsData& data);
    void GetIdsFromJson(const AdIdsData& item);
    void GetDataFromAddidsScript();
    bool IsIdsMatched();

    // Applies a downloaded body as the download sequence does after a successful request; a body
    // that gives no entries for this platform falls back. Returns false when it fell back.
    bool ApplyBody(std::string_view body);
    // The body as JSON whose scalars are strings holding the text the file wrote (45 -> "45",
    // true -> "true"); JSON null stays null. Throws std::runtime_error when not JSON.
    static nlohmann::json ParseBody(std::string_view body);
    // Bodies above this size are not read as a configuration.
    static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

    // Parsed as the whole-number / decimal forms of the file; 0 when absent or unparsable.
    static int ParseWhole(const std::optional<std::string>& text);
    static float ParseDecimal(const std::optional<std::string>& text);

private:
    void FallBack(const std::string& reason);
    void Finish();
    bool downloading_ = false;
    static engine::RunStatic<bool> s_loaded;
    static engine::RunStatic<bool> s_matched;
    static engine::RunStatic<std::string> s_reason;
};
