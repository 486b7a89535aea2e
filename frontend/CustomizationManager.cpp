/*
 * Drives the tool-skin shop from saved data and writes purchases and choices back to it. Init_Task
 * fills the captions, wires the buttons and opens tool 0; Current_Main_Item then switches the
 * preview and has the chosen Main_Item build its tiles. BuyItem and SelectItem take no arguments:
 * they act on the pair current_Main_Item_Index and current_Skin_Index, so both must be current
 * before a click. Saved records are looked up afresh through Data, Tool and Skin, which give null
 * when something is absent, and ad or analytics failures end in a log line.
 */
#include "frontend/CustomizationManager.h"

#include <stdexcept>
#include <string>

#include "ads/AddsCalling.h"
#include "ads/VexAnalytics.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/ChangeMaps.h"
#include "frontend/Current_Item.h"
#include "frontend/Loading_Manager.h"
#include "frontend/Main_Item.h"
#include "frontend/UIAudioPlayer.h"
#include "persistence/DataManager.h"

engine::RunStatic<engine::Ref<CustomizationManager>> CustomizationManager::s_instance;
engine::RunStatic<engine::Signal<>> CustomizationManager::s_delegate;
engine::RunStatic<int> CustomizationManager::s_tilesCreated{0};

namespace {
// Null is skipped here and in the two helpers below, so a shop with unassigned references still
// runs.
void SetShown(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
engine::GameObject* ObjectOf(engine::Component* c) { return c ? &c->GetGameObject() : nullptr; }
void SetText(engine::Text* t, const std::string& s) {
    if (t) t->text = s;
}
GameData* Data() {
    auto* manager = DataManager::Instance();
    return manager ? manager->Data.get() : nullptr;
}
// Null covers a missing manager, data or list as well as a bad index: with 4 saved tools, index 4
// gives null. Callers must check.
Item_Container* Tool(int index) {
    auto* data = Data();
    if (!data || !data->Item_Container || index < 0 || index >= data->Item_Container->Count()) return nullptr;
    return (*data->Item_Container)[index].get();
}
// A missing tool or name becomes an empty caption rather than a null dereference.
std::string NameOf(const Item_Container* tool) { return tool && tool->item_Name ? *tool->item_Name : std::string(); }
// Ad calls of the shop: whatever fails ends in one log line and the shop goes on.
template <class F>
void AdCall(F&& call) {
    try {
        auto* facade = AddsCalling::Instance();
        // Thrown so that a missing facade takes the same path as a call that fails.
        if (!facade) throw std::runtime_error("no ad facade");
        call(*facade);
    } catch (...) {
        engine::Debug::Log("No Ads");
    }
}
}  // namespace

// Tool rejects a bad tool index first; the skin index is then checked against that tool's own
// list, since tools may have different numbers of skins.
Item_Detail* CustomizationManager::Skin(int tool, int skin) {
    auto* t = Tool(tool);
    if (!t || !t->item_Detail || skin < 0 || skin >= t->item_Detail->Count()) return nullptr;
    return (*t->item_Detail)[skin].get();
}

void CustomizationManager::Awake() { s_instance = engine::Ref<CustomizationManager>(this); }

void CustomizationManager::Start() {
    // A skin previewed in an earlier visit is not the one the player owns: every tool starts the
    // level in its saved skin.
    if (auto* maps = changeMaps.Get()) maps->LastSavedData();
}

void CustomizationManager::OnDestroy() {
    // Only the shop currently registered clears the reference. One destroyed after a newer shop
    // has woken must leave the newer one in place.
    if (s_instance.Get().Get() == this) s_instance = engine::Ref<CustomizationManager>();
}

void CustomizationManager::ShowCash() {
    auto* data = Data();
    const std::string cash = std::to_string(data ? data->Cash : 0);
    SetText(cashText.Get(), cash);
    SetText(warningCashText.Get(), cash);
}

void CustomizationManager::Init_Task() {
    ShowCash();
    // The listeners hold this reference instead of a bare this pointer and test it on each click,
    // so a click after the shop is destroyed does nothing.
    engine::Ref<CustomizationManager> self(this);
    for (std::size_t i = 0; i < main_Items.size(); ++i) {
        auto* item = main_Items[i].Get();
        if (!item) continue;
        if (auto* b = item->GetComponent<engine::Button>()) {
            // Makes Init_Task repeatable: without it a second call would add a second listener and
            // one click would run the action twice.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener([self, i] {
                if (auto* s = self.Get()) s->Current_Main_Item(static_cast<int>(i));
            });
        }
        // Position i in main_Items is also the index in the saved catalogue, so the two lists must
        // keep the same order.
        SetText(item->nameText.Get(), NameOf(Tool(static_cast<int>(i))));
    }
    if (auto* b = buyBtn.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (auto* s = self.Get()) s->BuyItem();
        });
    }
    if (auto* b = selectBtn.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (auto* s = self.Get()) s->SelectItem();
        });
    }
    Current_Main_Item(0);
    Anayltics("In_Customization");
}

