/*
 * Runs the game without a window for a number of frames fixed in advance. That number comes from
 * --frames or is worked out from a length in seconds and the step; each frame then applies the
 * script and ticks the runtime by the same step. No wall clock is read here, so the pace of the
 * machine does not change the time the game sees.
 */
#include "app/HeadlessHost.h"

#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/RunSetup.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"

int HeadlessHost::Run(const CommandLine& cl) {
    std::optional<ScriptPlayer> script;
    if (!RunSetup::LoadScript(cl, script)) return 2;
    if (!cl.screenshotFile.empty()) std::cerr << "tallowby: --screenshot needs a window; ignored when headless\n";
    // A value below 0 stands for no frame count given; --frames therefore wins over a length in
    // seconds.
    long frames = cl.frames.value_or(-1);
    if (frames < 0) {
        try {
            // The dereference relies on StopAfter giving a length when its last argument is true.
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
    auto run = RunSetup::Create(cl, true);
    if (!run) return 2;
    engine::Runtime& rt = *run->runtime;
    if (!RunSetup::LoadStartScene(cl, rt)) return 2;

    // The frame loop guards every callback; this is the last stop for anything else.
    try {
        // The script gets the time before the step: with a step of 0.02 the third frame applies it
        // at 0.04.
        double now = 0;
        for (long f = 0; f < frames && !rt.QuitRequested(); ++f) {
            if (script) script->Apply(now);
            rt.Tick(cl.dt);
            now += cl.dt;
        }
        RunSetup::Finish(cl, rt);
    } catch (const std::exception& e) {
        return RunSetup::Stopped(rt, e.what());
    } catch (...) {
        return RunSetup::Stopped(rt, "unknown error");
    }
    return 0;
}
