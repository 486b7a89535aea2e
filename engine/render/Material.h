// How a surface looks: a colour and named texture properties (`_MainTex`, `_BaseMap`, ...). A
// resource (content/resources/NAME.mat.json), shared by every renderer that names it.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Material {
public:
    using TextureLookup = std::function<std::shared_ptr<Texture2D>(const std::string& name)>;

    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}

    std::string name;
    Color color{1, 1, 1, 1};
    // How often the main texture repeats across a mesh's texture coordinates.
    Vector2 mainTextureScale{1, 1};

    // A null texture removes the property.
    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
    bool HasTexture(const std::string& property) const { return textures_.count(property) != 0; }
    const std::map<std::string, std::shared_ptr<Texture2D>>& Textures() const { return textures_; }
    // What the renderer draws with: `_MainTex`, else `_BaseMap`, else none.
    std::shared_ptr<Texture2D> mainTexture() const;

    // {"color": [r, g, b(, a)], "tiling": [u, v], "textures": {"_MainTex": "texture name", ...}};
    // every key is optional. Throws std::runtime_error naming the problem for an unknown key, a wrong value
    // or a texture that `lookup` cannot find.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& doc, std::string name, const TextureLookup& lookup);
    static std::shared_ptr<Material> LoadFile(const std::filesystem::path& file, const TextureLookup& lookup);

private:
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
};

}  // namespace engine
