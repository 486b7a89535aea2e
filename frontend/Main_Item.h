// One tool of the shop: its button caption, preview model, highlight, skin pictures and the skin
// tiles it shows.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Sprite;
class Text;
}  // namespace engine
class Current_Item;

class Main_Item : public engine::Behaviour {
public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::GameObject> toolMesh;
    engine::Ref<engine::GameObject> outline;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    std::vector<engine::Ref<Current_Item>> current_Items;

    // Highlights and previews skin `index` of this tool.
    void Current_Skin(int index);
    // Shows this tool's skins as tiles in the shop's container, making tiles only where there are
    // too few; `tool` is this tool's index in the saved catalogue.
    void BuildTiles(int tool);
};
