/*
 * Shows one tool's skins on tiles shared by the whole shop and keeps price, lock and buttons in
 * step with the picked skin. BuildTiles rebinds the tiles to the tool's saved records, then calls
 * Current_Skin, which each tile's button also calls. Current_Skin takes the tool from the shop's
 * current_Main_Item_Index, so that index must already match the tool given to BuildTiles.
 */
#include "frontend/Main_Item.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/ChangeMaps.h"
#include "frontend/Current_Item.h"
#include "frontend/CustomizationManager.h"
#include "persistence/DataManager.h"

namespace {
void SetShown(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
engine::GameObject* ObjectOf(engine::Component* c) { return c ? &c->GetGameObject() : nullptr; }
// Gives null while the catalogue isn't there or when the index is outside it; both callers then
// leave the screen as it is.
Item_Container* ToolOf(int index) {
    auto* manager = DataManager::Instance();
    if (!manager || !manager->Data || !manager->Data->Item_Container) return nullptr;
    const auto& tools = *manager->Data->Item_Container;
    return index >= 0 && index < tools.Count() ? tools[index].get() : nullptr;
}
}  // namespace

void Main_Item::BuildTiles(int tool) {
    auto* shop = CustomizationManager::instance();
    Item_Container* data = ToolOf(tool);
    if (!shop || !data || !data->item_Detail) return;
    const int n = data->item_Detail->Count();
    shop->EnsureTiles(static_cast<std::size_t>(n));
    auto tiles = shop->Tiles();
    // Tiles left from a tool with more skins are hidden, not destroyed: with 6 tiles and n = 4,
    // tiles 4 and 5 go inactive.
    for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i]->GetGameObject().SetActive(static_cast<int>(i) < n);
    current_Items.clear();
    engine::Ref<Main_Item> self(this);
    for (int k = 0; k < n && static_cast<std::size_t>(k) < tiles.size(); ++k) {
        Current_Item& tile = *tiles[static_cast<std::size_t>(k)];
        const auto& skin = (*data->item_Detail)[k];
        if (auto* t = tile.price_Text.Get()) t->text = std::to_string(skin ? skin->Item_Price : 0);
        SetShown(tile.outline.Get(), false);
        if (auto* img = tile.skin_Img.Get()) {
            img->sprite = static_cast<std::size_t>(k) < sprites.size() ? sprites[static_cast<std::size_t>(k)] : nullptr;
            if (img->sprite) img->SetNativeSize();
        }
        current_Items.push_back(engine::Ref<Current_Item>(&tile));
        if (auto* b = tile.skinBtn.Get()) {
            // The tile may still carry the listener of the tool shown before; without this, one
            // press would run both.
            b->onClick.RemoveAllListeners();
            // Captures a Ref instead of a bare this, so a press after this object is destroyed
            // does nothing.
            b->onClick.AddListener([self, k] {
                if (auto* s = self.Get()) s->Current_Skin(k);
            });
        }
    }
    Current_Skin(data->selectedSkinItemIndex);
    // Current_Skin returns before its own ChangeSkin when the saved index has no skin; this call
    // runs even then.
    if (auto* maps = shop->changeMaps.Get()) maps->ChangeSkin();
}

void Main_Item::Current_Skin(int index) {
    auto* shop = CustomizationManager::instance();
    if (!shop) return;
    Item_Container* data = ToolOf(shop->current_Main_Item_Index);
    Item_Detail* skin = CustomizationManager::Skin(shop->current_Main_Item_Index, index);
    // Leaves before anything is written, so a bad index keeps the previous highlight and
    // current_Skin_Index.
    if (!data || !skin) return;
    if (auto* t = shop->selectText.Get()) t->text = index == data->selectedSkinItemIndex ? "Selected" : "Select";
    for (auto& tile : current_Items)
        if (tile) SetShown(tile->outline.Get(), false);
    shop->current_Skin_Index = index;
    if (static_cast<std::size_t>(index) < current_Items.size() && current_Items[static_cast<std::size_t>(index)])
        SetShown(current_Items[static_cast<std::size_t>(index)]->outline.Get(), true);
    if (auto* maps = shop->changeMaps.Get()) maps->ChangeSkin();
    if (auto* t = shop->currentItemCashText.Get()) t->text = std::to_string(skin->Item_Price);
    SetShown(shop->lockImg.Get(), !skin->Is_Item_Unlocked);
    SetShown(ObjectOf(shop->buyBtn.Get()), !skin->Is_Item_Unlocked);
    SetShown(ObjectOf(shop->selectBtn.Get()), skin->Is_Item_Unlocked);
}
