/*
 * Plays one run from start to end and turns its outcome into an exit code. Run settles the number
 * of frames first, then builds the runtime and loads the start scene; a failure in these steps
 * returns 2 before a frame is played. Each frame then feeds the script and the monkey, ticks the
 * runtime by cl.dt, polls the report and lets the soak checks look at the result. With checks on,
 * FinishSoak has the last word and returns 0, 1 for broken invariants or 2 for an unwritable
 * recording.
 */
#include "app/HeadlessHost.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/MonkeyPlayer.h"
#include "app/RunSetup.h"
#include "app/SoakChecks.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"

namespace {

// The soak's report on standard error, and its input as a script that replays the run.
int FinishSoak(const CommandLine& cl, const MonkeyPlayer* monkey, const SoakChecks& checks) {
    // The input is written before the verdict, so a soak that breaks invariants still leaves its
    // replay behind. A soak without a monkey has no input to write.
    if (monkey && !cl.recordFile.empty()) {
        std::ofstream out(cl.recordFile);
        out << monkey->Recorded().dump(1) << "\n";
        if (!out) {
            std::cerr << "tallowby: cannot write the soak's input to " << cl.recordFile.string() << "\n";
            return 2;
        }
    }
    std::string scenes;
    for (const auto& s : checks.ScenesReached()) scenes += (scenes.empty() ? "" : ", ") + s;
    std::cerr << "tallowby: soak of " << checks.Frames() << " frames";
    if (monkey) std::cerr << ", " << monkey->Recorded()["events"].size() << " input events";
    std::cerr << "; scenes reached: " << scenes << "\n";
    for (const auto& p : checks.Problems()) std::cerr << "tallowby: soak: " << p << "\n";
    std::cerr << "tallowby: soak: " << checks.Problems().size() << " invariants broken\n";
    return checks.Problems().empty() ? 0 : 1;
}

}  // namespace

int HeadlessHost::Run(const CommandLine& cl) {
    std::optional<ScriptPlayer> script;
    if (!RunSetup::LoadScript(cl, script)) return 2;
    if (!cl.screenshotFile.empty()) std::cerr << "tallowby: --screenshot needs a window; ignored when headless\n";
    // A negative count means the length is not settled yet. The frame count in cl wins, then the
    // monkey's minutes (10 by default, so 600 s), then what StopAfter gives.
    long frames = cl.frames.value_or(-1);
    if (frames < 0 && cl.monkeySeed) frames = CommandLine::FramesFor(cl.minutes.value_or(10.0) * 60.0, cl.dt);
    if (frames < 0) {
        try {
            frames = CommandLine::FramesFor(*RunSetup::StopAfter(cl, script, true), cl.dt);
        } catch (const std::invalid_argument& e) {
            // Whatever set the length: the options given, else the script, else the default 10 s at --dt.
            const char* cause = cl.seconds ? "--seconds: "
                                : script   ? "the script is too long for --dt: "
                                           : "--dt is too small for the default run of 10 s: ";
            std::cerr << "tallowby: " << cause << e.what() << "\n";
            return 2;
        }
    }
    auto run = RunSetup::Create(cl, true, script ? &*script : nullptr);
    if (!run) return 2;
    engine::Runtime& rt = *run->runtime;
    if (!RunSetup::LoadStartScene(cl, rt)) return 2;

    std::optional<MonkeyPlayer> monkey;
    std::optional<SoakChecks> checks;
    if (cl.monkeySeed) monkey.emplace(*cl.monkeySeed);
    // A monkey run turns the checks on by itself; cl.soakChecks alone gives checks without a
    // monkey, which is why FinishSoak accepts a null one.
    if (cl.monkeySeed || cl.soakChecks) checks.emplace();
    // The frame loop guards every callback; this is the last stop for anything else.
    try {
        double now = 0;
        for (long f = 0; f < frames && !rt.QuitRequested(); ++f) {
            // Input goes in before the tick so that this very frame acts on it. It gets the time
            // at the frame's start, while the checks below get the time at its end: with a dt of
            // 0.02 the first frame applies input at 0 and is checked at 0.02.
            if (script) script->Apply(now);
            if (monkey) monkey->Apply(now);
            rt.Tick(cl.dt);
            run->report->Poll();
            now += cl.dt;
            if (checks) checks->Check(rt, now);
        }
        const int finished = RunSetup::Finish(cl, rt, run->report.get());
        if (checks) return FinishSoak(cl, monkey ? &*monkey : nullptr, *checks);
        return finished;
    } catch (const std::exception& e) {
        return RunSetup::Stopped(rt, e.what());
    } catch (...) {
        return RunSetup::Stopped(rt, "unknown error");
    }
}
