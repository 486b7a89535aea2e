/*
 * Turns the exception currently being handled into an error line, optionally naming the component
 * whose callback threw.
 */
#include "engine/core/Guard.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/io/QuoteInput.h"

namespace engine::detail {

std::string CurrentErrorText() {
    try {
        // Rethrows the exception in flight to recover its type, so this must run inside a catch
        // block; with nothing being handled, a bare throw ends in std::terminate.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void LogCallbackError(const char* what, const Component* target) {
    std::string text = CurrentErrorText();
    if (target)
        Debug::LogError(std::string(what) + " of " + target->TypeName() + " on " + QuoteInput(target->Name()) + " failed: " + text);
    else
        Debug::LogError(std::string(what) + " failed: " + text);
}

void LogCallbackError(const std::string& what) { Debug::LogError(what + " failed: " + CurrentErrorText()); }

}  // namespace engine::detail