// Children without a Current_Item are skipped, so a tile's position in the result can differ from
// its child index.
std::vector<Current_Item*> CustomizationManager::Tiles() const {
    std::vector<Current_Item*> tiles;
    if (auto* c = content.Get())
        for (int i = 0; i < c->ChildCount(); ++i)
            if (auto* tile = c->GetChild(i)->GetGameObject().GetComponent<Current_Item>()) tiles.push_back(tile);
    return tiles;
}

void CustomizationManager::EnsureTiles(std::size_t count) {
    auto* c = content.Get();
    auto* prefab = item_Prefab.Get();
    if (!c || !prefab) return;
    // Existing tiles are counted once, then only the shortfall is made: 3 present and 5 wanted
    // creates tiles 3 and 4. With 5 present and 3 wanted nothing happens, and the surplus tiles
    // stay.
    for (std::size_t have = Tiles().size(); have < count; ++have) {
        auto& tile = engine::Instantiate(*prefab, c).GetGameObject();
        tile.GetTransform().SetLocalRotation(engine::Quaternion{1, 0, 0, 0});
        // Tiles stand in one row, in skin order, from the template's place.
        auto& rt = engine::RectTransform::Of(tile);
        // The offset grows with the tile's index: at a width of 100 and the gap of 16, tile 3 is
        // moved 3 * 116 = 348 to the right.
        rt.anchoredPosition.x += static_cast<float>(have) * (rt.sizeDelta.x + kTileGap);
        ++s_tilesCreated.Get();
    }
}

void CustomizationManager::Current_Main_Item(int index) {
    // The null test on the entry matters as much as the range, because the entry is dereferenced
    // below without another check.
    if (index < 0 || static_cast<std::size_t>(index) >= main_Items.size() || !main_Items[static_cast<std::size_t>(index)]) {
        engine::Debug::LogWarning("Current_Main_Item: no tool " + std::to_string(index));
        return;
    }
    // Hiding every tool first means the previously shown one need not be known.
    for (auto& item : main_Items) {
        if (!item) continue;
        SetShown(item->toolMesh.Get(), false);
        SetShown(item->outline.Get(), false);
    }
    // Set before BuildTiles, so whatever that call reaches already reads the new tool's index.
    current_Main_Item_Index = index;
    Main_Item& item = *main_Items[static_cast<std::size_t>(index)];
    SetShown(item.toolMesh.Get(), true);
    SetShown(item.outline.Get(), true);
    item.BuildTiles(index);
    SetText(main_Item_Name_Text.Get(), NameOf(Tool(index)));
}

