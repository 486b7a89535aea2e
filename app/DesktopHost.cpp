#include "app/DesktopHost.h"

#include <algorithm>
#include <functional>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/InputRecorder.h"
#include "app/RunSetup.h"
#include "app/ScriptPlayer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Find.h"
#include "engine/services/AppState.h"
#include "engine/services/Application.h"
#include "engine/ui/UiSystem.h"

namespace {

// Without vsync (some drivers, Xvfb) frames are held to at least this long, so an idle game does
// not spin a core.
constexpr double kMinFramePeriod = 1.0 / 240.0;

// Takes scancodes, which name positions on the keyboard, so the movement block stays in place on
// any layout. The list must match the keys PublishMovement reads: one missing here would never
// reach the held table.
bool IsMovementKey(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_W:
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_S:
        case SDL_SCANCODE_D:
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_RIGHT:
            return true;
        default:
            return false;
    }
}

template <class Input>
void PublishMovement(const DesktopHost::InputState& s, Input& input) {
    auto held = [&](SDL_Scancode c) { return s.held[static_cast<std::size_t>(c)]; };
    float h = (held(SDL_SCANCODE_D) || held(SDL_SCANCODE_RIGHT) ? 1.0f : 0.0f) -
              (held(SDL_SCANCODE_A) || held(SDL_SCANCODE_LEFT) ? 1.0f : 0.0f);
    float v = (held(SDL_SCANCODE_W) || held(SDL_SCANCODE_UP) ? 1.0f : 0.0f) -
              (held(SDL_SCANCODE_S) || held(SDL_SCANCODE_DOWN) ? 1.0f : 0.0f);
    input.SetAxisRaw("Horizontal", h);
    input.SetAxisRaw("Vertical", v);
}

// The key code the left mouse button also reports (a click on the 3D view presses the action button).
constexpr int kLeftClickKey = 323;

// The engine's key code for keys that have one (digits, E, I, P), else -1.
int KeyCodeOf(SDL_Keycode k) {
    // SDL's digit codes run in order, so the 5 key gives 48 + 5 = 53.
    if (k >= SDLK_0 && k <= SDLK_9)
        return 48 + (k - SDLK_0);
    // SDL orders the keypad from 1 to 9 with 0 after the 9, so the base is 49 and 0 has its own
    // test below. Keypad 7 gives 49 + 6 = 55, the same code as the 7 of the top row.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return 49 + (k - SDLK_KP_1);
    if (k == SDLK_KP_0)
        return 48;
    if (k == SDLK_i)
        return 105;
    if (k == SDLK_p)
        return 112;
    if (k == SDLK_e)
        return 101;  // the action button
    return -1;
}

// With a 1280x720 window on a 2560x1440 drawable both scales are 2: y = 0 at the top gives (720 -
// 1 - 0) * 2 = 1438, and y = 719 at the bottom gives 0. The max keeps a window size of 0 from
// dividing by zero.
engine::Vector2 PointerPixels(const DesktopHost::InputState& s, int x, int y) {
    // SDL counts from the top-left in window units; the engine from the bottom-left in pixels.
    float sx = static_cast<float>(s.drawableWidth) / static_cast<float>(std::max(1, s.windowWidth));
    float sy = static_cast<float>(s.drawableHeight) / static_cast<float>(std::max(1, s.windowHeight));
    return {static_cast<float>(x) * sx, static_cast<float>(s.windowHeight - 1 - y) * sy};
}

template <class Input>
void Map(const SDL_Event& e, DesktopHost::InputState& s, Input& input) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.repeat)
                return;
            const SDL_Scancode sc = e.key.keysym.scancode;
            if (IsMovementKey(sc)) {
                s.held[static_cast<std::size_t>(sc)] = down;
                PublishMovement(s, input);
            }
            if (e.key.keysym.sym == SDLK_SPACE)
                input.SetButton("Jump", down);
            if (sc == SDL_SCANCODE_LSHIFT)
                input.SetButton("Run", down);
            if (e.key.keysym.sym == SDLK_r)
                input.SetButton("Reload", down);
            if (int code = KeyCodeOf(e.key.keysym.sym); code >= 0)
                input.SetKey(code, down);
            return;
        }
        case SDL_MOUSEMOTION:
            if (s.looking) {
                // In screen heights, as the touch pad publishes them: the feel does not depend on the
                // window size. Mouse up looks up.
                const float h = static_cast<float>(std::max(1, s.windowHeight));
                input.SetAxisRaw("Mouse X", static_cast<float>(e.motion.xrel) / h);
                input.SetAxisRaw("Mouse Y", -static_cast<float>(e.motion.yrel) / h);
            }
            input.SetPointer(PointerPixels(s, e.motion.x, e.motion.y), s.pointerDown);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                s.pointerDown = down;
                input.SetPointer(PointerPixels(s, e.button.x, e.button.y), down);
                input.SetKey(kLeftClickKey, down);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                s.looking = down;
                input.SetMouseButton(1, down);
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                input.SetMouseButton(2, down);
            }
            return;
        }
        default:
            return;
    }
}

