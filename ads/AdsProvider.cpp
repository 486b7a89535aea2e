/*
 * Turns a downloaded JSON body into settings for the ad layer and records how that ended. Start
 * launches the download sequence and copies the built-in ids; a successful body goes through
 * ApplyBody, which parses it, writes the platform's entries into AddIds, Adds and the interstitial
 * timer, and compares the downloaded ids with the built-in copy to decide whether the adapters
 * load again. A failure on that path goes to FallBack, which sets the defaults and keeps a reason.
 * Both outcomes end in Finish, which clears downloading_ and raises the run-wide loaded flag.
 */
#include "ads/AdsProvider.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/IAdsInterface.h"
#include "ads/VexTimer.h"
#include "engine/core/CharConv.h"
#include "engine/core/Debug.h"
#include "engine/services/Web.h"

engine::RunStatic<bool> AdsProvider::s_loaded{false};
engine::RunStatic<bool> AdsProvider::s_matched{false};
engine::RunStatic<std::string> AdsProvider::s_reason;

namespace {

// Builds the document with every scalar as the text the file wrote, so that 45 and "45" read the
// same. Nesting is bounded: a configuration is two levels deep.
class TextSax {
public:
    using json = nlohmann::json;
    static constexpr std::size_t kMaxDepth = 64;
    json root;

