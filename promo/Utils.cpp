/*
 * Names the cache files in the persistent data folder, writes them, and turns cached pictures into
 * sprites. Paths depend only on their arguments, so the code that saves a file and the code that
 * loads it arrive at the same name. Loading runs from GetPromoSprite through LoadPNG to
 * SpriteFromTex2d, with null passed along when there is no usable picture. WriteCacheFile does not
 * look at the content, so downloads have to go through IsPicture or LooksLikeMp4 beforehand.
 */
#include "promo/Utils.h"

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/services/Application.h"
#include "engine/ui/Sprite.h"

namespace {
std::filesystem::path DataFolder() { return engine::Application::persistentDataPath(); }
}  // namespace

// InHouse::Icon gives "Icon_MoreApps.json"; values outside the enum all share
// "Unknown_MoreApps.json".
std::string Utils::GetSettingsFilePath(InHouse type) {
    return (DataFolder() / (std::string(InHouseName(type)) + "_MoreApps.json")).string();
}

bool Utils::ConfigFileExists(InHouse type) {
    // With an error code, a file system failure reads as "no file" instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(GetSettingsFilePath(type), ec);
}

// InHouse::Big with id "12" gives "BigImage12.png".
std::string Utils::GetImagePath(InHouse type, const std::string& id) {
    return (DataFolder() / (std::string(InHouseName(type)) + "Image" + id + ".png")).string();
}

std::string Utils::GetVideoPath(int index) { return (DataFolder() / ("tempVideo" + std::to_string(index) + ".mp4")).string(); }

std::shared_ptr<engine::Texture2D> Utils::LoadPNG(const std::string& filePath) {
    std::error_code ec;
    // A missing file is an ordinary cache miss and is not logged; only an unreadable one is.
    if (filePath.empty() || !std::filesystem::is_regular_file(filePath, ec)) return nullptr;
    try {
        return engine::Texture2D::LoadPng(filePath);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("CrossPromo: cached picture unreadable: ") + e.what());
        return nullptr;
    }
}

std::shared_ptr<engine::Sprite> Utils::SpriteFromTex2d(const std::shared_ptr<engine::Texture2D>& tex) {
    if (!tex) return nullptr;
    auto copy = std::make_shared<engine::Texture2D>(tex->width(), tex->height(), tex->pixels(), tex->name());
    // The name comes from `tex` because `copy` is being moved away in this same call.
    auto sprite = engine::Sprite::Create(std::move(copy), tex->name());
    sprite->pixelsPerUnit = 40;
    return sprite;
}

std::shared_ptr<engine::Sprite> Utils::GetSprite(const std::string& path) { return SpriteFromTex2d(LoadPNG(path)); }

std::shared_ptr<engine::Sprite> Utils::GetPromoSprite(InHouse type, const std::string& id) {
    return GetSprite(GetImagePath(type, id));
}

void Utils::WriteCacheFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // Staying in the target's folder keeps the rename within one file system.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        // Null or empty data is no error: it produces an empty file.
        if (data && size) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Closing flushes the buffer, so a full disk may show up only here; the test below must
        // come after it. It also catches a failed open.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(part, ec);
            throw std::runtime_error("cannot write " + part);
        }
    }
    std::error_code ec;
    // The previous file stays in place until this succeeds, and survives if it fails.
    std::filesystem::rename(part, path, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        throw std::runtime_error("cannot replace " + path);
    }
}

bool Utils::IsPicture(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0) return false;
    try {
        // Decoding may fail by throwing or by returning null; both count as "not a picture".
        return engine::Texture2D::Decode(data, size, "download") != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

// At least 12 bytes are required although the comparison ends at byte 7, so a bare 8-byte box
// header is refused.
bool Utils::LooksLikeMp4(const std::uint8_t* data, std::size_t size) {
    // An ISO media file starts with a box: 4 bytes of size, then the type "ftyp".
    return data && size >= 12 && std::memcmp(data + 4, "ftyp", 4) == 0;
}
