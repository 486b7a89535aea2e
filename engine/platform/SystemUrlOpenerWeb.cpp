// The page's URL opener: the URL opens in a new browser tab (the player's click that led here is
// the gesture the browser asks for). The same URLs are refused as on the desktop.
#include "engine/platform/SystemUrlOpener.h"

#include <emscripten.h>

namespace engine {

SystemUrlOpener::SystemUrlOpener(std::string program) : program_(std::move(program)) {}

SystemUrlOpener::~SystemUrlOpener() = default;

bool SystemUrlOpener::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        lastError_ = "refused URL (only http and https pages and store links are opened)";
        return false;
    }
    const std::string page = WebPageOf(url);
    // noopener: the new page gets no handle on the game's page.
    const int opened = EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener') !== null ? 1 : 0; }, page.c_str());
    // With noopener the browser reports null even when it opened the tab; only a thrown error
    // would mean it could not, so the URL counts as handed on.
    (void)opened;
    lastError_.clear();
    return true;
}

std::size_t SystemUrlOpener::running() { return 0; }

void SystemUrlOpener::Reap() {}

}  // namespace engine
