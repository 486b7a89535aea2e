// The ad layer's settings component: which network serves which format, the banner layout, the
// no-ads / in-house / purchase switches, pacing and the memory tier. One live instance for the run.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"

class Adds : public engine::Behaviour {
public:
    enum class BannerType : int { TopBanner = 0, SmartBanner = 1, None = 2 };
    enum class SmartType : int { Single = 0, Dual = 1, Hybrid = 2 };
    enum class AdsPercentage : int { P100 = 0, P50 = 1 };
    enum class AdPrefKey : int { IronSource = 0, Max = 1 };
    // Answers the question its field asks: DisableAds == Yes means ads are off. Yes is 0.
    enum class Status : int { Yes = 0, No = 1 };
    enum class Memory : int { None = 0, _1GB = 1, _2GB = 2, _3GB = 3, _4GB = 4 };

    // The live settings component, null when there is none.
    static Adds* Instance() { return s_instance.Get().Get(); }
    // AdMob's published sample application id; never changed (the facade compares against it).
    static const std::string AdmobAppId;

    BannerType Banner = BannerType::None;
    SmartType smartType = SmartType::Single;
    Status DisableAds = Status::No;
    Status DisableInhouse = Status::No;
    Status DisableIAP = Status::No;
    Status CanShowBannerHideBtn = Status::No;
    AdPrefKey PrefKey = AdPrefKey::IronSource;
    AdPrefKey BannerPrefKey = AdPrefKey::IronSource;
    AdsPercentage Ads = AdsPercentage::P100;
    Status LogImpressions = Status::No;
    Memory LowMemoryDevice = Memory::_2GB;
    int deviceMem = 0;
    int deviceMemNeeded = 0;

    void Awake() override;
    void Start() override;

    // One remote value each; a null text is an absent key.
    void SetAdsPercentage(const std::optional<std::string>& Percentage);
    void SetPreference(const std::optional<std::string>& AdProvider);
    void SetBannerPreference(const std::optional<std::string>& AdProvider);
    void SetSmartTypePreference(const std::optional<std::string>& AdProvider);
    void SetAdsStatus(const std::optional<std::string>& isActive);
    void SetInhouseAdsStatus(const std::optional<std::string>& isActive);
    void SetIAPStatus(const std::optional<std::string>& isActive);
    void SetLogImpressionStatus(const std::optional<std::string>& isActive);

    // True when the text is non-empty and, lower-cased, "yes".
    static bool CheckStatus(const std::optional<std::string>& Status);
    bool IsPortrait() const;
    bool isIpad() const;
    void GetMemory();
    bool HaveMemory() const { return true; }

    // Names of the enumeration values, as the command line prints them.
    static const char* Name(BannerType v);
    static const char* Name(SmartType v);
    static const char* Name(AdsPercentage v);
    static const char* Name(AdPrefKey v);
    static const char* Name(Status v);
    static const char* Name(Memory v);

private:
    engine::Sequence StartUp();
    static engine::RunStatic<engine::Ref<Adds>> s_instance;
};
