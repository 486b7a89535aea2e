/*
 * Stores the named textures of a material and builds materials from JSON. LoadFile opens and
 * parses the file, then hands the document to FromJson, which checks each key and resolves texture
 * names through the caller's lookup. Problems they detect end in a std::runtime_error, so the
 * caller gets a complete material or none.
 */
#include "engine/render/Material.h"
#include "engine/io/QuoteInput.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace engine {

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture) {
    // Null is never stored, so when HasTexture says true, GetTexture returns a real texture.
    if (texture)
        textures_[property] = std::move(texture);
    else
        textures_.erase(property);
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<Texture2D> Material::mainTexture() const {
    if (auto t = GetTexture("_MainTex"))
        return t;
    return GetTexture("_BaseMap");
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& doc, std::string name, const TextureLookup& lookup) {
    // fail always throws, so the checks below need no return after it. It reads name by reference,
    // which is why the material gets a copy of the name and not the moved string.
    auto fail = [&](const std::string& why) { throw std::runtime_error("material " + QuoteInput(name) + ": " + why); };
    if (!doc.is_object())
        fail("expected a JSON object");
    auto m = std::make_shared<Material>(name);
    for (auto& [key, value] : doc.items()) {
        if (key == "color") {
            if (!value.is_array() || (value.size() != 3 && value.size() != 4))
                fail("\"color\" must be [r, g, b] or [r, g, b, a]");
            // Alpha starts at 1, so [0.2, 0.4, 0.6] gives (0.2, 0.4, 0.6, 1).
            float c[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_number())
                    fail("\"color\" holds a value that is not a number");
                c[i] = value[i].get<float>();
                // A JSON number beyond the range of a float, such as 1e39, turns infinite in the
                // conversion and is caught here.
                if (!std::isfinite(c[i]))
                    fail("\"color\" holds a value that is not finite");
            }
            m->color = {c[0], c[1], c[2], c[3]};
        } else if (key == "tiling") {
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
                fail("\"tiling\" must be [u, v]");
            m->mainTextureScale = {value[0].get<float>(), value[1].get<float>()};
            if (!std::isfinite(m->mainTextureScale.x) || !std::isfinite(m->mainTextureScale.y))
                fail("\"tiling\" holds a value that is not finite");
        } else if (key == "textures") {
            if (!value.is_object())
                fail("\"textures\" must map property names to texture names");
            for (auto& [property, texName] : value.items()) {
                if (!texName.is_string())
                    fail("texture property " + QuoteInput(property) + " must name a texture");
                // An empty lookup counts as finding nothing, so a material that names a texture
                // then fails.
                auto tex = lookup ? lookup(texName.get<std::string>()) : nullptr;
                if (!tex)
                    fail("texture " + QuoteInput(texName.get<std::string>()) + " of property " + QuoteInput(property) +
                         " not found or unreadable");
                m->SetTexture(property, std::move(tex));
            }
        } else {
            fail("unknown key \"" + ShowInput(key, kQuotedInputBytes, false) + "\"");
        }
    }
    return m;
}

std::shared_ptr<Material> Material::LoadFile(const std::filesystem::path& file, const TextureLookup& lookup) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + file.string());
    // "wood.mat.json" is the material "wood".
    std::string name = file.filename().string();
    // The cut is at the first dot, so "a.b.mat.json" becomes "a".
    if (auto dot = name.find('.'); dot != std::string::npos)
        name.resize(dot);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // Callers then have one exception type to handle. FromJson runs outside the try, so its
        // own messages pass through unchanged.
        throw std::runtime_error("material " + QuoteInput(name) + ": not valid JSON: " + e.what());
    }
    return FromJson(doc, std::move(name), lookup);
}

}  // namespace engine
