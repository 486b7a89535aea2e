// Video-tutorial panels shown once each: a panel whose name is set in the preference store has
// been watched and is not shown again.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

class VideoTutorials_ : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> videoTutorials;
    engine::Ref<engine::GameObject> currentTutorial;
    int tutorialCounter = 0;

    // Walks from tutorialCounter to the first panel not watched yet and shows it alone.
    void ShowTutorials();
    // Shows `tutorial` unless it was watched (registered as "ShowTutorial").
    void ShowTutorials(engine::GameObject* tutorial);
    void TutorialEnd();
    // Marks `tutorial` watched (registered as "TutorialEndOf").
    void TutorialEnd(engine::GameObject* tutorial);

    static bool Watched(const engine::GameObject& tutorial);
};
