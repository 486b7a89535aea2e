#include "gameplay/ActivityManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/services/PlayerPrefs.h"
#include "gameplay/Activity.h"
#include "persistence/PrefKeys.h"

engine::RunStatic<engine::Ref<ActivityManager>> ActivityManager::s_instance;

void ActivityManager::Awake() { s_instance = engine::Ref<ActivityManager>(this); }

void ActivityManager::Start() { SetActivity(); }

void ActivityManager::SetActivity() {
    for (auto& entry : activityData)
        if (auto* a = entry.activity.Get()) a->GetGameObject().SetActive(false);
    const int index = engine::PlayerPrefs::GetInt(PrefKeys::Activity);
    for (auto& entry : activityData) {
        if (entry.activityIndex != index) continue;
        if (auto* a = entry.activity.Get()) {
            a->GetGameObject().SetActive(true);
            currentActivity = engine::Ref<Activity>(a);
            return;
        }
    }
    // Nothing matches: every mission stays hidden and the current one stays as it was.
    engine::Debug::LogWarning("No activity for level index " + std::to_string(index));
}
