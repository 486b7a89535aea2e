/*
 * Teaches the resource system to build the key asset from a .json file whose root object holds the
 * key as a string.
 */
#include "ads/SdkKeyScriptable.h"

#include "engine/io/JsonFile.h"
#include "engine/scene/Resources.h"

void SdkKeyScriptable::RegisterLoader() {
    engine::Resources::RegisterLoader<SdkKeyScriptable>({".json"}, [](const std::filesystem::path& file) {
        const auto doc = engine::JsonFile::Read(file);
        auto key = doc.is_object() ? doc.find("ApplovinSdkKey") : doc.end();
        // Any other shape ends in an exception that names the file.
        if (!doc.is_object() || key == doc.end() || !key->is_string())
            throw std::runtime_error(file.string() + ": expected {\"ApplovinSdkKey\": \"...\"}");
        auto asset = std::make_shared<SdkKeyScriptable>();
        asset->ApplovinSdkKey = key->get<std::string>();
        return asset;
    });
}
