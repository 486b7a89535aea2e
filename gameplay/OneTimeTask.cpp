#include "gameplay/OneTimeTask.h"

#include "engine/core/Debug.h"
#include "engine/services/PlayerPrefs.h"
#include "gameplay/SceneHandler.h"
#include "persistence/PrefKeys.h"

void OneTimeTask::IterateTask() {
    const std::string key = PrefKeys::OneTimeTaskLevel(engine::PlayerPrefs::GetInt(PrefKeys::Activity));
    if (engine::PlayerPrefs::GetInt(key) == 1) return;
    const auto steps = static_cast<std::int32_t>(oneTimeTutorial.size());
    if (steps == 0) {
        engine::Debug::LogWarning("IterateTask: '" + GetGameObject().Name() + "' has no steps");
        return;
    }
    if (counter < 0 || counter >= steps) {
        // Only reachable with canShowAgain (otherwise the key above stops the call): show the
        // prompts again from the first.
        counter = 0;
    }
    if (auto* handler = SceneHandler::Instance()) handler->HintBtnStatus(false);
    // The step's event may destroy this component; nothing of it is read afterwards.
    const std::int32_t step = counter++;
    const bool last = counter >= steps;
    const bool mark = last && !canShowAgain;
    if (mark) engine::PlayerPrefs::SetInt(key, 1);
    oneTimeTutorial[static_cast<std::size_t>(step)].tutorialStartEvent.Invoke();
}
