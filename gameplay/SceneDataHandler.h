// The table from level index to scene name; lives across scene loads (the first copy stays, later
// copies remove themselves).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"
#include "gameplay/SceneData.h"

class SceneDataHandler : public engine::Behaviour {
public:
    // The registered handler, or the first live one found in the loaded scenes.
    static SceneDataHandler* Instance();

    std::vector<SceneData> scenesData;

    void Awake() override;
    // The scene of level `index`; nothing (with a warning) for an index outside the table.
    std::optional<std::string> SceneNameFor(int index) const;

private:
    static engine::RunStatic<engine::Ref<SceneDataHandler>> s_instance;
};
