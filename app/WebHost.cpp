#include "app/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/DesktopHost.h"
#include "app/RunSetup.h"
#include "app/ScriptPlayer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/io/PersistentFolder.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AppState.h"
#include "engine/services/Application.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

// Touch pointers start here, so that they never meet the mouse's pointer 0.
constexpr int kFirstTouchPointer = 1;
constexpr int kTouchPointers = 10;

// One run in the page. The browser calls Frame for each animation frame until the run ends.
struct PageRun {
    CommandLine cl;
    std::optional<ScriptPlayer> script;
    std::shared_ptr<void> sdl;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window{nullptr, SDL_DestroyWindow};
    std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context{nullptr, SDL_GL_DeleteContext};
    std::unique_ptr<Run> run;
    DesktopHost::InputState state;
    engine::Renderer* renderer = nullptr;
    std::optional<double> stopAfter;
    double last = 0;
    double elapsed = 0;
    long frames = 0;
    // Frame times of the last frames drawn, for the page's figures (milliseconds, wall clock).
    double frameMsSum = 0;
    long frameMsCount = 0;
    std::optional<int> exitCode;

    ~PageRun() {
        // The runtime (and the renderer's GL objects) go while the context exists.
        run.reset();
    }
};

std::unique_ptr<PageRun> page;
std::optional<int> finishedCode;

void UpdateSize(PageRun& p) {
    auto& rt = *p.run->runtime;
    SDL_GetWindowSize(p.window.get(), &p.state.windowWidth, &p.state.windowHeight);
    SDL_GL_GetDrawableSize(p.window.get(), &p.state.drawableWidth, &p.state.drawableHeight);
    p.state.drawableWidth = std::max(1, p.state.drawableWidth);
    p.state.drawableHeight = std::max(1, p.state.drawableHeight);
    rt.Get<engine::PlatformService>().device.SetScreenSize(p.state.drawableWidth, p.state.drawableHeight);
    rt.Get<engine::InputSystem>().SetScreenSize(
        {static_cast<float>(p.state.drawableWidth), static_cast<float>(p.state.drawableHeight)});
    if (p.renderer) p.renderer->SetViewportSize(p.state.drawableWidth, p.state.drawableHeight);
}

void End(int code) {
    emscripten_cancel_main_loop();
    finishedCode = code;
    page.reset();
    engine::PersistentFolder::Flush();
    std::cerr << "tallowby: the page's run ended with code " << code << "\n";
}

void Frame() {
    PageRun& p = *page;
    engine::Runtime& rt = *p.run->runtime;
    try {
        const bool over = rt.QuitRequested() || (p.cl.frames && p.frames >= *p.cl.frames) ||
                          (p.stopAfter && p.elapsed >= *p.stopAfter);
        if (over) {
            int code = 0;
            if (!p.cl.screenshotFile.empty() && !p.renderer->Screenshot(p.cl.screenshotFile)) code = 1;
            const int finished = RunSetup::Finish(p.cl, rt, p.run->report.get());
            End(code != 0 ? code : finished);
            return;
        }
        auto& input = rt.Get<engine::InputSystem>();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateSize(p);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        DesktopHost::ReleaseAll(p.state, input);
                        break;
                    default:
                        break;
                }
            } else if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION) {
                WebHost::MapTouch(e, p.state.drawableWidth, p.state.drawableHeight, input);
            } else {
                DesktopHost::MapEvent(e, p.state, input);
            }
        }
        // A page may not take the pointer without a click of its own; the request is only made
        // while the right button is held, which is such a click.
        if (static_cast<bool>(SDL_GetRelativeMouseMode()) != p.state.looking)
            SDL_SetRelativeMouseMode(p.state.looking ? SDL_TRUE : SDL_FALSE);

        const double now = emscripten_get_now();
        const double wall = (now - p.last) / 1000.0;
        p.last = now;
        if (p.frames > 0) {
            p.frameMsSum += wall * 1000.0;
            ++p.frameMsCount;
        }
        // A scripted run plays on its fixed step, as headless does, so that it plays the same
        // whatever the browser's frame rate; a player's run follows the wall clock.
        const double delta = p.script ? p.cl.dt : wall;
        if (p.script) p.script->Apply(p.elapsed);
        rt.Tick(delta);
        p.run->report->Poll();
        p.elapsed += delta;
        ++p.frames;
    } catch (const std::exception& ex) {
        End(RunSetup::Stopped(rt, ex.what()));
    } catch (...) {
        End(RunSetup::Stopped(rt, "unknown error"));
    }
}

}  // namespace

void WebHost::MapTouch(const SDL_Event& e, int drawableWidth, int drawableHeight, engine::InputSystem& input) {
    if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERUP && e.type != SDL_FINGERMOTION) return;
    const int id = kFirstTouchPointer + static_cast<int>(static_cast<unsigned long long>(e.tfinger.fingerId) % kTouchPointers);
    // SDL gives 0..1 from the top-left; the engine counts pixels from the bottom-left.
    const engine::Vector2 at{e.tfinger.x * static_cast<float>(drawableWidth),
                             (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight)};
    input.SetPointer(at, e.type != SDL_FINGERUP, id);
}

