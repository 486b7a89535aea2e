// The desktop URL opener: hands the URL to the desktop's own opener program, started directly
// with an argument vector so no shell ever reads the URL.
#pragma once

#include "engine/platform/UrlOpener.h"

#include <sys/types.h>
#include <vector>

namespace engine {

class SystemUrlOpener : public UrlOpener {
public:
    // program is looked up on PATH unless it contains a '/'.
    explicit SystemUrlOpener(std::string program = "xdg-open");
    ~SystemUrlOpener() override;
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

    // True once the program has started; it runs on without the game waiting for it.
    bool Open(const std::string& url) override;

    // Why the last Open returned false; empty after a success.
    const std::string& lastError() const { return lastError_; }
    // Started programs that have not been reaped yet.
    std::size_t running();

private:
    void Reap();

    std::string program_;
    std::string lastError_;
    std::vector<pid_t> children_;
};

} // namespace engine
