/*
 * Runs a hand-operated ad panel. Handlers look up the ad facade, a network manager or the in-house
 * registry at press time, so the panel still works in a scene that lacks some of them. On start, a
 * sequence labels the banner button, waits for the remote configuration and then colours the
 * status widgets. The banner type lives on Adds: the toggle writes it, while the label and the
 * in-house banner button read it. Facade buttons go through AddsCalling; the AppLovin_ and IS_
 * buttons talk to one network manager directly, so they set the facade's flags themselves.
 */
#include "promo/VexAdsTest.h"

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsProvider.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "ads/networks/LevelPlayAdsManager.h"
#include "engine/core/Debug.h"
#include "engine/scene/Find.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "promo/CrossPromoController.h"
#include "promo/IH_AdsManager.h"
#include "promo/NativeAdsController.h"

namespace {
const char* BannerName(Adds::BannerType t) {
    switch (t) {
        case Adds::BannerType::TopBanner: return "TopBanner";
        case Adds::BannerType::SmartBanner: return "SmartBanner";
        case Adds::BannerType::None: return "None";
    }
    // Reached only when t holds a value not listed above. Leaving out a default case lets the
    // compiler warn when a new banner type is added.
    return "None";
}

std::string BannerLabel(Adds::BannerType t) { return std::string("Banner Type :  <color=green>") + BannerName(t) + " </color>"; }

AddsCalling* Calling() { return AddsCalling::Instance(); }

// Accepts null so callers can pass a lookup result straight in. A Text on the object itself wins
// over one on a child.
engine::Text* ChildText(engine::GameObject* go) {
    if (!go) return nullptr;
    if (auto* t = go->GetComponent<engine::Text>()) return t;
    return go->GetComponentInChildren<engine::Text>(true);
}

void ShowSlot(CrossPromoController* slot) {
    if (auto* registry = IH_AdsManager::Instance()) registry->ShowInHouseAd(slot);
}
}  // namespace

void VexAdsTest::Start() { StartSequence(PanelStart().Named("VexAdsTest.PanelStart")); }

engine::Sequence VexAdsTest::PanelStart() {
    // The button label is cosmetic: an exception here is swallowed so that the configuration
    // status below is still reported.
    try {
        if (auto* adds = Adds::Instance())
            if (auto* label = ChildText(engine::FindGameObject("Banner Type"))) label->SetText(BannerLabel(adds->Banner));
    } catch (...) {
    }
    // Without a link there is no download to wait for, so the sequence ends here and the ID match
    // indicator keeps the colour it has in the scene.
    if (AddIds::Get().JsonLink.empty()) {
        if (auto* t = JsonStatusText.Get()) {
            t->SetText("Json Link is Empty !");
            t->color = {1, 0, 0, 1};
        }
        co_return;
    }
    // Suspends across frames. The widget references are read again after the wait instead of being
    // held across it, because a widget may be destroyed meanwhile.
    co_await engine::Until([] { return AdsProvider::Is_JsonLoaded(); });
    if (auto* t = JsonStatusText.Get()) {
        // The download may have ended in the built-in fall-back: say so rather than "loaded".
        if (AdsProvider::FallbackReason().empty()) {
            t->SetText("Json is Loaded !");
            t->color = {0, 1, 0, 1};
        } else {
            t->SetText("Json failed to load !");
            t->color = {1, 0, 0, 1};
        }
    }
    // Set after both outcomes, so this colour is independent of the text above and can differ from
    // it.
    if (auto* i = IdsMatchStatusText.Get()) i->color = AdsProvider::IdsMatched() ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
}

engine::Text* VexAdsTest::PressedLabel(const std::string& buttonName) { return ChildText(engine::FindGameObject(buttonName)); }

