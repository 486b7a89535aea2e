// Progress of an asynchronous scene load. Progress stops at 0.9 while activation is held back.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "engine/sequence/Sequence.h"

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

// Waits until the load is done: activated, or refused (then `error` says why). While activation
// is held back it keeps waiting.
detail::WaitAwaiter Await(std::shared_ptr<AsyncOperation> operation);

}  // namespace engine
