// One skin of a tool in the shop: whether the player owns it and what it costs.
#pragma once

#include <cstdint>

struct Item_Detail {
    bool Is_Item_Unlocked = false;
    std::int32_t Item_Price = 0;
};
