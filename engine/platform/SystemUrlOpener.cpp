#include "engine/platform/SystemUrlOpener.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

SystemUrlOpener::SystemUrlOpener(std::string program) : program_(std::move(program)) {}

// Children still running are left to finish on their own (a browser may stay open for hours);
// the ones already done are reaped so they do not linger as zombies.
SystemUrlOpener::~SystemUrlOpener() { Reap(); }

bool SystemUrlOpener::Open(const std::string& url) {
    Reap();
    if (!IsOpenable(url)) {
        lastError_ = "refused URL (only http and https pages and store links are opened)";
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must not read the game's input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::string programArgument = program_;
    std::string urlArgument = WebPageOf(url);
    char* argv[] = {programArgument.data(), urlArgument.data(), nullptr};
    pid_t child = 0;
    int result = ::posix_spawnp(&child, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        lastError_ = "cannot start " + program_ + ": " + std::strerror(result);
        return false;
    }
    children_.push_back(child);
    lastError_.clear();
    return true;
}

std::size_t SystemUrlOpener::running() {
    Reap();
    return children_.size();
}

void SystemUrlOpener::Reap() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t child) {
                                       int status = 0;
                                       pid_t done = ::waitpid(child, &status, WNOHANG);
                                       return done == child || (done < 0 && errno == ECHILD);
                                   }),
                    children_.end());
}

} // namespace engine
