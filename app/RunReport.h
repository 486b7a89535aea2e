// What a run tells its user on standard error while it plays and when it ends: every warning and
// error of the log once (muted or not; repeats are counted, not printed again), the levels it
// played with their results and tasks, and the totals.
#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

class UIManager;

class RunReport {
public:
    // `echoInfo`: shown information lines are printed too (the settings' "logEcho").
    RunReport(std::ostream& err, bool echoInfo) : err_(err), echoInfo_(echoInfo) {}

    // Every log line of the run passes here.
    void Note(const engine::LogEntry& entry);
    // Once a frame: the level being played, its result and its tasks.
    void Poll();

    int Errors() const { return errors_; }
    int Warnings() const { return warnings_; }
    // "Level0 completed, 3 of 3 tasks done" for each level played, joined by "; "; empty when none.
    std::string Levels() const;
    // "2 errors, 1 warnings (see --trace)", or empty when the run met neither.
    std::string Totals() const;

    // A log message as one line of at most kMaxLineBytes bytes.
    static std::string OneLine(const std::string& message);
    static constexpr std::size_t kMaxLineBytes = 300;

private:
    struct Level {
        std::string scene;
        std::string result = "unfinished";
        int tasksDone = 0;
        int tasks = 0;
    };
    std::ostream& err_;
    bool echoInfo_;
    int errors_ = 0;
    int warnings_ = 0;
    // How often each warning or error text came, so a repeat is counted but not printed.
    std::map<std::string, int> seen_;
    std::vector<Level> levels_;
    engine::Ref<UIManager> hud_;
};
