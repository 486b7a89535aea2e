#include "persistence/DataManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Find.h"
#include "persistence/SaveLoadData.h"

engine::RunStatic<engine::Ref<DataManager>> DataManager::s_instance;

DataManager* DataManager::Instance() {
    if (auto* m = s_instance.Get().Get()) return m;
    if (auto* found = engine::FindObjectOfType<DataManager>()) {
        s_instance = engine::Ref<DataManager>(found);
        return found;
    }
    return nullptr;
}

std::shared_ptr<GameData> DataManager::DefaultRecord() const {
    if (m_DefaultData && m_DefaultData->Default) return DeepCopy(*m_DefaultData->Default);
    engine::Debug::LogError("DataManager: no default record; starting from an empty one");
    auto data = std::make_shared<GameData>();
    data->Item_Container = std::make_shared<Item_ContainerList>();
    data->hands_Data = std::make_shared<DotNetArray<Hands_Data>>();
    return data;
}

void DataManager::FallBackToDefault() {
    Data = DefaultRecord();
    // An unreadable file that could not be moved aside is not written over.
    if (SaveLoadData::FileCheck()) {
        engine::Debug::LogError("DataManager: the save file is left as it is; the default record is used in memory");
        return;
    }
    SaveLoadData::SaveData(*Data);
}

void DataManager::Initialized() {
    if (!s_instance.Get()) s_instance = engine::Ref<DataManager>(this);
    // What killed saves left behind can go; a save under way (of another process too) holds its
    // temporary file locked and keeps it.
    SaveLoadData::RemoveStaleTemporaries();
    if (!SaveLoadData::FileCheck()) SaveLoadData::SaveData(*DefaultRecord());
    Load();
}

void DataManager::Save() {
    if (Data) SaveLoadData::SaveData(*Data);
}

void DataManager::Load() {
    if (auto loaded = SaveLoadData::LoadData()) {
        Data = std::move(loaded);
        return;
    }
    if (!Data) FallBackToDefault();
}

void DataManager::SaveAndLoad() {
    if (!Data) {
        Load();
        return;
    }
    if (!SaveLoadData::SaveData(*Data)) return;
    if (auto loaded = SaveLoadData::LoadData()) {
        Data = std::move(loaded);
        return;
    }
    // The file just written did not read back and is kept aside: write the record once more, so a
    // save file holds it.
    if (!SaveLoadData::SaveData(*Data))
        engine::Debug::LogError("DataManager: the record could not be written again; it is kept in memory only");
}
