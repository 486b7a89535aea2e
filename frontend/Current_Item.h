// One skin tile of the shop.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class Current_Item : public engine::Behaviour {
public:
    engine::Ref<engine::Text> price_Text;
    engine::Ref<engine::GameObject> outline;
    engine::Ref<engine::Button> skinBtn;
    engine::Ref<engine::Image> skin_Img;
};
