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
    for (std::size_t i = 0; i < activityData.size(); ++i) {
        ActivityData& entry = activityData[i];
        if (entry.activityIndex != index) continue;
        // The first entry for the index decides, also when its mission is missing or gone.
        Activity* a = entry.activity.Get();
        currentActivity = engine::Ref<Activity>(a);
        if (a)
            a->GetGameObject().SetActive(true);
        else
            engine::Debug::LogWarning("activityData[" + std::to_string(i) + "] for level index " + std::to_string(index) + " has no activity");
        return;
    }
    // Nothing matches: every mission stays hidden and there is no current one, so the hint
    // operations find no target and do nothing.
    currentActivity.Reset();
    engine::Debug::LogWarning("No activity for level index " + std::to_string(index));
}
