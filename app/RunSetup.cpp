/*
 * Holds the steps that runs of the game share, from start to exit code. LoadScript comes first
 * when there is a script, because Create takes the parsed script to set how dialogs are answered;
 * then LoadStartScene fills the runtime, and Finish writes the closing report and quits it.
 * Failures are told on std::cerr where they happen and come back as null, false or a number, so
 * callers need not print them again.
 */
#include "app/RunSetup.h"

#include "engine/services/Application.h"

#include <iomanip>
#include <iostream>
#include <sstream>

#include "app/RunSettings.h"
#include "app/Types.h"
#include "engine/io/QuoteInput.h"
#include "frontend/Resources_Loader.h"
#include "engine/io/DataFolder.h"
#include "engine/popup/NativePopup.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/services/Platform.h"
#include "engine/sequence/Sequence.h"
#include "engine/services/Web.h"
#include "engine/ui/Text.h"
#include "persistence/SaveLoadData.h"

// The command line wins over the environment variable, and that over the path built into the
// program.
std::filesystem::path RunSetup::ContentDir(const CommandLine& cl) {
    if (!cl.contentDir.empty()) return cl.contentDir;
    if (const char* env = std::getenv("TALLOWBY_CONTENT")) return env;
    return TALLOWBY_CONTENT_DIR;
}

std::filesystem::path RunSetup::DataDir(const CommandLine& cl) { return engine::DataFolder(cl.dataDir).Path(); }

// Returns null after printing the reason. The order matters: settings and content folder are
// checked before the data folder is locked, the lock is held before the runtime exists, and the
// log listener is in place before the services are installed, so what they log is reported too.
std::unique_ptr<Run> RunSetup::Create(const CommandLine& cl, bool headless, const ScriptPlayer* script) {
    RegisterAllTypes();
    RunSettings settings;
    if (!cl.configFile.empty()) {
        try {
            settings = RunSettings::FromFile(cl.configFile);
        } catch (const std::exception& e) {
            std::cerr << "tallowby: " << e.what() << "\n";
            return nullptr;
        }
    }
    const std::filesystem::path contentDir = ContentDir(cl);
    // The error_code forms do not throw, so an unreadable path ends in the message below and not
    // in an exception.
    if (std::error_code ec; !std::filesystem::is_directory(contentDir, ec)) {
        std::cerr << "tallowby: the content folder " << contentDir.string()
                  << (std::filesystem::exists(contentDir, ec) ? " is not a folder\n" : " does not exist\n");
        return nullptr;
    }
    std::filesystem::path dataDir;
    auto run = std::make_unique<Run>();
    try {
        dataDir = DataDir(cl);
        // One game at a time on a data folder: two would write over each other's save and preferences.
        run->dataFolderLock = engine::DataFolderLock::Acquire(dataDir, engine::DataFolderLock::kGame);
    } catch (const std::exception& e) {
        std::cerr << "tallowby: " << e.what() << "\n";
        return nullptr;
    }
    engine::RuntimeOptions ro;
    ro.contentDir = contentDir;
    ro.dataDir = dataDir;
    ro.seed = cl.seed;
    ro.headless = headless;
    run->runtime = std::make_unique<engine::Runtime>(ro);
    auto& rt = *run->runtime;
    // The report prints what the log's echo would, and every warning and error even while the
    // game keeps its log muted.
    rt.GetLog().SetEcho(false);
    run->report = std::make_unique<RunReport>(std::cerr, settings.logEcho);
    // Opened before the listener is set, so the first log line it passes on can already be written
    // to the trace. With no trace file named, nothing is opened and the run goes on.
    if (!cl.traceFile.empty() && !rt.GetTrace().Open(cl.traceFile)) {
        std::cerr << "tallowby: cannot write trace file " << cl.traceFile << "\n";
        return nullptr;
    }
    // The listener keeps a reference to the runtime and a plain pointer to the report. Both belong
    // to the Run, so the log must not be written to once either is gone.
    rt.GetLog().SetListener([&rt, report = run->report.get()](const engine::LogEntry& e) {
        const char* level = e.level == engine::LogLevel::Info ? "info" : e.level == engine::LogLevel::Warning ? "warning" : "error";
        rt.GetTrace().Write("log", {{"level", level}, {"message", e.message}, {"muted", e.muted}});
        report->Note(e);
    });
    engine::InstallPlatform(rt, {dataDir, headless});
    rt.Install<engine::WebService>(std::make_unique<engine::WebService>(settings.web));
    // The sandbox ad networks and the native dialogs, both shown on top-most canvases.
    engine::sdk::InstallAdNetworks(rt, settings.ads);
    engine::popup::PopupSettings popups = settings.popups;
    if (script) {
        // The script overrides the settings answer by answer. If the settings answer rate and
        // yesNo and the script only yesNo, the rate answer still comes from the settings.
        const auto& own = script->Popups();
        if (own.rate) popups.rate = own.rate;
        if (own.yesNo) popups.yesNo = own.yesNo;
        if (own.message) popups.message = own.message;
        if (script->AnswersPopups()) popups.answerSeconds = own.answerSeconds;
    }
    engine::popup::InstallPopups(rt, popups);
    InHouseSettings::Set(settings.inHouse);
    engine::Application::SetInstalledApps(settings.inHouse.installedApps);
    rt.GetTrace().Write("start", {{"headless", headless}, {"dataDir", dataDir.string()}, {"seed", cl.seed}});
    return run;
}

