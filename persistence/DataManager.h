// Holds the live save record. At creation it removes what killed saves left behind, writes the
// default record if there is no save file, then reads the file, so the live record is always a
// copy read back from disk.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"
#include "persistence/DefaultData.h"
#include "persistence/GameData.h"

class DataManager : public engine::Behaviour {
public:
    // The remembered manager, or the first live one found in the loaded scenes.
    static DataManager* Instance();

    std::shared_ptr<DefaultData> m_DefaultData;
    std::shared_ptr<GameData> Data;

    void Awake() override { Initialized(); }
    void Initialized();
    void Save();
    // Replaces Data by the file's record; when the file cannot give one, Data stays as it was
    // (or becomes the default record, written anew, when there was none).
    void Load();
    // Writes Data and reads it back: Data is then a new graph of equal content. When the write
    // fails, Data is kept as it is in memory; when the read-back fails (the file is then kept
    // aside), Data is kept and written once more.
    void SaveAndLoad();

private:
    // A copy of the authored default record, or without one an empty record (an empty tool list,
    // no hands) that still has every list and array.
    std::shared_ptr<GameData> DefaultRecord() const;
    void FallBackToDefault();
    static engine::RunStatic<engine::Ref<DataManager>> s_instance;
};
