/*
 * Lays a button container over a loaded banner and, on a tap, takes that banner down and schedules
 * its return. ShowBannerHideBtn records the banner's id and kind in a slot of bannerContainers;
 * ResetBanner later reads the slot chosen by refNo to know what to hide, and Return asks for the
 * banner again after waitTime. The hidden flag in AddsCalling and hiddenByMe_ are set and lifted
 * together, so disabling or destroying the handler can undo its own hiding. The tutorial takes the
 * same path with slot 0.
 */
#include "promo/HideBannerHandler.h"

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsManager.h"
#include "engine/core/Debug.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "persistence/PrefKeys.h"
#include "promo/HideBannerBtnController.h"

engine::RunStatic<engine::Ref<HideBannerHandler>> HideBannerHandler::s_instance;

namespace {
// to_string writes six decimals, so 960 arrives as "960.000000" and leaves as "960", and 1.5 as
// "1.5". The test for a point keeps text without one from losing zeros that count.
std::string Number(float v) {
    std::string s = std::to_string(v);
    // Default decimal text: no trailing zeros, no trailing point.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

void SetHidden(bool hidden) {
    if (auto* calling = AddsCalling::Instance()) calling->isBannerHiddenFromAd = hidden;
}

void SetAnchors(engine::RectTransform& rt, engine::Vector2 v) {
    rt.anchorMin = v;
    rt.anchorMax = v;
    rt.pivot = v;
}
}  // namespace

void HideBannerBtnController::HideBannerBtn() {
    auto* handler = HideBannerHandler::Instance();
    if (!handler) return;
    // Must be set before the call below, because ResetBanner picks the slot by refNo.
    handler->refNo = RefNo;
    handler->HideBannerBtn();
}

// The first handler stays registered. A later one destroys its own object and returns before
// touching the registrations, and OnDestroy then leaves them alone as well.
void HideBannerHandler::Awake() {
    if (auto* existing = Instance(); existing && existing != this) {
        engine::Object::Destroy(&GetGameObject());
        return;
    }
    s_instance = engine::Ref<HideBannerHandler>(this);
    BannerHideHandlers::Set(this);
    // The slot index is 0 or 1, so there must be room for both.
    if (bannerContainers.size() < 2) bannerContainers.resize(2);
}

void HideBannerHandler::OnDestroy() {
    // A reference to an object on its way out reads as empty: the seam's plain pointer tells
    // whether this is the registered handler.
    if (BannerHideHandlers::Instance() != this) return;
    // A hidden banner whose return dies with this handler would stay hidden for the run.
    if (hiddenByMe_) SetHidden(false);
    hiddenByMe_ = false;
    BannerHideHandlers::Clear(this);
    s_instance = engine::Ref<HideBannerHandler>();
}

// The test of hiddenByMe_ leaves alone a hidden flag that this handler did not set.
void HideBannerHandler::OnDisable() {
    // Its return sequence ends with the object: let the facade's banner requests through again.
    if (hiddenByMe_) SetHidden(false);
    hiddenByMe_ = false;
}

void HideBannerHandler::ShowBannerHideBtn(float screenDensity, float width, float height, bool IsLevelPlay, const std::string& id,
                                          bool IsDualBanner) {
    auto* adds = Adds::Instance();
    // Closes the prompt and the containers already open, so that no button from an earlier banner
    // stays on screen. When there is no Adds instance the button is shown.
    if (adds && adds->CanShowBannerHideBtn == Adds::Status::No) {
        if (auto* prompt = HideBannerPrompt.Get()) prompt->SetActive(false);
        for (auto& slot : bannerContainers)
            if (auto* c = slot.BtnContainer.Get()) c->GetGameObject().SetActive(false);
        return;
    }
    // Slot 0 is for LevelPlay banners and the configured AppLovin id, slot 1 for any other id.
    count = (IsLevelPlay || id == AddIds::Get().AppLovinBannerId) ? 0 : 1;
    if (count >= static_cast<int>(bannerContainers.size())) return;
    auto& slot = bannerContainers[static_cast<std::size_t>(count)];
    auto* container = slot.BtnContainer.Get();
    if (!container) return;
    // Has to run before FitCanvas, which divides by the ScreenDensityMultiplier set in here.
    GetBannerWidthAndHeight(screenDensity, width, height);
    FitCanvas(screenDensity);
    SetBannerContainers(IsLevelPlay, IsDualBanner, *container);
    engine::Debug::Log("Width :" + Number(m_Width) + "  Height :" + Number(m_Height));
    container->sizeDelta = {m_Width, m_Height};
    container->GetGameObject().SetActive(true);
    // The slot is tied to the banner just when the container carries the button component. The id
    // stored here is what HideWithFailed matches against later.
    if (auto* button = container->GetComponent<HideBannerBtnController>()) {
        button->RefNo = count;
        slot.IsLevelPlayBanner = IsLevelPlay;
        slot.bannerId = id;
        slot.IsSet = true;
    }
}

// A 320 by 50 banner becomes 960 by 150 units outside the tutorial. There the width passed in
// counts just for a top banner, or when Adds is absent; otherwise 468 or 320 replaces it. The
// tutorial's multiplier of 1 keeps its 800 by 110 unchanged.
void HideBannerHandler::GetBannerWidthAndHeight(float, float width, float height) {
    ScreenDensityMultiplier = isTutorial ? 1.0f : 3.0f;
    auto* adds = Adds::Instance();
    if (!isTutorial && adds && adds->Banner != Adds::BannerType::TopBanner) width = adds->isIpad() ? 468.0f : 320.0f;
    m_Width = width * ScreenDensityMultiplier;
    m_Height = height * ScreenDensityMultiplier;
}

// Containers are sized in banner points times the multiplier; the handler's canvas turns canvas
// units back into the banner's pixels (points times the screen density), so that a container lies
// over its banner on screen. The tutorial keeps the canvas as authored: there the container covers
// the mock banner drawn on the same canvas.
void HideBannerHandler::FitCanvas(float screenDensity) {
    auto* canvas = GetComponent<engine::Canvas>();
    if (!canvas) return;
    // Written as a negation so that a density that is not a number also lands here, along with
    // zero and negative ones.
    if (isTutorial || !(screenDensity > 0)) {
        canvas->scaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
        return;
    }
    canvas->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
    // With a density of 2 and a multiplier of 3 the factor is 2/3: a container 960 units wide
    // covers 640 pixels, the same as 320 points at density 2.
    canvas->scaleFactor = screenDensity / ScreenDensityMultiplier;
}

// A single or LevelPlay banner is anchored at {0.5, 1}, together with the mock image. In a dual
// layout slot 0 goes to {0, 1}, while slot 1 keeps the anchors it has.
void HideBannerHandler::SetBannerContainers(bool IsLevelPlay, bool IsDualBanner, engine::RectTransform& BtnContainer) {
    if (!IsDualBanner || IsLevelPlay) {
        SetAnchors(BtnContainer, {0.5f, 1});
        if (auto* mock = ToturialBannerImage.Get()) SetAnchors(*mock, {0.5f, 1});
    } else if (count == 0) {
        SetAnchors(BtnContainer, {0, 1});
    }
}

void HideBannerHandler::HideBannerBtn() {
    // Until the tutorial is done a tap just completes it: the banner goes for 30 s and no ad is
    // requested.
    if (engine::PlayerPrefs::GetInt(PrefKeys::BannerTutorial) == 0) {
        TutorialComplete();
        return;
    }
    IsRewardedTimer = false;
    ResetBanner(false);
}

// Takes down the banner last chosen by refNo, with the caller deciding between rewarded video and
// interstitial.
void HideBannerHandler::HideBanner(bool isRewarded) {
    IsRewardedTimer = isRewarded;
    ResetBanner(false);
}

void HideBannerHandler::ResetBanner(bool isToturial) {
    if (auto* prompt = HideBannerPrompt.Get()) prompt->SetActive(false);
    if (refNo < 0 || refNo >= static_cast<int>(bannerContainers.size())) return;
    auto& slot = bannerContainers[static_cast<std::size_t>(refNo)];
    if (auto* c = slot.BtnContainer.Get()) c->GetGameObject().SetActive(false);
    // The id and the LevelPlay mark stay in the slot, because HideBannerWithID needs them a few
    // lines below.
    slot.IsSet = false;
    SetHidden(true);
    hiddenByMe_ = true;
    if (auto* calling = AddsCalling::Instance()) calling->HideBannerWithID(slot.IsLevelPlayBanner, slot.bannerId);
    // A return still pending from an earlier tap would end the new hiding too soon: after taps at
    // 0 s and 40 s the banner would be back at 60 s instead of 100 s.
    StopSequence(returning_);
    if (isToturial) {
        // Return reads waitTime when it begins to wait, so the value is set before the sequence
        // starts.
        waitTime = 30;
        returning_ = StartSequence(LetsCallNormalBannerFunc().Named("HideBannerHandler.LetsCallNormalBannerFunc"));
        return;
    }
    waitTime = 60;
    auto* adds = Adds::Instance();
    // Decides about the ad alone; the banner is hidden and its return scheduled in either case.
    if (adds && adds->Ads == Adds::AdsPercentage::P100) {
        if (IsRewardedTimer) {
            AdsManager::Analytics("Hide_Banner_RV");
            // A request of its own with no reward: an earlier video's unpaid reward is never paid by it.
            AdsManager::Rewarded_Ad(nullptr);
        } else {
            AdsManager::Analytics("Hide_Banner");
            AdsManager::Interstitial_Ad();
        }
    }
    if (refNo != 0)
        returning_ = StartSequence(LetsCallRightBannerAgain().Named("HideBannerHandler.LetsCallRightBannerAgain"));
    else
        returning_ = StartSequence(LetsCallLeftBannerAgain().Named("HideBannerHandler.LetsCallLeftBannerAgain"));
}

// The number picks the call for a dual layout: 0 for left, 1 for right. The value 2, or a layout
// that is not dual, ends in ShowBanner.
engine::Sequence HideBannerHandler::Return(int which) {
    co_await engine::Wait(waitTime);
    // Lifted before the banner is asked for, since a request made while the flag is up would not
    // get through.
    SetHidden(false);
    hiddenByMe_ = false;
    co_await engine::Wait(0.5);
    // Fetched after both waits, as a pointer taken before them could be stale by now.
    auto* calling = AddsCalling::Instance();
    auto* adds = Adds::Instance();
    if (!calling) co_return;
    const bool dual = adds && adds->Banner == Adds::BannerType::SmartBanner && adds->smartType == Adds::SmartType::Dual;
    if (which == 0 && dual)
        calling->ShowBannerLeft();
    else if (which == 1 && dual)
        calling->ShowBannerRight();
    else
        calling->ShowBanner();
}

engine::Sequence HideBannerHandler::LetsCallLeftBannerAgain() { return Return(0); }
engine::Sequence HideBannerHandler::LetsCallRightBannerAgain() { return Return(1); }
engine::Sequence HideBannerHandler::LetsCallNormalBannerFunc() { return Return(2); }

// Empties the slot so that neither form of HideWithFailed matches it again, and takes the banner
// down if asked to.
void HideBannerHandler::Release(BannerPrompts& slot, bool destroyBanner, bool levelPlay) {
    slot.IsSet = false;
    if (auto* c = slot.BtnContainer.Get()) c->GetGameObject().SetActive(false);
    // Copied before the slot is cleared, because the call at the end still needs the id.
    const std::string id = slot.bannerId;
    slot.bannerId.clear();
    slot.IsLevelPlayBanner = false;
    if (destroyBanner)
        if (auto* calling = AddsCalling::Instance()) calling->HideBannerWithID(levelPlay, id);
}

void HideBannerHandler::HideWithFailed(bool destroyBanner) {
    for (auto& slot : bannerContainers)
        if (slot.IsLevelPlayBanner) Release(slot, destroyBanner, true);
}

void HideBannerHandler::HideWithFailed(const std::string& adUnitId, bool destroyBanner) {
    // Matched by the id the container was laid over, not by the ids configured now.
    for (auto& slot : bannerContainers)
        if (!slot.IsLevelPlayBanner && !slot.bannerId.empty() && slot.bannerId == adUnitId) Release(slot, destroyBanner, false);
}

// Does nothing once the tutorial has been completed or while hide buttons are switched off.
void HideBannerHandler::ShowTutorial() {
    auto* adds = Adds::Instance();
    if (engine::PlayerPrefs::GetInt(PrefKeys::BannerTutorial) == 1) return;
    if (adds && adds->CanShowBannerHideBtn == Adds::Status::No) return;
    if (auto* calling = AddsCalling::Instance()) calling->HideBanner();
    if (auto* mock = ToturialBannerImage.Get()) mock->GetGameObject().SetActive(true);
    if (auto* t = TutorialBanner.Get()) t->SetActive(true);
    if (auto* t = TutorialConfirm.Get()) t->SetActive(true);
    // Set before the call below, which reads it to choose the multiplier and the canvas mode. The
    // AppLovin id passed there selects slot 0, the one TutorialComplete takes down.
    isTutorial = true;
    ShowBannerHideBtn(1, 800, 110, false, AddIds::Get().AppLovinBannerId, false);
}

// Stores completion first, so the next tap follows the normal path, then hides slot 0 as a
// practice run that returns by itself.
void HideBannerHandler::TutorialComplete() {
    engine::PlayerPrefs::SetInt(PrefKeys::BannerTutorial, 1);
    isTutorial = false;
    if (auto* t = TutorialBanner.Get()) t->SetActive(false);
    if (auto* t = TutorialConfirm.Get()) t->SetActive(false);
    if (auto* mock = ToturialBannerImage.Get()) mock->GetGameObject().SetActive(false);
    refNo = 0;
    ResetBanner(true);
}