// Prints the reason and returns false when there is nothing to load or a load fails. Without a
// scene on the command line, the first one of the build list is used.
bool RunSetup::LoadStartScene(const CommandLine& cl, engine::Runtime& rt) {
    auto& sm = rt.Scenes();
    std::string scene = cl.scene;
    if (scene.empty()) {
        auto first = sm.NameAt(0);
        if (!first) {
            if (!sm.BuildListError().empty())
                std::cerr << "tallowby: no scene given and the build list cannot be read: " << sm.BuildListError() << "\n";
            else
                std::cerr << "tallowby: no scene given and the build list is empty\n";
            return false;
        }
        scene = *first;
    }
    // A scene named on the command line that has no file: said with a short quote of the name.
    std::vector<std::string> named = cl.addScenes;
    // Only names given on the command line are tested here; the build list's first scene goes
    // straight to the loader. All are tested before any is loaded, so a mistyped extra scene stops
    // the run with nothing loaded.
    if (!cl.scene.empty()) named.insert(named.begin(), cl.scene);
    for (const auto& name : named) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(sm.ScenePath(name), ec)) continue;
        std::string known;
        for (const auto& n : sm.BuildScenes()) known += (known.empty() ? "" : ", ") + n;
        std::cerr << "tallowby: no scene named " << engine::QuoteInput(name) << " in " << (rt.Options().contentDir / "scenes").string()
                  << (known.empty() ? std::string() : " (the build's scenes: " + known + ")") << "\n";
        return false;
    }
    // The start-up resource object comes before the first scene.
    Resources_Loader::Execute();
    try {
        sm.LoadSceneNow(scene);
        // Added on top of the start scene in the order given, so that scene has to be loaded
        // first.
        for (auto& extra : cl.addScenes) sm.LoadSceneNow(extra, engine::LoadSceneMode::Additive);
    } catch (const engine::SceneError& e) {
        std::cerr << "tallowby: " << e.what() << "\n";
        return false;
    }
    return true;
}

// True with script left unset means that no script was asked for, so callers must look at both.
// The types are registered here as well, because Create, which also registers them, runs only
// after the script has been read.
bool RunSetup::LoadScript(const CommandLine& cl, std::optional<ScriptPlayer>& script) {
    if (cl.scriptFile.empty()) return true;
    // Scripts name registered operations, which are checked as the script is read.
    RegisterAllTypes();
    try {
        script = ScriptPlayer::FromFile(cl.scriptFile);
        return true;
    } catch (const std::exception& e) {
        std::cerr << "tallowby: " << e.what() << "\n";
        return false;
    }
}

