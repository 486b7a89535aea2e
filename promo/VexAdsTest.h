// The ads test panel for developers: a screen of buttons that drives every ad path by hand and
// shows the state of the remote ad configuration.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class ScrollRect;
class Text;
}  // namespace engine

class VexAdsTest : public engine::Behaviour {
public:
    engine::Ref<engine::Text> JsonStatusText;
    engine::Ref<engine::Image> IdsMatchStatusText;
    engine::Ref<engine::GameObject> TextPrefab;
    engine::Ref<engine::GameObject> AddIdsPanel;
    engine::Ref<engine::ScrollRect> IdsScrollview;

    void Start() override;

    void ShowBanner();
    void HideBanner();
    void Toggle_Banner_Type();
    void ShowInterstitial();
    void AdIsLoadingAd();
    void ShowRewarded();
    void ReteUs();
    void NativeRating();
    void MoreGames();
    void ShowNative();
    void NativeAdsController();
    void HideNative();
    void ShowAppOpen();
    void ShowInhouseAd();
    void ShowInhouseBanner();
    void ShowInhouseAppOpen();
    void ShowInhouseNative();
    void HideInhouse();
    void Show_AddIds();
    void AppLovin_ShowBanner();
    void AppLovin_HideBanner();
    void AppLovin_LoadAds();
    void AppLovin_ShowInterstitial();
    void AppLovin_ShowRewarded();
    void ApplovinOpenDebugger();
    void IS_ShowBanner();
    void IS_HideBanner();
    void IS_LoadAds();
    void IS_ShowInterstitial();
    void IS_ShowRewarded();
    void LoadTestScene() {}
    void LoadTestScene1() {}

    // The rows of the settings list: "- <color=#20FF00>" + name + " </color> = " + value, the
    // keystore password masked.
    static std::vector<std::string> SettingsRows();
    static constexpr const char* kMask = "********";

private:
    engine::Sequence PanelStart();
    void InspectStaticStringVariables();
    // The label of the button being pressed (the last one clicked), if any.
    engine::Text* PressedLabel(const std::string& buttonName);
};
