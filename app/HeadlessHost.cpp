#include "app/HeadlessHost.h"

#include <cmath>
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
    auto run = RunSetup::Create(cl, true);
    if (!run) return 2;
    engine::Runtime& rt = *run->runtime;
    if (!RunSetup::LoadStartScene(cl, rt)) return 2;

    long frames = cl.frames.value_or(-1);
    if (frames < 0) {
        double seconds = cl.seconds.value_or(script ? script->Duration() + 1.0 : 10.0);
        frames = static_cast<long>(std::ceil(seconds / cl.dt - 1e-9));
    }
    double now = 0;
    for (long f = 0; f < frames && !rt.QuitRequested(); ++f) {
        if (script) script->Apply(now);
        rt.Tick(cl.dt);
        now += cl.dt;
    }
    RunSetup::Finish(cl, rt);
    return 0;
}
