// Creates the start-up resource object "Tallowby" once per app run, before the first scene loads.
// Its content (persistent holders such as the level table) is authored; it stays alive by
// carrying DontDestroyResources_.
#pragma once

#include "engine/core/RunStatic.h"

namespace engine {
class GameObject;
}

class Resources_Loader {
public:
    static constexpr const char* kResourceName = "Tallowby";

    // The created object; null when the resource is missing (logged) or it already ran this run.
    static engine::GameObject* Execute();
    static bool Executed() { return s_executed.Get(); }

private:
    static engine::RunStatic<bool> s_executed;
};
