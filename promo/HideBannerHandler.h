// Lays a transparent hide button over every network banner that loads; a tap takes the banner
// down for 60 s, paid with an interstitial (or a rewarded video), and a one-time tutorial teaches
// the gesture on a mock banner.
#pragma once

#include <string>
#include <vector>

#include "ads/BannerHideHandlers.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "promo/BannerPrompts.h"

namespace engine {
class RectTransform;
}

class HideBannerHandler : public engine::Behaviour, public IBannerHideHandler {
public:
    static HideBannerHandler* Instance() { return s_instance.Get().Get(); }

    engine::Ref<engine::RectTransform> ToturialBannerImage;
    engine::Ref<engine::GameObject> HideBannerPrompt;
    std::vector<BannerPrompts> bannerContainers{2};
    engine::Ref<engine::GameObject> TutorialBanner;
    engine::Ref<engine::GameObject> TutorialConfirm;
    bool IsRewardedTimer = false;
    float m_Width = 0;
    float m_Height = 0;
    float waitTime = 60;
    int refNo = 0;
    int count = 0;
    float ScreenDensityMultiplier = 3;
    bool isTutorial = false;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowBannerHideBtn(float screenDensity, float width, float height, bool IsLevelPlay, const std::string& id,
                           bool IsDualBanner) override;
    void HideWithFailed(bool destroyBanner) override;
    void HideWithFailed(const std::string& adUnitId, bool destroyBanner) override;
    void HideBannerBtn();
    void HideBanner(bool isRewarded);
    void ShowTutorial() override;
    void TutorialComplete();
    // The banner was taken down by a tap and its return is pending.
    bool ReturnPending() const { return returning_.IsRunning(); }

private:
    void ResetBanner(bool isToturial);
    void GetBannerWidthAndHeight(float screenDensity, float width, float height);
    void SetBannerContainers(bool IsLevelPlay, bool IsDualBanner, engine::RectTransform& BtnContainer);
    void FitCanvas(float screenDensity);
    engine::Sequence LetsCallLeftBannerAgain();
    engine::Sequence LetsCallRightBannerAgain();
    engine::Sequence LetsCallNormalBannerFunc();
    engine::Sequence Return(int which);
    void Release(BannerPrompts& slot, bool destroyBanner, bool levelPlay);

    engine::SequenceHandle returning_;
    bool hiddenByMe_ = false;
    static engine::RunStatic<engine::Ref<HideBannerHandler>> s_instance;
};