void VexAdsTest::ShowBanner() {
    if (auto* c = Calling()) {
        // The flag stays set on the facade between presses, and the network-specific banner
        // buttons turn it off. Each button therefore sets its own value before asking for a
        // banner.
        c->ShowFailOverBanner = true;
        c->ShowBanner();
    }
}
void VexAdsTest::HideBanner() {
    if (auto* c = Calling()) c->HideBanner();
}
void VexAdsTest::Toggle_Banner_Type() {
    auto* adds = Adds::Instance();
    if (!adds) return;
    // Anything other than TopBanner becomes TopBanner, so None goes to TopBanner, then
    // SmartBanner, then TopBanner again; the toggle never returns to None. Only the setting and
    // the label change here, no banner is requested.
    adds->Banner = adds->Banner == Adds::BannerType::TopBanner ? Adds::BannerType::SmartBanner : Adds::BannerType::TopBanner;
    if (auto* label = PressedLabel("Banner Type")) label->SetText(BannerLabel(adds->Banner));
}
void VexAdsTest::ShowInterstitial() {
    if (auto* c = Calling()) c->ShowAds();
}
void VexAdsTest::AdIsLoadingAd() {
    if (auto* c = Calling()) c->ShowAdsWithADLoading(3, false);
}
void VexAdsTest::ShowRewarded() {
    // No callback is passed, so a video watched from this button pays nothing out.
    if (auto* c = Calling()) c->ShowRewardedAds(nullptr);
}
void VexAdsTest::ReteUs() {
    if (auto* c = Calling()) c->ShowRating();
}
void VexAdsTest::NativeRating() {
    if (auto* c = Calling()) c->ShowNativeRating();
}
void VexAdsTest::MoreGames() {
    if (auto* c = Calling()) c->MoreGames();
}
void VexAdsTest::ShowNative() {
    if (auto* c = Calling()) {
        c->ShowFailOverNativeBanner = true;
        c->ShowNativeAd();
    }
}
void VexAdsTest::NativeAdsController() {
    auto* button = engine::FindGameObject("Native Ads Controller");
    if (!button) return;
    // The leading :: is needed: inside this method the plain name means the method itself, not the
    // component class.
    auto* controller = button->GetComponent<::NativeAdsController>();
    if (!controller) return;
    // The label below reads the state after this flip, so it names the new state.
    controller->SetEnabled(!controller->Enabled());
    if (auto* label = ChildText(button))
        label->SetText(controller->Enabled() ? "Native Ads Controller :<color=\"green\"> Enabled </color>"
                                             : "Native Ads Controller :<color=\"red\"> Disabled </color>");
}
// Hides only the registry's Native slot and does not go through the facade.
void VexAdsTest::HideNative() {
    if (auto* registry = IH_AdsManager::Instance()) registry->HideInHouseAd(registry->Native.Get());
}
void VexAdsTest::ShowAppOpen() {
    if (auto* c = Calling()) c->ShowAppOpenAd();
}
void VexAdsTest::ShowInhouseAd() {
    if (auto* registry = IH_AdsManager::Instance()) ShowSlot(registry->InHouseAd.Get());
}
void VexAdsTest::ShowInhouseBanner() {
    auto* registry = IH_AdsManager::Instance();
    auto* adds = Adds::Instance();
    // The registry supplies the slots and Adds picks one, so both are needed. With the type at
    // None neither branch matches and nothing is shown.
    if (!registry || !adds) return;
    if (adds->Banner == Adds::BannerType::TopBanner) ShowSlot(registry->TopBanner.Get());
    else if (adds->Banner == Adds::BannerType::SmartBanner) ShowSlot(registry->SmartBanner.Get());
}
void VexAdsTest::ShowInhouseAppOpen() {
    if (auto* registry = IH_AdsManager::Instance()) ShowSlot(registry->Big.Get());
}
void VexAdsTest::ShowInhouseNative() {
    if (auto* registry = IH_AdsManager::Instance()) ShowSlot(registry->Native.Get());
}
void VexAdsTest::HideInhouse() {
    // Sweeps the scene instead of the registry, so slots the registry does not refer to are hidden
    // too.
    for (auto* slot : engine::FindObjectsOfType<CrossPromoController>()) slot->HideInhouseAd();
}
void VexAdsTest::Show_AddIds() {
    if (auto* panel = AddIdsPanel.Get()) panel->SetActive(true);
    // Rebuilt on every opening, so settings changed since the last one show up.
    InspectStaticStringVariables();
}
void VexAdsTest::AppLovin_ShowBanner() {
    // Clears what ShowBanner may have left set, so the request runs without the facade's
    // fail-over.
    if (auto* c = Calling()) c->ShowFailOverBanner = false;
    if (auto* m = AppLovinAdsManager::Instance()) m->ShowBanner();
}
void VexAdsTest::AppLovin_HideBanner() {
    if (auto* m = AppLovinAdsManager::Instance()) m->HideBanner();
}
void VexAdsTest::AppLovin_LoadAds() {
    if (auto* m = AppLovinAdsManager::Instance()) m->LoadAds();
}
void VexAdsTest::AppLovin_ShowInterstitial() {
    auto* m = AppLovinAdsManager::Instance();
    // A missing manager and an ad that is not loaded end the same way, before app-open ads are
    // restricted for an ad that never appears.
    if (!m || !m->IsInterstitialLoaded()) {
        engine::Debug::Log("Applovin Interstitial Ad not Available");
        return;
    }
    // Must precede the show: a full-screen ad can send pause notifications as it opens and closes,
    // and the app-open logic would take those for a return to the app.
    if (auto* c = Calling()) c->RestrictAppOpen();
    m->ShowInterstitial();
}
void VexAdsTest::AppLovin_ShowRewarded() {
    auto* m = AppLovinAdsManager::Instance();
    if (!m || !m->IsRewardedLoaded()) {
        engine::Debug::Log("Applovin Rewarded Ad not Available");
        return;
    }
    if (auto* c = Calling()) c->RestrictAppOpen();
    m->ShowRewarded();
}
void VexAdsTest::ApplovinOpenDebugger() {
    if (auto* m = AppLovinAdsManager::Instance()) m->OpenDebugger();
}
void VexAdsTest::IS_ShowBanner() {
    if (auto* c = Calling()) c->ShowFailOverBanner = false;
    if (auto* m = LevelPlayAdsManager::Instance()) m->ShowBanner();
}
void VexAdsTest::IS_HideBanner() {
    if (auto* m = LevelPlayAdsManager::Instance()) m->HideBanner();
}
void VexAdsTest::IS_LoadAds() {
    if (auto* m = LevelPlayAdsManager::Instance()) m->LoadAds();
}
void VexAdsTest::IS_ShowInterstitial() {
    auto* m = LevelPlayAdsManager::Instance();
    if (!m || !m->IsInterstitialLoaded()) {
        engine::Debug::Log("Ironsource Interstitial Ad not Available");
        return;
    }
    // Same order as for AppLovin: restrict first, then show.
    if (auto* c = Calling()) c->RestrictAppOpen();
    m->ShowInterstitial();
}
void VexAdsTest::IS_ShowRewarded() {
    auto* m = LevelPlayAdsManager::Instance();
    if (!m || !m->IsRewardedLoaded()) {
        engine::Debug::Log("Ironsource Rewarded Ad not Available");
        return;
    }
    if (auto* c = Calling()) c->RestrictAppOpen();
    m->ShowRewarded();
}

