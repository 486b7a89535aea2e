// The tool-skin shop: lists the tools, shows the chosen tool's skins as tiles with prices,
// previews a skin on the tool's shared material, buys and selects skins, and grants cash for a
// rewarded video. Everything it changes lives in the saved data and is written at once.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"
#include "engine/core/Signal.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine
class ChangeMaps;
class Current_Item;
class Main_Item;
struct Item_Detail;

class CustomizationManager : public engine::Behaviour {
public:
    static constexpr int kVideoReward = 500;
    static constexpr float kTileGap = 16.0f;
    static constexpr const char* kMainMenuScene = "MainMenu";

    // The one created last; null once destroyed.
    static CustomizationManager* instance() { return s_instance.Get().Get(); }
    // The shop's close action: the HUD adds its shop toggle while the shop is open.
    static engine::Signal<>& custmizationDelegateInstance() { return s_delegate.Get(); }

    engine::Ref<engine::GameObject> mainObj;
    std::vector<engine::Ref<Main_Item>> main_Items;
    engine::Ref<Current_Item> item_Prefab;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::Text> main_Item_Name_Text;
    engine::Ref<engine::GameObject> warningPanel;
    engine::Ref<engine::Text> warningCashText;
    engine::Ref<engine::Button> buyBtn, selectBtn;
    engine::Ref<engine::Text> selectText;
    engine::Ref<engine::Text> cashText, currentItemCashText;
    engine::Ref<engine::GameObject> lockImg;
    int current_Main_Item_Index = 0;
    int current_Skin_Index = 0;
    engine::Ref<ChangeMaps> changeMaps;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init_Task();
    void Current_Main_Item(int index);
    void BuyItem();
    void SelectItem();
    void UnlockToWatchVideo();
    void Back();
    void Remove_All_Delegates();
    void RateUs();
    void ShowAds();
    void RewardedAds();
    void Anayltics(std::string str);

    // The skin tiles under `content`, in order.
    std::vector<Current_Item*> Tiles() const;
    // Makes tiles from item_Prefab until `content` holds `count`.
    void EnsureTiles(std::size_t count);
    // The saved skin `skin` of tool `tool`, or null.
    static Item_Detail* Skin(int tool, int skin);
    // Tiles made since the start of the run (all shops).
    static int TilesCreated() { return s_tilesCreated.Get(); }

private:
    void ShowCash();
    static engine::RunStatic<engine::Ref<CustomizationManager>> s_instance;
    static engine::RunStatic<engine::Signal<>> s_delegate;
    static engine::RunStatic<int> s_tilesCreated;
};
