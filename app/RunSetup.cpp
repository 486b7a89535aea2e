#include "app/RunSetup.h"

#include <iostream>

#include "app/RunSettings.h"
#include "app/Types.h"
#include "frontend/Resources_Loader.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "engine/sequence/Sequence.h"
#include "engine/services/Web.h"

std::filesystem::path RunSetup::ContentDir(const CommandLine& cl) {
    if (!cl.contentDir.empty()) return cl.contentDir;
    if (const char* env = std::getenv("TALLOWBY_CONTENT")) return env;
    return TALLOWBY_CONTENT_DIR;
}

std::filesystem::path RunSetup::DataDir(const CommandLine& cl) { return engine::DataFolder(cl.dataDir).Path(); }

std::unique_ptr<Run> RunSetup::Create(const CommandLine& cl, bool headless) {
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
    std::filesystem::path dataDir;
    try {
        dataDir = DataDir(cl);
    } catch (const std::exception& e) {
        std::cerr << "tallowby: " << e.what() << "\n";
        return nullptr;
    }
    engine::RuntimeOptions ro;
    ro.contentDir = ContentDir(cl);
    ro.dataDir = dataDir;
    ro.seed = cl.seed;
    ro.headless = headless;
    auto run = std::make_unique<Run>();
    run->runtime = std::make_unique<engine::Runtime>(ro);
    auto& rt = *run->runtime;
    rt.GetLog().SetEcho(settings.logEcho);
    if (!cl.traceFile.empty() && !rt.GetTrace().Open(cl.traceFile)) {
        std::cerr << "tallowby: cannot write trace file " << cl.traceFile << "\n";
        return nullptr;
    }
    rt.GetLog().SetListener([&rt](const engine::LogEntry& e) {
        const char* level = e.level == engine::LogLevel::Info ? "info" : e.level == engine::LogLevel::Warning ? "warning" : "error";
        rt.GetTrace().Write("log", {{"level", level}, {"message", e.message}, {"muted", e.muted}});
    });
    engine::InstallPlatform(rt, {dataDir, headless});
    rt.Install<engine::WebService>(std::make_unique<engine::WebService>(settings.web));
    rt.GetTrace().Write("start", {{"headless", headless}, {"dataDir", dataDir.string()}, {"seed", cl.seed}});
    return run;
}

bool RunSetup::LoadStartScene(const CommandLine& cl, engine::Runtime& rt) {
    auto& sm = rt.Scenes();
    std::string scene = cl.scene;
    if (scene.empty()) {
        auto first = sm.NameAt(0);
        if (!first) {
            std::cerr << "tallowby: no scene given and the build list is empty\n";
            return false;
        }
        scene = *first;
    }
    // The start-up resource object comes before the first scene.
    Resources_Loader::Execute();
    try {
        sm.LoadSceneNow(scene);
        for (auto& extra : cl.addScenes) sm.LoadSceneNow(extra, engine::LoadSceneMode::Additive);
    } catch (const engine::SceneError& e) {
        std::cerr << "tallowby: " << e.what() << "\n";
        return false;
    }
    return true;
}

bool RunSetup::LoadScript(const CommandLine& cl, std::optional<ScriptPlayer>& script) {
    if (cl.scriptFile.empty()) return true;
    try {
        script = ScriptPlayer::FromFile(cl.scriptFile);
        return true;
    } catch (const std::exception& e) {
        std::cerr << "tallowby: " << e.what() << "\n";
        return false;
    }
}

void RunSetup::Finish(const CommandLine& cl, engine::Runtime& rt) {
    nlohmann::json end = {{"frames", rt.GetClock().frameCount}, {"time", rt.GetClock().time}, {"realtime", rt.GetClock().realtime}};
    for (auto& name : cl.dumpObjects) {
        engine::GameObject* go = engine::FindGameObject(name);
        nlohmann::json pose = nullptr;
        if (go) {
            auto p = go->GetTransform().Position();
            auto e = go->GetTransform().EulerAngles();
            pose = {{"position", {p.x, p.y, p.z}}, {"rotation", {e.x, e.y, e.z}}};
        }
        end["objects"][name] = pose;
    }
    // Named sequences still running, so a trace shows what the run was waiting on when it ended.
    end["sequences"] = rt.Sequences().RunningNames();
    rt.GetTrace().Write("end", end);
    if (!cl.dumpObjects.empty()) std::cout << end.dump(2) << "\n";
    rt.Quit();
}

int RunSetup::Stopped(engine::Runtime& rt, const std::string& what) {
    std::string message = "the run stopped on an error: " + what;
    rt.GetLog().Write(engine::LogLevel::Error, message);
    std::cerr << "tallowby: " << message << "\n";
    return 1;
}
