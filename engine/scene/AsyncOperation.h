// Progress of an asynchronous scene load. Progress stops at 0.9 while activation is held back.
#pragma once

#include <string>

#include "engine/core/Signal.h"

namespace engine {

class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    // Set when the load was refused (bad file, unknown scene); isDone is then true as well.
    std::string error;
    Signal<AsyncOperation&> completed;
};

}  // namespace engine
