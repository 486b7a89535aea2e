/*
 * Holds the switches that AddsCalling consults before it shows ads, and turns remote text values
 * into them. Awake registers the first instance and records the memory figures; Start then runs a
 * sequence that quiets the log, keeps the screen awake, makes the object outlive scene loads and
 * asks for a banner after a wait. The setters differ on missing text: those for networks and the
 * smart type keep the current value, the others fall back to a default.
 */
#include "ads/Adds.h"

#include <algorithm>
#include <cctype>

#include "ads/AddsCalling.h"
#include "ads/DeviceTypeChecker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Application.h"

engine::RunStatic<engine::Ref<Adds>> Adds::s_instance;
// AddsCalling::AdAnalytics sends events only while this equals its own TestAppId, so changing one
// of them alone would silence them.
const std::string Adds::AdmobAppId = "ca-app-pub-3940256099942544~3347511713";

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool Empty(const std::optional<std::string>& s) { return !s || s->empty(); }

// Callers must rule out null first, as the text is dereferenced unchecked. "IS" and "IronSource"
// both give IronSource, "AppLovin" gives Max, and an unknown name gives nullopt.
std::optional<Adds::AdPrefKey> Provider(const std::optional<std::string>& text) {
    const std::string t = Lower(*text);
    if (t == "ironsource" || t == "is") return Adds::AdPrefKey::IronSource;
    if (t == "max" || t == "applovin") return Adds::AdPrefKey::Max;
    return std::nullopt;
}
}  // namespace

void Adds::Awake() {
    if (auto* existing = s_instance.Get().Get(); existing && existing != this) {
        engine::Object::Destroy(&GetGameObject());
        return;
    }
    s_instance = engine::Ref<Adds>(this);
    GetMemory();
}

void Adds::Start() {
    if (Instance() != this) return;
    StartSequence(StartUp().Named("Adds.StartUp"));
}

engine::Sequence Adds::StartUp() {
    // The ad layer's diagnostics are for development builds: a normal run keeps the log quiet.
    engine::Debug::SetLogEnabled(false);
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
    // Under a root that already survives scene loads (the start-up object) there is nothing to mark.
    auto& root = GetGameObject().GetTransform().Root()->GetGameObject();
    auto* rt = engine::Runtime::CurrentOrNull();
    // A root object is marked itself; a child is marked only when its root is outside the
    // persistent scene or there is no runtime.
    if (&root == &GetGameObject() || !rt || root.GetScene() != &rt->Scenes().PersistentScene()) engine::DontDestroyOnLoad(GetGameObject());
    co_await engine::Wait(7);
    // Looked up after the wait, since the facade may have appeared or gone meanwhile.
    if (auto* calling = AddsCalling::Instance()) calling->ShowBanner();
}

void Adds::GetMemory() {
    static constexpr int kNeeded[] = {0, 1500, 2500, 3500, 4500};
    deviceMem = engine::SystemInfo::systemMemorySize();
    // The clamp keeps the index inside the table even for an odd field value; _2GB is 2 and gives
    // 2500.
    const int tier = std::clamp(static_cast<int>(LowMemoryDevice), 0, 4);
    deviceMemNeeded = kNeeded[tier];
}

// Null, empty and other texts all mean P100, so a missing key undoes an earlier P50.
void Adds::SetAdsPercentage(const std::optional<std::string>& Percentage) {
    Ads = (!Empty(Percentage) && *Percentage == "50") ? AdsPercentage::P50 : AdsPercentage::P100;
}

void Adds::SetPreference(const std::optional<std::string>& AdProvider) {
    if (Empty(AdProvider)) return;
    if (auto key = Provider(AdProvider)) {
        PrefKey = *key;
    } else {
        engine::Debug::LogError("NO AD PREF KEY FOUND");
    }
}

void Adds::SetBannerPreference(const std::optional<std::string>& AdProvider) {
    if (Empty(AdProvider)) return;
    if (auto key = Provider(AdProvider)) {
        BannerPrefKey = *key;
    } else {
        engine::Debug::LogError("NO AD PREF KEY FOUND FOR RUSSIA");
    }
}

// The texts are codes, not enumeration values: "1" gives Single, whose value is 0.
void Adds::SetSmartTypePreference(const std::optional<std::string>& AdProvider) {
    if (Empty(AdProvider)) return;
    const std::string t = Lower(*AdProvider);
    if (t == "1") smartType = SmartType::Single;
    else if (t == "2") smartType = SmartType::Dual;
    else if (t == "50") smartType = SmartType::Hybrid;
}

// "YES" turns ads off and hides banners, native and in-house ads at once; null, "no" or "true" all
// store No, which by itself brings nothing back on screen.
void Adds::SetAdsStatus(const std::optional<std::string>& isActive) {
    DisableAds = CheckStatus(isActive) ? Status::Yes : Status::No;
    if (DisableAds == Status::Yes)
        if (auto* calling = AddsCalling::Instance()) calling->HideAllAds();
}

// Yes also changes what follows an unfilled app-open ad: outside the first scene,
// AddsCalling::NoFill then offers the native rating instead of the Big slot.
void Adds::SetInhouseAdsStatus(const std::optional<std::string>& isActive) {
    DisableInhouse = CheckStatus(isActive) ? Status::Yes : Status::No;
}

void Adds::SetIAPStatus(const std::optional<std::string>& isActive) { DisableIAP = CheckStatus(isActive) ? Status::Yes : Status::No; }

void Adds::SetLogImpressionStatus(const std::optional<std::string>& isActive) {
    LogImpressions = CheckStatus(isActive) ? Status::Yes : Status::No;
}

bool Adds::CheckStatus(const std::optional<std::string>& Status) { return !Empty(Status) && Lower(*Status) == "yes"; }

bool Adds::IsPortrait() const { return engine::Screen::orientation() == engine::ScreenOrientation::Portrait; }

bool Adds::isIpad() const { return DeviceTypeChecker::GetDeviceType() == DeviceTypeChecker::ENUM_Device_Type::Tablet; }

const char* Adds::Name(BannerType v) {
    switch (v) {
        case BannerType::TopBanner: return "TopBanner";
        case BannerType::SmartBanner: return "SmartBanner";
        case BannerType::None: return "None";
    }
    return "?";
}
const char* Adds::Name(SmartType v) {
    switch (v) {
        case SmartType::Single: return "Single";
        case SmartType::Dual: return "Dual";
        case SmartType::Hybrid: return "Hybrid";
    }
    return "?";
}
const char* Adds::Name(AdsPercentage v) { return v == AdsPercentage::P50 ? "P50" : v == AdsPercentage::P100 ? "P100" : "?"; }
const char* Adds::Name(AdPrefKey v) { return v == AdPrefKey::Max ? "Max" : v == AdPrefKey::IronSource ? "IronSource" : "?"; }
const char* Adds::Name(Status v) { return v == Status::Yes ? "Yes" : v == Status::No ? "No" : "?"; }
const char* Adds::Name(Memory v) {
    switch (v) {
        case Memory::None: return "None";
        case Memory::_1GB: return "_1GB";
        case Memory::_2GB: return "_2GB";
        case Memory::_3GB: return "_3GB";
        case Memory::_4GB: return "_4GB";
    }
    return "?";
}
