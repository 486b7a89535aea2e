/*
 * Runs an engine runtime on a temporary folder and moves its clock by a fixed dt, so tests decide
 * when frames happen. Step and Advance both go through Tick, which applies due script events
 * before the runtime's frame. The folder outlives the runtime, so files written before Restart are
 * there for the next one.
 */
#include "tests/common/World.h"

#include <atomic>
#include <unistd.h>

#include "app/ScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/PlayerPrefs.h"

namespace engine::testing {

namespace {
// The process id and counter keep parallel test processes and several worlds in one process apart.
// Leftovers from an earlier process with the same id are cleared first.
std::filesystem::path MakeTempDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("tallowby-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base;
}
}  // namespace

World::World(WorldOptions options) : options_(std::move(options)), dataDir_(MakeTempDir()) {
    RegisterEngineTypes();
    MakeRuntime();
}

World::~World() {
    // The runtime goes before its folder, where the preference database may be open. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    script_.reset();
    runtime_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void World::MakeRuntime() {
    // Destroyed first, because assigning the new runtime below would otherwise build it while the
    // old one still lives.
    runtime_.reset();
    RuntimeOptions ro;
    ro.contentDir = options_.contentDir;
    ro.dataDir = dataDir_;
    ro.seed = options_.seed;
    ro.headless = true;
    runtime_ = std::make_unique<Runtime>(ro);
    runtime_->GetTrace().SetCapture(options_.captureTrace);
    if (options_.sqlitePrefs) {
        Runtime* rt = runtime_.get();
        auto store = std::make_unique<SqlitePreferenceStore>(dataDir_ / "prefs.db", [rt](const std::string& message) {
            rt->GetLog().Write(LogLevel::Error, "preferences: " + message);
        });
        runtime_->Install<PrefsService>(std::make_unique<PrefsService>(std::move(store)));
    }
}

void World::Restart() {
    script_.reset();
    MakeRuntime();
}

void World::Tick() {
    if (script_) script_->Apply(runtime_->GetClock().realtime - scriptStart_);
    runtime_->Tick(options_.dt);
}

void World::Step(int frames) {
    for (int i = 0; i < frames; ++i) Tick();
}

void World::Advance(double seconds) {
    // The small slack absorbs rounding: sixty frames of 1/60 may sum to just under 1.0, which
    // would otherwise cost a 61st frame.
    double target = runtime_->GetClock().realtime + seconds - 1e-9;
    while (runtime_->GetClock().realtime < target) Tick();
}

void World::Script(const nlohmann::json& script) {
    // Parsed before anything changes, so a broken script leaves the current one playing.
    auto player = std::make_unique<ScriptPlayer>(ScriptPlayer::FromJson(script, "World::Script"));
    runtime_->Get<InputSystem>();  // the script drives the input seam, which must take part in frames
    script_ = std::move(player);
    scriptStart_ = runtime_->GetClock().realtime;
}

bool World::ScriptFinished() const { return !script_ || script_->Finished(); }

GameObject& World::Create(const std::string& name) { return GameObject::Create(name); }

Scene& World::LoadJson(const nlohmann::json& doc, const std::string& name) {
    return runtime_->Scenes().LoadSceneFromJson(doc, name, LoadSceneMode::Single);
}

Scene& World::LoadJson(const std::string& text, const std::string& name) { return LoadJson(nlohmann::json::parse(text), name); }

// The first match wins, with the persistent scene searched last.
GameObject* World::Find(const std::string& name) {
    auto& sm = runtime_->Scenes();
    for (int i = 0; i < sm.SceneCount(); ++i)
        for (auto* go : sm.GetSceneAt(i).Objects())
            if (go->Name() == name) return go;
    for (auto* go : sm.PersistentScene().Objects())
        if (go->Name() == name) return go;
    return nullptr;
}

}  // namespace engine::testing
