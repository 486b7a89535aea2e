/*
 * Files each URL as opened or refused by the shared check, in call order, until Clear.
 */
#include "engine/platform/RecordingUrlOpener.h"

namespace engine {

bool RecordingUrlOpener::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        refused_.push_back(url);
        return false;
    }
    opened_.push_back(url);
    return true;
}

void RecordingUrlOpener::Clear() {
    opened_.clear();
    refused_.clear();
}

} // namespace engine
