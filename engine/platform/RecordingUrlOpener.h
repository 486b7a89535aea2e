// The URL opener of headless runs and tests: opens nothing, remembers what it was asked to open.
#pragma once

#include "engine/platform/UrlOpener.h"

#include <vector>

namespace engine {

class RecordingUrlOpener : public UrlOpener {
public:
    // Applies the same check as the system opener, so a test sees the same refusals.
    bool Open(const std::string& url) override;

    const std::vector<std::string>& opened() const { return opened_; }
    const std::vector<std::string>& refused() const { return refused_; }
    void Clear();

private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

} // namespace engine
