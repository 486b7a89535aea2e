/*
 * Turns the log and the state of the level into short text for the user. Note is fed by the log
 * listener and prints and counts as entries arrive, while Poll reads the HUD and the task manager
 * and overwrites the newest level entry. Levels and Totals only format what those two have
 * gathered, so they can be called at any time.
 */
#include "app/RunReport.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/TaskManager.h"
#include "gameplay/UIManager.h"

std::string RunReport::OneLine(const std::string& message) {
    std::string line;
    line.reserve(std::min(message.size(), kMaxLineBytes));
    for (char c : message) {
        // The length note comes on top of the limit: a message of 1000 bytes gives 300 of them and
        // then "... (1000 bytes)". One of exactly 300 is kept whole.
        if (line.size() >= kMaxLineBytes) {
            line += "... (" + std::to_string(message.size()) + " bytes)";
            break;
        }
        line += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    }
    return line;
}

void RunReport::Note(const engine::LogEntry& entry) {
    if (entry.level == engine::LogLevel::Info) {
        if (echoInfo_ && !entry.muted) err_ << "[info] " << OneLine(entry.message) << "\n";
        return;
    }
    const bool error = entry.level == engine::LogLevel::Error;
    // Counted before the repeat test, so ten equal errors print one line and add ten to the total.
    // Repeats are matched on the full message, not on the shortened line.
    ++(error ? errors_ : warnings_);
    // The in-game log may be muted; the host still says what went wrong, once per text.
    if (seen_[entry.message]++ == 0) err_ << (error ? "[error] " : "[warning] ") << OneLine(entry.message) << "\n";
}

void RunReport::Poll() {
    UIManager* hud = UIManager::Instance();
    if (!hud) return;
    if (hud != hud_.Get()) {
        // A level scene's HUD came up: a new level is being played.
        hud_ = engine::Ref<UIManager>(hud);
        Level level;
        auto* scene = hud->GetGameObject().GetScene();
        level.scene = scene ? scene->Name() : engine::Runtime::Current().Scenes().ActiveScene().Name();
        levels_.push_back(level);
    }
    // Never empty here: hud_ starts unset, so the first HUD found differs from it and adds an
    // entry.
    Level& level = levels_.back();
    switch (hud->LevelResult()) {
        case UIManager::Result::None: level.result = "unfinished"; break;
        case UIManager::Result::Completed: level.result = "completed"; break;
        case UIManager::Result::Failed: level.result = "failed"; break;
        case UIManager::Result::Skipped: level.result = "skipped"; break;
    }
    if (TaskManager* tm = TaskManager::Instance()) {
        // Without a list the counts of an earlier poll stay as they are.
        if (auto* tasks = tm->ReturnCurrentTasksList()) {
            level.tasks = static_cast<int>(tasks->size());
            level.tasksDone = 0;
            for (const auto& t : *tasks) level.tasksDone += t.IsDone ? 1 : 0;
        }
    }
}

std::string RunReport::Levels() const {
    std::string out;
    for (const auto& l : levels_) {
        if (!out.empty()) out += "; ";
        out += l.scene + " " + l.result + ", " + std::to_string(l.tasksDone) + " of " + std::to_string(l.tasks) + " tasks done";
    }
    return out;
}

std::string RunReport::Totals() const {
    if (errors_ == 0 && warnings_ == 0) return "";
    return std::to_string(errors_) + " errors, " + std::to_string(warnings_) + " warnings (see --trace)";
}
