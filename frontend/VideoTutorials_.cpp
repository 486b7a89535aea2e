/*
 * Shows tutorial panels and records which were watched, using one preference entry per panel name;
 * panels that share a name share that entry. Showing a panel stores it in currentTutorial, which
 * TutorialEnd() later marks as watched. Ending neither hides the panel nor moves the counter; the
 * next ShowTutorials() does both.
 */
#include "frontend/VideoTutorials_.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/services/PlayerPrefs.h"

bool VideoTutorials_::Watched(const engine::GameObject& tutorial) { return engine::PlayerPrefs::GetInt(tutorial.Name()) != 0; }

void VideoTutorials_::ShowTutorials() {
    while (tutorialCounter >= 0 && static_cast<std::size_t>(tutorialCounter) < videoTutorials.size()) {
        for (auto& t : videoTutorials)
            if (auto* o = t.Get()) o->SetActive(false);
        // Empty slots are passed over like watched panels: with slot 0 watched and slot 1 empty,
        // the counter goes from 0 to 2.
        auto* panel = videoTutorials[static_cast<std::size_t>(tutorialCounter)].Get();
        if (panel && !Watched(*panel)) {
            currentTutorial = engine::Ref<engine::GameObject>(panel);
            panel->SetActive(true);
            return;
        }
        ++tutorialCounter;
    }
}

void VideoTutorials_::ShowTutorials(engine::GameObject* tutorial) {
    if (!tutorial || Watched(*tutorial)) return;
    currentTutorial = engine::Ref<engine::GameObject>(tutorial);
    tutorial->SetActive(true);
}

void VideoTutorials_::TutorialEnd() {
    if (auto* t = currentTutorial.Get())
        engine::PlayerPrefs::SetInt(t->Name(), 1);
    else
        engine::Debug::LogWarning("TutorialEnd: no tutorial on display");
}

void VideoTutorials_::TutorialEnd(engine::GameObject* tutorial) {
    if (tutorial) engine::PlayerPrefs::SetInt(tutorial->Name(), 1);
}