template <class Input>
void Release(DesktopHost::InputState& s, Input& input) {
    s.held.fill(false);
    PublishMovement(s, input);
    for (const char* b : {"Jump", "Run", "Reload"}) input.SetButton(b, false);
    for (int code = 48; code <= 57; ++code) input.SetKey(code, false);
    input.SetKey(105, false);
    input.SetKey(112, false);
    input.SetKey(101, false);
    input.SetKey(kLeftClickKey, false);
    if (s.pointerDown)
        input.SetPointer(input.PointerPosition(), false);
    s.pointerDown = false;
    s.looking = false;
    input.SetMouseButton(1, false);
    input.SetMouseButton(2, false);
}

std::function<void(long)>& FrameHook() {
    static std::function<void(long)> hook;
    return hook;
}

// Where a recorded session's input goes, and the command line that replays it.
int WriteRecording(const CommandLine& cl, const InputRecorder& recorder, long frames, const DesktopHost::InputState& state) {
    nlohmann::json settings = {{"frames", frames},
                               {"dt", cl.dt},
                               {"screen", {state.drawableWidth, state.drawableHeight}}};
    if (!cl.scene.empty()) settings["scene"] = cl.scene;
    if (!cl.configFile.empty()) settings["config"] = cl.configFile.string();
    if (!cl.contentDir.empty()) settings["content"] = cl.contentDir.string();
    std::string error;
    try {
        engine::AtomicFile::Write(cl.recordFile, recorder.Script(cl.seed, settings).dump(1) + "\n");
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        std::cerr << "tallowby: cannot write the session's input to " << cl.recordFile.string() << ": " << error << "\n";
        return 2;
    }
    std::ostringstream replay;
    replay << "tallowby --headless --script '" << cl.recordFile.string() << "' --frames " << frames << " --seed " << cl.seed;
    if (cl.dt != 1.0 / 60.0) replay << " --dt " << std::setprecision(17) << cl.dt;
    if (!cl.scene.empty()) replay << " --scene '" << cl.scene << "'";
    if (!cl.contentDir.empty()) replay << " --content '" << cl.contentDir.string() << "'";
    if (!cl.configFile.empty()) replay << " --config '" << cl.configFile.string() << "'";
    std::cerr << "tallowby: recorded " << recorder.Events().size() << " input events over " << frames << " frames to "
              << cl.recordFile.string() << "; replay: " << replay.str() << "\n";
    return 0;
}

}  // namespace

void DesktopHost::MapEvent(const SDL_Event& e, InputState& s, engine::InputSystem& input) { Map(e, s, input); }
void DesktopHost::MapEvent(const SDL_Event& e, InputState& s, InputRecorder& input) { Map(e, s, input); }
void DesktopHost::ReleaseAll(InputState& s, engine::InputSystem& input) { Release(s, input); }
void DesktopHost::ReleaseAll(InputState& s, InputRecorder& input) { Release(s, input); }
void DesktopHost::SetFrameHook(std::function<void(long frame)> hook) { FrameHook() = std::move(hook); }

