/*
 * Turns a load into a wait condition; a null operation counts as done.
 */
#include "engine/scene/AsyncOperation.h"

namespace engine {

detail::WaitAwaiter Await(std::shared_ptr<AsyncOperation> operation) {
    return Until([operation = std::move(operation)] { return !operation || operation->isDone; });
}

}  // namespace engine
