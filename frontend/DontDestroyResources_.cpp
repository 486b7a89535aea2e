#include "frontend/DontDestroyResources_.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"

void DontDestroyResources_::Awake() {
    // Only a root object can move into the persistent scene; a child goes with its root.
    engine::Transform* t = &GetGameObject().GetTransform();
    while (t->Parent()) t = t->Parent();
    engine::DontDestroyOnLoad(t->GetGameObject());
}
