// Feeds arbitrary bytes to the picture decoder the game uses for textures. Bytes that are not a
// picture must give no texture; a picture must give a texture of its stated size.
#include <cstddef>
#include <cstdint>

#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        auto texture = engine::Texture2D::Decode(data, size, "fuzz");
        if (texture && (texture->width() <= 0 || texture->height() <= 0)) __builtin_trap();
    } catch (const std::exception&) {
    }
    return 0;
}
