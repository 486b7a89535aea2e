// Calls from the engine into game code: an exception thrown there is logged as an error and the
// caller goes on with its pass (docs/engine/lifecycle.md).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Component;

namespace detail {
// The message of the exception being handled ("unknown error" for one that is not a std::exception).
std::string CurrentErrorText();
// "<what> of <Type> on '<name>' failed: <message>"; `target` is null when the call freed it.
void LogCallbackError(const char* what, const Component* target);
void LogCallbackError(const std::string& what);
}  // namespace detail

// Calls `f`, a callback of `target`, which the callback may destroy or even free.
template <class T, class F>
void Guarded(T& target, const char* what, F&& f) {
    std::shared_ptr<detail::ObjectControl> control = target.Control();
    try {
        f();
    } catch (...) {
        detail::LogCallbackError(what, control->object ? static_cast<const Component*>(&target) : nullptr);
    }
}

// Calls `f`, a callback that belongs to no component (signal slots, listeners, service hooks).
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (...) {
        detail::LogCallbackError(what);
    }
}

}  // namespace engine
