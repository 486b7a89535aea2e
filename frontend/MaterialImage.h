// Shows a material's main texture in a screen image, following every change of the material: a
// preview of what the material looks like on the models that share it.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

class MaterialImage : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> material;

    void LateUpdate() override;

private:
    std::shared_ptr<engine::Texture2D> shown_;
};