    bool null() { return Put(json()); }
    bool boolean(bool v) { return Put(v ? "true" : "false"); }
    bool number_integer(json::number_integer_t v) { return Put(std::to_string(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(std::to_string(v)); }
    // Keeps the source text instead of the parsed double, so 0.10 stays "0.10" and no digit is
    // lost to rounding.
    bool number_float(json::number_float_t, const json::string_t& text) { return Put(text); }
    bool string(json::string_t& v) { return Put(std::move(v)); }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool key(json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        error = "not JSON (error at byte " + std::to_string(position) + ")";
        return false;
    }
    std::string error;

private:
    // Places a value in the innermost open container and returns its address: the root when
    // nothing is open, the slot of the last key in an object, the new last element in an array. A
    // repeated key overwrites the earlier value. The scalar handlers return the non-null pointer
    // as true, which lets the parser go on.
    json* Put(json v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        json& top = *stack_.back();
        if (top.is_object()) return &(top[key_] = std::move(v));
        top.push_back(std::move(v));
        return &top.back();
    }
    bool Open(json v) {
        // With 64 containers open, one more stops the parse; ParseBody then throws with this
        // message.
        if (stack_.size() >= kMaxDepth) {
            error = "nested too deeply";
            return false;
        }
        stack_.push_back(Put(std::move(v)));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }
    // Open containers inside root, outermost first. The pointers stay valid because only the
    // innermost one grows: an array gets its next element after the child before it was closed and
    // popped.
    std::vector<json*> stack_;
    std::string key_;
};

// One leading plus goes too, since std::from_chars rejects it: " +45 " becomes "45".
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return s;
}

}  // namespace

nlohmann::json AdsProvider::ParseBody(std::string_view body) {
    TextSax sax;
    const bool ok = nlohmann::json::sax_parse(body.begin(), body.end(), &sax);
    if (!ok) throw std::runtime_error(sax.error.empty() ? "not JSON" : sax.error);
    return std::move(sax.root);
}

int AdsProvider::ParseWhole(const std::optional<std::string>& text) {
    if (!text) return 0;
    const std::string_view s = Trim(*text);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number has to fill the whole text: "45" gives 45, while "45s", "4.5" and a value too
    // large for int give 0.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return 0;
    return v;
}

float AdsProvider::ParseDecimal(const std::optional<std::string>& text) {
    if (!text) return 0;
    const std::string_view s = Trim(*text);
    float v = 0;
    auto [end, ec] = engine::FromChars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return 0;
    return v;
}

void AdsProvider::Start() {
    AdIdsJson = AddIds::Get().JsonLink;
    if (AdIdsJson.empty()) {
        ByDefaultDisableInhouseAndIAP();
    } else {
        StartSequence(DownloadAdIdsFile().Named("AdsProvider.DownloadAdIdsFile"));
    }
    // The copy has to hold the ids from before ApplyBody, because AssignIds writes over the same
    // AddIds fields; taken later, it would compare the downloaded ids with themselves.
    GetDataFromAddidsScript();
}

void AdsProvider::OnDestroy() {
    // Parts of the ad layer wait for the configuration: a download cut short still ends.
    if (downloading_) FallBack("the download was stopped before it ended");
}

engine::Sequence AdsProvider::DownloadAdIdsFile() {
    // Raised before the request is made, so that OnDestroy can tell a download still in progress
    // from one that has ended.
    downloading_ = true;
    std::shared_ptr<engine::WebRequest> request;
    try {
        request = engine::Web::Get(AdIdsJson);
    } catch (const std::exception& e) {
        FallBack(std::string("the request could not be made: ") + e.what());
        co_return;
    }
    co_await engine::Await(request);
    // OnDestroy may have fallen back during the wait. The outcome is then already recorded, and a
    // late body must not replace it.
    if (!downloading_) co_return;
    // ApplyBody runs inside this try, so an exception while an entry is being applied still ends
    // in FallBack and the loaded flag is raised. Values written before the exception stay.
    try {
        if (request->result() != engine::WebResult::Success) {
            std::string reason = std::string(engine::ToString(request->result()));
            if (request->responseCode() != 0) reason += " (HTTP " + std::to_string(request->responseCode()) + ")";
            if (!request->error().empty()) reason += ": " + request->error();
            FallBack(reason);
        } else if (request->data().size() > kMaxBodyBytes) {
            FallBack("the body is larger than " + std::to_string(kMaxBodyBytes) + " bytes");
        } else {
            ApplyBody(request->text());
        }
    } catch (const std::exception& e) {
        FallBack(std::string("the configuration could not be applied: ") + e.what());
    }
}

bool AdsProvider::ApplyBody(std::string_view body) {
    nlohmann::json doc;
    try {
        doc = ParseBody(body);
    } catch (const std::exception& e) {
        FallBack(e.what());
        return false;
    }
    const char* platform = KEY_ANDROID;
    if (!doc.is_object()) {
        FallBack("the top level is not an object");
        return false;
    }
    auto list = doc.find(platform);
    if (list == doc.end() || !list->is_array()) {
        FallBack(std::string("no \"") + platform + "\" array");
        return false;
    }
    int applied = 0;
    // Entries apply in file order, so where two of them set the same id the later one wins.
    for (const auto& entry : *list) {
        if (!entry.is_object()) {
            engine::Debug::LogWarning("Ad configuration: an entry that is not an object was skipped");
            continue;
        }
        const AdIdsData data = parseIDs(entry);
        AssignIds(data);
        GetIdsFromJson(data);
        // Without a live Adds the settings are skipped, but the ids are in place and the entry
        // still counts as applied.
        if (auto* adds = Adds::Instance()) {
            adds->SetAdsPercentage(data.AdsPercentage);
            adds->SetPreference(data.ad_provider);
            adds->SetBannerPreference(data.ad_provider_Banner);
            adds->SetSmartTypePreference(data.smart_type);
            adds->SetInhouseAdsStatus(data.DisableInhouse);
            adds->SetAdsStatus(data.DisableAds);
            adds->SetIAPStatus(data.DisableIAP);
            adds->SetLogImpressionStatus(data.LogImpressions);
        }
        ++applied;
    }
    // Reached for an empty array and for one holding nothing but non-objects; no id or setting has
    // been touched by then.
    if (applied == 0) {
        FallBack(std::string("the \"") + platform + "\" array holds no entry");
        return false;
    }
    // Compared after the loop, once GetIdsFromJson has collected the slots. On a mismatch the
    // registered adapters load again, which has to follow AssignIds so that the new ids are
    // already in AddIds.
    s_matched = IsIdsMatched();
    if (!s_matched.Get()) {
        if (auto* max = AdsNetworks::Get(AdsNetworks::Max)) max->LoadAds();
        if (auto* levelPlay = AdsNetworks::Get(AdsNetworks::IronSource)) levelPlay->LoadAds();
    }
    s_reason = std::string();
    Finish();
    return true;
}

// The defaults and the reason are set before Finish raises the loaded flag, so code that waits for
// the flag finds them in place.
void AdsProvider::FallBack(const std::string& reason) {
    ByDefaultDisableInhouseAndIAP();
    s_reason = reason;
    engine::Debug::LogWarning("Ad configuration not applied: " + reason);
    Finish();
}

void AdsProvider::Finish() {
    downloading_ = false;
    s_loaded = true;
}

void AdsProvider::ByDefaultDisableInhouseAndIAP() {
    if (auto* adds = Adds::Instance()) {
        adds->DisableInhouse = Adds::Status::Yes;
        adds->DisableIAP = Adds::Status::Yes;
        adds->LogImpressions = Adds::Status::No;
    }
}

AdsProvider::AdIdsData AdsProvider::parseIDs(const nlohmann::json& node) {
    AdIdsData d;
    if (!node.is_object()) return d;
    // ParseBody has made scalars into strings, so what is refused here is null, an array or an
    // object; these read the same as an absent key.
    auto read = [&](const char* key) -> std::optional<std::string> {
        auto it = node.find(key);
        if (it == node.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    d.AppLovinBannerId = read("AppLovinBannerId");
    d.AppLovinBanner2Id = read("AppLovinBanner2Id");
    d.AppLovinInterstitialId = read("AppLovinInterstitialId");
    d.AppLovinRVId = read("AppLovinRVId");
    d.AppLovinNativeBannerId = read("AppLovinNativeBannerId");
    d.LevelPlayAppkey = read("IronSourceAppKey");
    d.ad_miss_count = read("ad_miss_count");
    d.AdsPercentage = read("Ads_Percentage");
    d.ad_provider = read("ad_provider");
    d.ad_provider_Banner = read("ad_provider_Banner");
    d.smart_type = read("smart_type");
    d.DisableInhouse = read("Disable_Inhouse_Ads");
    d.DisableAds = read("Disable_Ads");
    d.DisableIAP = read("Disable_IAP");
    d.TimeInSec = read("TimeInSec");
    d.CoolDownTime = read("CoolDownTime");
    d.LogImpressions = read("LogImpressions");
    return d;
}

// An absent id keeps the value AddIds already has, but the miss count and both times are written
// for every entry: without their keys they become 0.
void AdsProvider::AssignIds(const AdIdsData& data) {
    auto& ids = AddIds::Get();
    if (data.AppLovinBannerId) ids.AppLovinBannerId = *data.AppLovinBannerId;
    if (data.AppLovinBanner2Id) ids.AppLovinBanner2Id = *data.AppLovinBanner2Id;
    if (data.AppLovinInterstitialId) ids.AppLovinInterstitialId = *data.AppLovinInterstitialId;
    if (data.AppLovinRVId) ids.AppLovinRVId = *data.AppLovinRVId;
    if (data.AppLovinNativeBannerId) ids.AppLovinNativeBannerId = *data.AppLovinNativeBannerId;
    if (data.LevelPlayAppkey) ids.LevelPlayAppkey = *data.LevelPlayAppkey;
    // A negative count would never run out and keep interstitials off for good.
    ids.AdsMissCount = std::max(0, ParseWhole(data.ad_miss_count));
    float interval = ParseDecimal(data.TimeInSec);
    float coolDown = ParseDecimal(data.CoolDownTime);
    // Unparsable text is already 0 here; this also catches negative and non-finite values.
    // TimeInSec "45" with CoolDownTime "-3" reaches the timer as 45 and 0.
    if (!std::isfinite(interval) || interval <= 0) interval = 0;
    if (!std::isfinite(coolDown) || coolDown < 0) coolDown = 0;
    if (auto* timer = VexAds::VexTimer::Instance()) timer->getTimeFromJson(interval, coolDown);
}

// Appends four slots per entry, null where the key was absent. The second banner and the native
// banner are left out, as in GetDataFromAddidsScript, so they take no part in the match.
void AdsProvider::GetIdsFromJson(const AdIdsData& item) {
    AddidsFromjson.push_back(item.AppLovinBannerId);
    AddidsFromjson.push_back(item.AppLovinInterstitialId);
    AddidsFromjson.push_back(item.AppLovinRVId);
    AddidsFromjson.push_back(item.LevelPlayAppkey);
}

void AdsProvider::GetDataFromAddidsScript() {
    const auto& ids = AddIds::Get();
    AddidsFromScript.push_back(ids.AppLovinBannerId);
    AddidsFromScript.push_back(ids.AppLovinInterstitialId);
    AddidsFromScript.push_back(ids.AppLovinRVId);
    AddidsFromScript.push_back(ids.LevelPlayAppkey);
}

// Walks as many downloaded slots as there are built-in ids. A null slot ends it with false, even
// though AssignIds kept the built-in id for that key.
bool AdsProvider::IsIdsMatched() {
    bool result = true;
    for (std::size_t i = 0; i < AddidsFromScript.size(); ++i) {
        // A downloaded list shorter than the built-in one cannot match.
        if (i >= AddidsFromjson.size() || !AddidsFromjson[i]) {
            result = false;
            break;
        }
        bool found = false;
        // Position does not count: a downloaded id matches when it equals any of the built-in
        // ones.
        for (const auto& s : AddidsFromScript) found = found || (s && *s == *AddidsFromjson[i]);
        if (!found) {
            result = false;
            break;
        }
    }
    engine::Debug::Log(std::string("Matched") + (result ? "True" : "False"));
    return result;
}