int DesktopHost::Run(const CommandLine& cl) {
    std::optional<ScriptPlayer> script;
    if (!RunSetup::LoadScript(cl, script)) return 2;
    // Declared before the run so that the runtime, and the renderer it owns, go first: GL objects
    // must be deleted while their context exists.
    std::shared_ptr<void> sdl;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(nullptr, SDL_DestroyWindow);
    std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context(nullptr, SDL_GL_DeleteContext);

    auto run = RunSetup::Create(cl, false, script ? &*script : nullptr);
    if (!run)
        return 2;
    engine::Runtime& rt = *run->runtime;

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "tallowby: cannot open a window: " << SDL_GetError() << "\n";
        return 2;
    }
    sdl = std::shared_ptr<void>(nullptr, [](void*) { SDL_Quit(); });
    rt.Get<engine::AudioMixer>().SetOutput(std::make_unique<engine::SdlAudioOutput>());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own targets; the window only receives the finished colour.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    window.reset(SDL_CreateWindow("Tallowby", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cl.windowWidth,
                                  cl.windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        std::cerr << "tallowby: cannot open a window: " << SDL_GetError() << "\n";
        return 2;
    }
    context.reset(SDL_GL_CreateContext(window.get()));
    if (!context || SDL_GL_MakeCurrent(window.get(), context.get()) != 0) {
        std::cerr << "tallowby: no OpenGL 3.3 core context: " << SDL_GetError() << "\n";
        return 2;
    }
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0;

    InputState state;
    auto& input = rt.Get<engine::InputSystem>();
    // With --record every change of input is written down, and the game steps by --dt a frame
    // (paced to the wall clock), as a headless run does: the replay then sees the same frames.
    InputRecorder recorder(input, !cl.recordFile.empty());
    auto& device = rt.Get<engine::PlatformService>().device;
    auto updateSize = [&] {
        SDL_GetWindowSize(window.get(), &state.windowWidth, &state.windowHeight);
        SDL_GL_GetDrawableSize(window.get(), &state.drawableWidth, &state.drawableHeight);
        state.drawableWidth = std::max(1, state.drawableWidth);
        state.drawableHeight = std::max(1, state.drawableHeight);
        device.SetScreenSize(state.drawableWidth, state.drawableHeight);
        input.SetScreenSize({static_cast<float>(state.drawableWidth), static_cast<float>(state.drawableHeight)});
        if (auto* r = rt.Find<engine::Renderer>())
            r->SetViewportSize(state.drawableWidth, state.drawableHeight);
    };
    updateSize();
    if (float ddpi = 0;
        SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window.get()), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        device.SetDpi(ddpi);
    engine::Renderer* renderer = nullptr;
    try {
        renderer = &rt.Install<engine::Renderer>(
            std::make_unique<engine::Renderer>(state.drawableWidth, state.drawableHeight));
    } catch (const std::exception& e) {
        std::cerr << "tallowby: cannot start the renderer: " << e.what() << "\n";
        return 2;
    }
    // Screen controls are drawn over the 3D view from the draw list of this frame's layout pass.
    renderer->uiSource = [&rt]() -> const engine::UiDrawList* {
        auto* ui = rt.Find<engine::UiSystem>();
        return ui ? &ui->DrawList() : nullptr;
    };
    if (!RunSetup::LoadStartScene(cl, rt))
        return 2;

    // Without --frames, --seconds or a script the window plays until it is closed.
    const std::optional<double> stopAfter = RunSetup::StopAfter(cl, script, false);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double elapsed = 0;
    long frames = 0;
    bool minimized = false;
    bool closed = false;
    // The frame loop guards every callback; this is the last stop for anything else.
    try {
        while (!rt.QuitRequested()) {
            if (cl.frames && frames >= *cl.frames)
                break;
            if (stopAfter && elapsed >= *stopAfter)
                break;
            recorder.BeginFrame(elapsed);
            if (FrameHook())
                FrameHook()(frames);
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) {
                    closed = true;
                } else if (e.type == SDL_WINDOWEVENT) {
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            updateSize();
                            break;
                        // Going to the background and back sends focus and pause together
                        // (and stills the frame loop meanwhile), as on a phone.
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            if (!engine::AppState::Current().InBackground()) {
                                recorder.App("focus");
                                rt.SendApplicationFocus(true);
                            }
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            ReleaseAll(state, recorder);
                            if (!engine::AppState::Current().InBackground()) {
                                recorder.App("blur");
                                rt.SendApplicationFocus(false);
                            }
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            minimized = true;
                            recorder.App("pause");
                            engine::AppState::Current().SendToBackground();
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                            if (minimized) {
                                recorder.App("resume");
                                engine::AppState::Current().ReturnToForeground();
                            }
                            minimized = false;
                            break;
                        default:
                            break;
                    }
                } else {
                    MapEvent(e, state, recorder);
                }
            }
            if (closed)
                break;
            if (static_cast<bool>(SDL_GetRelativeMouseMode()) != state.looking)
                SDL_SetRelativeMouseMode(state.looking ? SDL_TRUE : SDL_FALSE);

            Uint64 now = SDL_GetPerformanceCounter();
            double delta = static_cast<double>(now - last) / static_cast<double>(frequency);
            const double minPeriod = recorder.Recording() ? cl.dt : vsync ? 0.0 : kMinFramePeriod;
            if (delta < minPeriod) {
                SDL_Delay(static_cast<Uint32>((minPeriod - delta) * 1000.0) + 1);
                now = SDL_GetPerformanceCounter();
                delta = static_cast<double>(now - last) / static_cast<double>(frequency);
            }
            last = now;
            if (recorder.Recording())
                delta = cl.dt;
            if (script)
                script->Apply(elapsed);
            rt.Tick(delta);
            run->report->Poll();
            // The script and --seconds count frame times capped as the game's own clock caps them, so
            // a slow frame (a busy machine, a shader compiled) never lets a script run ahead of what
            // the game played: a walk of 0.6 s still spans the frames that move the player.
            elapsed += std::min(delta, static_cast<double>(rt.GetClock().maximumDeltaTime));
            ++frames;
            SDL_GL_SwapWindow(window.get());
        }
    } catch (const std::exception& e) {
        // The input that led here is the one worth replaying.
        if (recorder.Recording())
            WriteRecording(cl, recorder, frames, state);
        return RunSetup::Stopped(rt, e.what());
    } catch (...) {
        if (recorder.Recording())
            WriteRecording(cl, recorder, frames, state);
        return RunSetup::Stopped(rt, "unknown error");
    }

    int exitCode = 0;
    if (recorder.Recording())
        exitCode = WriteRecording(cl, recorder, frames, state);
    if (!cl.screenshotFile.empty() && !renderer->Screenshot(cl.screenshotFile))
        exitCode = std::max(exitCode, 1);
    const int finished = RunSetup::Finish(cl, rt, run->report.get());
    return exitCode != 0 ? exitCode : finished;
}