int WebHost::Start(const CommandLine& cl) {
    auto p = std::make_unique<PageRun>();
    p->cl = cl;
    if (!RunSetup::LoadScript(cl, p->script)) return 2;
    p->run = RunSetup::Create(cl, false, p->script ? &*p->script : nullptr);
    if (!p->run) return 2;
    engine::Runtime& rt = *p->run->runtime;

    // Touches are touches: no mouse events made up from them (they would tap twice).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "tallowby: cannot open the canvas: " << SDL_GetError() << "\n";
        return 2;
    }
    p->sdl = std::shared_ptr<void>(nullptr, [](void*) { SDL_Quit(); });
    rt.Get<engine::AudioMixer>().SetOutput(std::make_unique<engine::SdlAudioOutput>());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    p->window.reset(SDL_CreateWindow("Tallowby", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DesktopHost::kWindowWidth,
                                     DesktopHost::kWindowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE));
    if (!p->window) {
        std::cerr << "tallowby: cannot open the canvas: " << SDL_GetError() << "\n";
        return 2;
    }
    p->context.reset(SDL_GL_CreateContext(p->window.get()));
    if (!p->context || SDL_GL_MakeCurrent(p->window.get(), p->context.get()) != 0) {
        std::cerr << "tallowby: no WebGL 2 context: " << SDL_GetError() << "\n";
        return 2;
    }
    UpdateSize(*p);
    // A browser without a usable GPU draws WebGL on the processor; the higher picture levels
    // (shadow maps, multisampling) would take the frame rate to a few frames a second there.
    char rendererName[256] = {};
    EM_ASM({
        var ext = GLctx.getExtension('WEBGL_debug_renderer_info');
        stringToUTF8(String(ext ? GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL) : GLctx.getParameter(GLctx.RENDERER)), $0, $1);
    }, rendererName, static_cast<int>(sizeof rendererName));
    const std::string renderer(rendererName);
    if (renderer.find("SwiftShader") != std::string::npos || renderer.find("llvmpipe") != std::string::npos ||
        renderer.find("Software") != std::string::npos) {
        engine::QualitySettings::SetDeviceLevelCap(0);
        std::cerr << "tallowby: WebGL draws on the processor (" << renderer << "); pictures are drawn at the Low level\n";
    }
    try {
        p->renderer = &rt.Install<engine::Renderer>(
            std::make_unique<engine::Renderer>(p->state.drawableWidth, p->state.drawableHeight));
    } catch (const std::exception& e) {
        std::cerr << "tallowby: cannot start the renderer: " << e.what() << "\n";
        return 2;
    }
    p->renderer->uiSource = [&rt]() -> const engine::UiDrawList* {
        auto* ui = rt.Find<engine::UiSystem>();
        return ui ? &ui->DrawList() : nullptr;
    };
    if (!RunSetup::LoadStartScene(cl, rt)) return 2;
    p->stopAfter = RunSetup::StopAfter(cl, p->script, false);
    p->last = emscripten_get_now();
    page = std::move(p);
    finishedCode.reset();
    // 0: the browser's animation frame sets the pace; false: returns now, the loop goes on.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}

// Page hooks, for a test script or the page around the game. Each returns JSON text that stays
// valid until the next call.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tallowby_page_state() {
    static std::string text;
    nlohmann::json s;
    s["running"] = page != nullptr;
    s["exitCode"] = finishedCode ? nlohmann::json(*finishedCode) : nlohmann::json();
    s["pendingStores"] = engine::PersistentFolder::Pending();
    if (page) {
        engine::Runtime& rt = *page->run->runtime;
        s["frames"] = page->frames;
        s["time"] = page->elapsed;
        s["scene"] = rt.Scenes().ActiveScene().Name();
        s["unlockedLevel"] = engine::PlayerPrefs::GetInt("UnlockedLevel", 0);
        s["frameMs"] = page->frameMsCount > 0 ? page->frameMsSum / static_cast<double>(page->frameMsCount) : 0.0;
        s["drawable"] = {page->state.drawableWidth, page->state.drawableHeight};
    }
    text = s.dump();
    return text.c_str();
}

// The on-screen rectangle of the active control of that name, in the engine's pixels from the
// bottom-left, with the canvas size in pixels; null when there is none.
EMSCRIPTEN_KEEPALIVE const char* tallowby_control_rect(const char* name) {
    static std::string text;
    nlohmann::json r;
    if (page && name) {
        if (engine::GameObject* go = engine::FindGameObject(name)) {
            if (auto* rect = go->GetComponent<engine::RectTransform>()) {
                const auto& sr = rect->screenRect();
                r = {{"x", sr.x}, {"y", sr.y}, {"width", sr.width}, {"height", sr.height},
                     {"drawable", {page->state.drawableWidth, page->state.drawableHeight}}};
                // What a tap at its centre would reach first (another control when it is covered).
                if (auto* ui = engine::UiSystem::CurrentOrNull()) {
                    const auto hit = ui->Events().Raycast(sr.center());
                    r["topmost"] = hit.target ? nlohmann::json(hit.target->GetGameObject().Name()) : nlohmann::json();
                }
            }
        }
    }
    text = r.dump();
    return text.c_str();
}

}  // extern "C"
