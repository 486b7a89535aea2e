// A picture for images: a texture, the part of it to show (texels) and the border that stays
// unscaled when the image is sliced. A resource: NAME.png (the whole texture, no border) or
// NAME.sprite.json {"texture": "name", "rect": [x, y, w, h], "border": [left, bottom, right, top],
// "pixelsPerUnit": 100} (every key but "texture" optional).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Rect.h"

namespace engine {

class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;                    // texels, from the bottom-left of the texture
    Vector4 border{0, 0, 0, 0};   // left, bottom, right, top, texels
    float pixelsPerUnit = 100;

    // The whole texture. Throws std::invalid_argument for a null texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, std::string name = "");
    // Throws std::runtime_error naming the problem (unknown key, bad rect, missing texture).
    static std::shared_ptr<Sprite> FromJson(const nlohmann::json& doc, std::string name,
                                            const std::function<std::shared_ptr<Texture2D>(const std::string&)>& lookup);
    // Texture coordinates of the rectangle: u0 v0 u1 v1.
    Vector4 Uv() const;
};

}  // namespace engine
