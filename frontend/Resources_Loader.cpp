#include "frontend/Resources_Loader.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

engine::RunStatic<bool> Resources_Loader::s_executed;

engine::GameObject* Resources_Loader::Execute() {
    if (s_executed.Get()) return nullptr;
    s_executed = true;
    auto resource = engine::Resources::Load<engine::GameObject>(kResourceName);
    if (!resource) {
        engine::Debug::LogError(std::string("Start-up resource '") + kResourceName + "' not found");
        return nullptr;
    }
    engine::GameObject& made = engine::Instantiate(*resource);
    // The instance keeps the resource's name, as the scenes and the trace refer to it.
    made.SetName(kResourceName);
    return &made;
}
