/*
 * Builds a sprite from a whole texture or a JSON description, and turns its texel rectangle into
 * texture coordinates. The JSON route finds the texture first and lets `Create` fill in
 * whole-texture defaults, then overwrites just the settings the document gives. That order
 * matters: the rect is checked against the texture's size, and the border against the rect that
 * finally applies. A failed check throws, so the caller gets no half-read sprite.
 */
#include "engine/ui/Sprite.h"
#include "engine/io/QuoteInput.h"

#include <set>
#include <stdexcept>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, std::string name) {
    if (!texture) throw std::invalid_argument("a sprite needs a texture");
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // Measured before the move below leaves `texture` null.
    s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    return s;
}

std::shared_ptr<Sprite> Sprite::FromJson(const nlohmann::json& doc, std::string name,
                                         const std::function<std::shared_ptr<Texture2D>(const std::string&)>& lookup) {
    auto fail = [&](const std::string& m) -> std::runtime_error { return std::runtime_error("sprite " + name + ": " + m); };
    if (!doc.is_object()) throw fail("expected a JSON object");
    static const std::set<std::string> keys = {"texture", "rect", "border", "pixelsPerUnit"};
    // A misspelt optional key fails here instead of quietly leaving its default in place.
    for (auto& [k, _] : doc.items())
        if (!keys.count(k)) throw fail("unknown key " + QuoteInput(k));
    if (!doc.contains("texture") || !doc["texture"].is_string()) throw fail("\"texture\" names a texture resource");
    auto tex = lookup(doc["texture"].get<std::string>());
    if (!tex) throw fail("texture '" + doc["texture"].get<std::string>() + "' not found");
    auto s = Create(tex, name);
    auto numbers = [&](const char* key) {
        const auto& a = doc[key];
        if (!a.is_array() || a.size() != 4) throw fail(std::string("\"") + key + "\" is four numbers");
        Vector4 v;
        for (int i = 0; i < 4; ++i) {
            if (!a[static_cast<std::size_t>(i)].is_number()) throw fail(std::string("\"") + key + "\" is four numbers");
            v[i] = a[static_cast<std::size_t>(i)].get<float>();
        }
        return v;
    };
    if (doc.contains("rect")) {
        Vector4 r = numbers("rect");
        // Touching the far edge is allowed: in a texture 64 wide, x 48 with width 16 passes and
        // width 17 throws.
        if (r.x < 0 || r.y < 0 || r.z <= 0 || r.w <= 0 || r.x + r.z > static_cast<float>(tex->width()) ||
            r.y + r.w > static_cast<float>(tex->height()))
            throw fail("\"rect\" lies outside the texture");
        s->rect = {r.x, r.y, r.z, r.w};
    }
    if (doc.contains("border")) {
        Vector4 b = numbers("border");
        // Opposite borders may meet but not overlap: a rect 20 wide takes left 12 with right 8,
        // not 9.
        if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 || b.x + b.z > s->rect.width || b.y + b.w > s->rect.height)
            throw fail("\"border\" does not fit the rect");
        s->border = b;
    }
    if (doc.contains("pixelsPerUnit")) {
        if (!doc["pixelsPerUnit"].is_number() || doc["pixelsPerUnit"].get<float>() <= 0) throw fail("\"pixelsPerUnit\" is a number > 0");
        s->pixelsPerUnit = doc["pixelsPerUnit"].get<float>();
    }
    return s;
}

Vector4 Sprite::Uv() const {
    if (!texture) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, rect.xMax() / w, rect.yMax() / h};
}

}  // namespace engine
