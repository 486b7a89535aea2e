// One hand of the hand-selection panel: its look, its preview, its progress fill, its lock and
// highlight, and the button that picks it.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class Image;
class Texture2D;
}  // namespace engine

class Hands_ : public engine::Behaviour {
public:
    std::shared_ptr<engine::Texture2D> handMainTexture;
    engine::Ref<engine::GameObject> handParent;
    engine::Ref<engine::Image> handFillers;
    engine::Ref<engine::GameObject> lockImg;
    engine::Ref<engine::GameObject> outline;
    engine::Ref<engine::Button> handBtn;
};
