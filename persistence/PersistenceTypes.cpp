/*
 * Makes .json resources loadable as DefaultData through its LoadFile, and registers DataManager
 * under its name, with one field and three operations that the engine's component registry can
 * reach by name.
 */
#include "persistence/PersistenceTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "persistence/DataManager.h"

void RegisterPersistenceTypes() {
    engine::Resources::RegisterLoader<DefaultData>({".json"}, [](const std::filesystem::path& p) { return DefaultData::LoadFile(p); });
    engine::ComponentRegistry::Global()
        .Register<DataManager>("DataManager")
        .Field("m_DefaultData", &DataManager::m_DefaultData)
        .Operation("Save", &DataManager::Save)
        .Operation("Load", &DataManager::Load)
        .Operation("SaveAndLoad", &DataManager::SaveAndLoad);
}