void CustomizationManager::BuyItem() {
    auto* data = Data();
    Item_Detail* skin = Skin(current_Main_Item_Index, current_Skin_Index);
    if (!data || !skin) {
        engine::Debug::LogWarning("BuyItem: no skin " + std::to_string(current_Skin_Index) + " of tool " +
                                  std::to_string(current_Main_Item_Index));
        return;
    }
    if (skin->Is_Item_Unlocked) return;  // owned already: never paid twice
    const int price = skin->Item_Price;
    // A price equal to the balance is affordable: 500 cash buys a 500 skin and leaves 0. Past this
    // test the subtraction cannot take the balance below zero.
    if (data->Cash < price) {
        SetShown(warningPanel.Get(), true);
        UIAudioPlayer::PlayNegative();
        return;
    }
    skin->Is_Item_Unlocked = true;
    data->Cash -= price;
    SetText(cashText.Get(), std::to_string(data->Cash));
    // Buying does not equip the skin: the buy button gives way to the select button, and the
    // player still has to press it.
    SetShown(ObjectOf(buyBtn.Get()), false);
    SetShown(ObjectOf(selectBtn.Get()), true);
    SetText(selectText.Get(), "Select");
    UIAudioPlayer::PlayPositive();
    // The record and its file change together: unlock and payment are one save.
    if (auto* manager = DataManager::Instance()) manager->SaveAndLoad();
}

void CustomizationManager::SelectItem() {
    auto* data = Data();
    Item_Container* tool = Tool(current_Main_Item_Index);
    Item_Detail* skin = Skin(current_Main_Item_Index, current_Skin_Index);
    if (!data || !tool || !skin) return;
    // A skin that is not owned is only previewed.
    if (!skin->Is_Item_Unlocked) {
        engine::Debug::LogWarning("SelectItem: skin " + std::to_string(current_Skin_Index) + " is locked");
        return;
    }
    SetText(selectText.Get(), "Selected");
    // The choice is kept twice: the first two fields name the one equipped pair, the third is this
    // tool's own skin. Selecting skin 2 of tool 1 stores 1, 2 and 2, and other tools keep their
    // own choice.
    data->selectedMainItemIndex = current_Main_Item_Index;
    data->equipped_Skin_Index = current_Skin_Index;
    tool->selectedSkinItemIndex = current_Skin_Index;
    if (auto* manager = DataManager::Instance()) manager->SaveAndLoad();
}

void CustomizationManager::UnlockToWatchVideo() {
    if (auto* data = Data()) {
        data->AddCash(kVideoReward);
        // Runs after AddCash because it reads the balance anew for both labels.
        ShowCash();
    }
    RewardedAds();
    if (auto* manager = DataManager::Instance()) manager->SaveAndLoad();
}

void CustomizationManager::Back() {
    // Done before leaving, as Start does on entry, so a skin that was only previewed does not stay
    // on the tool.
    if (auto* maps = changeMaps.Get()) maps->LastSavedData();
    if (auto* loader = Loading_Manager::Instance())
        loader->Load_Scene(kMainMenuScene);
    else
        engine::Debug::LogWarning("Back: no loading manager in this scene");
}

void CustomizationManager::Remove_All_Delegates() {
    // Runs the listeners of the shared close signal; this call itself removes none of them.
    if (!s_delegate.Get().Empty()) s_delegate.Get().Invoke();
}

void CustomizationManager::RateUs() {
    AdCall([](AddsCalling& f) { f.ShowRating(); });
}

void CustomizationManager::ShowAds() {
    AdCall([](AddsCalling& f) { f.ShowAds(); });
}

void CustomizationManager::RewardedAds() {
    AdCall([](AddsCalling& f) { f.ShowRewardedAds({}); });
}

void CustomizationManager::Anayltics(std::string str) {
    try {
        auto* sink = VexAds::VexAnalytics::Instance();
        // As in AdCall, a missing sink is turned into an exception so that it shares the log line
        // of a failed call.
        if (!sink) throw std::runtime_error("no analytics sink");
        sink->LogScreen(str);
    } catch (...) {
        engine::Debug::Log("No Analytics");
    }
}
