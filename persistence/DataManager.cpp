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

void DataManager::FallBackToDefault() {
    if (!m_DefaultData || !m_DefaultData->Default) {
        engine::Debug::LogError("DataManager: no default record; starting from an empty one");
        Data = std::make_shared<GameData>();
        return;
    }
    Data = DeepCopy(*m_DefaultData->Default);
    SaveLoadData::SaveData(*Data);
}

void DataManager::Initialized() {
    if (!s_instance.Get()) s_instance = engine::Ref<DataManager>(this);
    if (!SaveLoadData::FileCheck()) {
        if (m_DefaultData && m_DefaultData->Default) {
            SaveLoadData::SaveData(*m_DefaultData->Default);
        }
    }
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
    Load();
}
