/*
 * Keeps a single live prompt: a later duplicate destroys its own game object, and AddsCalling
 * switches the registered one's Panel.
 */
#include "ads/AdLoadingPrompt.h"

engine::RunStatic<engine::Ref<AdLoadingPrompt>> AdLoadingPrompt::s_instance;

void AdLoadingPrompt::Awake() {
    if (auto* existing = Instance(); existing && existing != this) {
        engine::Object::Destroy(&GetGameObject());
        return;
    }
    s_instance = engine::Ref<AdLoadingPrompt>(this);
}

void AdLoadingPrompt::ShowPanel(bool status) {
    if (auto* panel = Panel.Get()) panel->SetActive(status);
}
