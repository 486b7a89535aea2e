/*
 * Puts skin textures on the tools' materials, for the pair highlighted in the shop or for the
 * skins in the saved data. Both paths go through Apply, which checks tool, skin, material and
 * texture before it changes anything.
 */
#include "frontend/ChangeMaps.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "frontend/CustomizationManager.h"
#include "persistence/DataManager.h"

bool ChangeMaps::Apply(int tool, int skin) {
    if (tool < 0 || static_cast<std::size_t>(tool) >= toolSkins.size()) return false;
    const ToolSkins& t = toolSkins[static_cast<std::size_t>(tool)];
    if (skin < 0 || static_cast<std::size_t>(skin) >= t.textureVarients.size()) return false;
    const auto& textures = t.textureVarients[static_cast<std::size_t>(skin)].textures;
    if (!t.tool_Main_Material || textures.empty()) return false;
    t.tool_Main_Material->SetTexture(kTextureProperty, textures.front());
    return true;
}

void ChangeMaps::T() { ChangeSkin(); }

void ChangeMaps::ChangeSkin() {
    auto* shop = CustomizationManager::instance();
    if (!shop) return;
    if (!Apply(shop->current_Main_Item_Index, shop->current_Skin_Index))
        engine::Debug::LogWarning("ChangeSkin: no skin " + std::to_string(shop->current_Skin_Index) + " for tool " +
                                  std::to_string(shop->current_Main_Item_Index));
}

void ChangeMaps::LastSavedData() {
    auto* manager = DataManager::Instance();
    if (!manager || !manager->Data || !manager->Data->Item_Container) return;
    const auto& tools = *manager->Data->Item_Container;
    // Saved tool i is matched to toolSkins[i] by position, so both lists must keep the same order.
    // The result of Apply is ignored: a tool whose saved skin has no look keeps its texture, and
    // the loop goes on.
    for (std::int32_t i = 0; i < tools.Count(); ++i)
        if (const auto& tool = tools[i]) Apply(i, tool->selectedSkinItemIndex);
}
