// One tool of the shop: its display name, the skin chosen for it and its skins.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "persistence/Item_Detail.h"
#include "persistence/codec/DotNetList.h"

// Strings and lists are references in the save file: each may be null or shared.
struct Item_Container {
    std::shared_ptr<std::string> item_Name;
    std::int32_t selectedSkinItemIndex = 0;
    std::shared_ptr<DotNetList<Item_Detail>> item_Detail;
};
