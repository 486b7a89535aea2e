// What every host does before its frame loop: the runtime, the platform services, the trace,
// the registered types and the first scene.
#pragma once

#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/RunReport.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataFolderLock.h"

struct Run {
    // Declared first, so it is released last: the runtime's final saves happen while it is held.
    std::unique_ptr<engine::DataFolderLock> dataFolderLock;
    // Before the runtime, so lines logged while it shuts down still reach it.
    std::unique_ptr<RunReport> report;
    std::unique_ptr<engine::Runtime> runtime;
};

class RunSetup {
public:
    // Null (after printing why) when the content folder is missing, or the data folder (another
    // game holds it) or the trace file cannot be used. A script's own dialog answers apply on top
    // of the settings file's.
    static std::unique_ptr<Run> Create(const CommandLine& cl, bool headless, const ScriptPlayer* script = nullptr);
    static bool LoadStartScene(const CommandLine& cl, engine::Runtime& rt);
    // Reads --script when given; false (after printing why) when it is unusable.
    static bool LoadScript(const CommandLine& cl, std::optional<ScriptPlayer>& script);
    // Seconds of real time after which a run stops by itself: --seconds, else (without --frames, which
    // then decides alone) the script's length + 1 s, else 10 s headless; a window given none of
    // them plays until it is closed.
    static std::optional<double> StopAfter(const CommandLine& cl, const std::optional<ScriptPlayer>& script, bool headless);
    // The end of a run: the "end" trace record with the --dump poses (printed as JSON on standard
    // output), the one-line summary on standard error, then quit and the totals of warnings and
    // errors. The exit code: 1 when the trace could not be written, else 0.
    static int Finish(const CommandLine& cl, engine::Runtime& rt, const RunReport* report = nullptr);
    // "tallowby: 600 frames, 10.00 s of game time, scene TestHouse; data folder /data; save
    // /data/Pellworth.Data; trace t.jsonl", with the levels played after the scene.
    static std::string Summary(const CommandLine& cl, engine::Runtime& rt, const RunReport* report = nullptr);
    // A run cut short by an error that got past every guard: logged (so it reaches the trace) and
    // printed; the exit code to return.
    static int Stopped(engine::Runtime& rt, const std::string& what);
    static std::filesystem::path ContentDir(const CommandLine& cl);
    static std::filesystem::path DataDir(const CommandLine& cl);
};
