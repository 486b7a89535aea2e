// The tools' looks: one shared material per tool (used by the tool everywhere in the game) and one
// set of textures per skin. The shop previews a skin by retexturing the tool's material.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

struct TextureVarients {
    // The first one is the skin's main texture.
    std::vector<std::shared_ptr<engine::Texture2D>> textures;
};

struct ToolSkins {
    std::string toolName;
    std::shared_ptr<engine::Material> tool_Main_Material;
    std::vector<std::string> texturePropertyNames;
    std::vector<TextureVarients> textureVarients;
};

class ChangeMaps : public engine::Behaviour {
public:
    static constexpr const char* kTextureProperty = "_MainTex";

    std::vector<ToolSkins> toolSkins;

    // Retextures the tool on display in the shop with the highlighted skin.
    void T();
    void ChangeSkin();
    // Every tool wears its saved skin again.
    void LastSavedData();
    // Tool `tool` wears skin `skin`; false when either does not exist.
    bool Apply(int tool, int skin);
};
