/*
 * Compares the material's main texture with the last one shown every LateUpdate, and builds a new
 * sprite only when they differ or the image has none.
 */
#include "frontend/MaterialImage.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

void MaterialImage::LateUpdate() {
    auto* image = GetComponent<engine::Image>();
    if (!image || !material) return;
    auto texture = material->mainTexture();
    if (texture == shown_ && image->sprite) return;
    shown_ = texture;
    image->sprite = texture ? engine::Sprite::Create(texture, material->name) : nullptr;
}