// Reads the clock, the objects and the active scene while the runtime is still up, and quits it
// only then. A log with errors does not change the returned code; only a trace that could not be
// written in full makes it 1.
int RunSetup::Finish(const CommandLine& cl, engine::Runtime& rt, const RunReport* report) {
    nlohmann::json end = {{"frames", rt.GetClock().frameCount}, {"time", rt.GetClock().time}, {"realtime", rt.GetClock().realtime}};
    for (auto& name : cl.dumpObjects) {
        engine::GameObject* go = engine::FindGameObject(name);
        // Stays null for a name that is not found, so the dump still lists every object asked for.
        nlohmann::json pose = nullptr;
        if (go) {
            auto p = go->GetTransform().Position();
            auto e = go->GetTransform().EulerAngles();
            pose = {{"position", {p.x, p.y, p.z}}, {"rotation", {e.x, e.y, e.z}}, {"active", go->ActiveInHierarchy()}};
            // An object with a text shows what it reads and in which colour.
            if (auto* text = go->GetComponent<engine::Text>()) {
                const auto c = text->color;
                pose["text"] = text->GetText();
                pose["color"] = {c.r, c.g, c.b, c.a};
            }
        }
        end["objects"][name] = pose;
    }
    // Named sequences still running, so a trace shows what the run was waiting on when it ended.
    end["sequences"] = rt.Sequences().RunningNames();
    rt.GetTrace().Write("end", end);
    // The dump stays alone on standard output, so it can be read as one JSON document.
    if (!cl.dumpObjects.empty()) std::cout << end.dump(2) << "\n" << std::flush;
    std::cerr << Summary(cl, rt, report) << "\n";
    rt.Quit();
    int code = 0;
    // Asked after Quit, as are the totals below, so trouble met while shutting down is still
    // counted.
    if (rt.GetTrace().Failed()) {
        std::cerr << "tallowby: error: the trace file " << cl.traceFile.string() << " could not be written in full\n";
        code = 1;
    }
    if (report && !report->Totals().empty()) std::cerr << "tallowby: " << report->Totals() << "\n";
    return code;
}

std::string RunSetup::Summary(const CommandLine& cl, engine::Runtime& rt, const RunReport* report) {
    std::ostringstream line;
    // Applies to the time: 12.3456 seconds is shown as 12.35.
    line << std::fixed << std::setprecision(2);
    line << "tallowby: " << rt.GetClock().frameCount << " frames, " << rt.GetClock().time << " s of game time, scene "
         << rt.Scenes().ActiveScene().Name();
    // A run without levels is remarked on only when a script was given; otherwise the line just
    // leaves levels out.
    if (report && !report->Levels().empty()) line << "; " << report->Levels();
    else if (report && !cl.scriptFile.empty()) line << "; no level played";
    line << "; data folder " << rt.Options().dataDir.string();
    const auto save = std::filesystem::path(rt.Options().dataDir) / SaveLoadData::fileName;
    std::error_code ec;
    line << "; save " << (std::filesystem::exists(save, ec) ? save.string() : "none (" + save.string() + ")");
    line << "; trace " << (cl.traceFile.empty() ? std::string("none (--trace FILE)") : cl.traceFile.string());
    return line.str();
}

// The first rule that applies wins, and no value means no time limit. A script lasting 12 seconds
// runs for 13, which leaves its last event a second to take effect; a headless run without any
// limit stops after 10, while one with a window goes on.
std::optional<double> RunSetup::StopAfter(const CommandLine& cl, const std::optional<ScriptPlayer>& script, bool headless) {
    if (cl.seconds) return cl.seconds;
    if (cl.frames) return std::nullopt;  // the frame count alone decides
    if (script) return script->Duration() + 1.0;
    if (headless) return 10.0;
    return std::nullopt;
}

int RunSetup::Stopped(engine::Runtime& rt, const std::string& what) {
    std::string message = "the run stopped on an error: " + what;
    // Going through the log puts the message in the trace and in the report's error count as well
    // as on the console.
    rt.GetLog().Write(engine::LogLevel::Error, message);
    std::cerr << "tallowby: " << message << "\n";
    return 1;
}
