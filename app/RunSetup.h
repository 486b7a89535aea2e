// What every host does before its frame loop: the runtime, the platform services, the trace,
// the registered types and the first scene.
#pragma once

#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Runtime.h"

struct Run {
    std::unique_ptr<engine::Runtime> runtime;
};

class RunSetup {
public:
    // Null (after printing why) when the data folder or the trace file cannot be used.
    static std::unique_ptr<Run> Create(const CommandLine& cl, bool headless);
    static bool LoadStartScene(const CommandLine& cl, engine::Runtime& rt);
    // Reads --script when given; false (after printing why) when it is unusable.
    static bool LoadScript(const CommandLine& cl, std::optional<ScriptPlayer>& script);
    // The end of a run: the "end" trace record with the --dump poses (also printed), then quit.
    static void Finish(const CommandLine& cl, engine::Runtime& rt);
    // A run cut short by an error that got past every guard: logged (so it reaches the trace) and
    // printed; the exit code to return.
    static int Stopped(engine::Runtime& rt, const std::string& what);
    static std::filesystem::path ContentDir(const CommandLine& cl);
    static std::filesystem::path DataDir(const CommandLine& cl);
};
