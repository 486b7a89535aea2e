// One row of the task panel: the task's text, its total and current counts and the done mark.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

class TaskUIData : public engine::Behaviour {
public:
    engine::Ref<engine::Text> Description, TotalTxt, CurrentTxt;
    engine::Ref<engine::GameObject> DoneImage;
};