std::vector<std::string> VexAdsTest::SettingsRows() {
    const auto& f = AddIds::Get();
    // The settings in declaration order; non-text ones keep their place empty.
    const std::vector<std::pair<const char*, const std::string*>> fields = {
        {"AppLovinInterstitialId", &f.AppLovinInterstitialId}, {"AppLovinRVId", &f.AppLovinRVId},
        {"AppLovinBannerId", &f.AppLovinBannerId},             {"AppLovinBanner2Id", &f.AppLovinBanner2Id},
        {"AppLovinNativeBannerId", &f.AppLovinNativeBannerId}, {"LevelPlayAppkey", &f.LevelPlayAppkey},
        {"AppName", &f.AppName},                               {"Package", &f.Package},
        {"Version", &f.Version},                               {"Bundle", nullptr},
        {"KeyPass", &f.KeyPass},                               {"KeyPath", &f.KeyPath},
        {"AppleAppID", &f.AppleAppID},                         {"JsonLink", &f.JsonLink},
        {"AdsMissCount", nullptr},
    };
    std::vector<std::string> rows;
    for (auto& [name, value] : fields) {
        // An empty row holds the place, so later rows keep their index: Bundle is index 9 and
        // KeyPass stays at 10.
        if (!value) {
            rows.emplace_back();
            continue;
        }
        // Wrapped in std::string because comparing two const char pointers would compare
        // addresses. The mask has a fixed length, so it does not give away the password's length.
        const std::string shown = std::string(name) == "KeyPass" ? kMask : *value;
        rows.push_back(std::string("- <color=#20FF00>") + name + " </color> = " + shown);
    }
    return rows;
}

void VexAdsTest::InspectStaticStringVariables() {
    auto* scroll = IdsScrollview.Get();
    auto* content = scroll ? scroll->content.Get() : nullptr;
    if (!content) return;
    auto& t = content->GetTransform();
    // Counts down so that a removal cannot shift the children still to be visited.
    for (int i = t.ChildCount() - 1; i >= 0; --i) engine::Object::Destroy(&t.GetChild(i)->GetGameObject());
    const auto rows = SettingsRows();
    auto* prefab = TextPrefab.Get();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Skipping a row still advances i, which leaves a visible gap. Without a prefab the old
        // rows are gone and no new ones appear.
        if (rows[i].empty() || !prefab) continue;
        auto& row = engine::Instantiate(*prefab, &t);
        row.SetActive(true);
        if (auto* text = ChildText(&row)) text->SetText(rows[i]);
        // Rows are 100 units apart by index: index 10 sits at y = -1000, and the empty index 9
        // leaves -900 blank.
        if (auto* rt = row.GetComponent<engine::RectTransform>()) rt->anchoredPosition = {0, -100.0f * static_cast<float>(i)};
    }
    // Empty rows count as well: 15 settings give a height of 1500.
    content->sizeDelta = {content->sizeDelta.x, 100.0f * static_cast<float>(rows.size())};
    // Done after the height is set, because a normalized position is relative to the content's
    // size. The horizontal position is kept.
    if (scroll) scroll->SetNormalizedPosition({scroll->normalizedPosition().x, 1});
}
