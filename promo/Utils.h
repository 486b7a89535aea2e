// Names of the in-house ads' cache files in the data folder, and cached pictures turned into
// pictures the screen can show.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "promo/InHouse.h"

namespace engine {
class Texture2D;
class Sprite;
}  // namespace engine

class Utils {
public:
    // <data folder>/<kind>_MoreApps.json
    static std::string GetSettingsFilePath(InHouse type);
    static bool ConfigFileExists(InHouse type);
    // <data folder>/<kind>Image<id>.png
    static std::string GetImagePath(InHouse type, const std::string& id);
    // <data folder>/tempVideo<index>.mp4
    static std::string GetVideoPath(int index);

    // Null when the file does not exist or holds no picture (the reason is logged).
    static std::shared_ptr<engine::Texture2D> LoadPNG(const std::string& filePath);
    // A fresh copy of the texture, as a picture of the whole of it, pivot at the centre, 40 pixels
    // per unit. Null for a null texture.
    static std::shared_ptr<engine::Sprite> SpriteFromTex2d(const std::shared_ptr<engine::Texture2D>& tex);
    static std::shared_ptr<engine::Sprite> GetSprite(const std::string& path);
    static std::shared_ptr<engine::Sprite> GetPromoSprite(InHouse type, const std::string& id);

    // Writes a cache file whole or not at all: through a temporary file beside it and a rename.
    // No flush to disk: these files are a cache, and a flush on a busy disk stalls the frame.
    // Throws std::runtime_error naming the file.
    static void WriteCacheFile(const std::string& path, const std::uint8_t* data, std::size_t size);

    // Whether bytes are a picture the game can show (decoded in full) / the start of an MP4 file
    // (an "ftyp" box first). Checked before a download is cached.
    static bool IsPicture(const std::uint8_t* data, std::size_t size);
    static bool LooksLikeMp4(const std::uint8_t* data, std::size_t size);
};
