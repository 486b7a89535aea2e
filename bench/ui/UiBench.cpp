// The screen-control pass headless: a canvas of 500 controls with 200 tweens running, per frame
// (tweens, layout, draw list, and a press hit-tested every other frame), and its parts alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

std::string Numbered(const char* prefix, int n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

// 50 panels (canvas group + image), each with 3 buttons (image + button), 3 labels and 3 gauges:
// 500 controls. Tweens: 50 panel fades, 50 button moves, 50 gauge fills and 50 label scales, all
// looping for ever.
struct Hud {
    // The runtime is a member, so it exists before the constructor body creates the first object
    // and lives as long as the pointers kept in `buttons`.
    Runtime rt;
    std::vector<RectTransform*> buttons;
    explicit Hud(bool withTweens = true) {
        rt.Get<InputSystem>().SetScreenSize({1280, 720});
        auto& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
        canvas.referenceResolution = {1920, 1080};
        for (int p = 0; p < 50; ++p) {
            GameObject& panel = GameObject::Create(Numbered("Panel", p));
            panel.GetTransform().SetParent(&canvas.GetTransform(), false);
            auto& prt = RectTransform::Of(panel);
            // Panels fill ten columns and five rows: p = 0 sits at (-810, -400) and p = 49 at
            // (810, 400). The steps of 180 and 200 leave a gap of 10 units between panels of 170
            // by 190.
            prt.anchoredPosition = {static_cast<float>((p % 10) * 180 - 810), static_cast<float>((p / 10) * 200 - 400)};
            prt.sizeDelta = {170, 190};
            panel.AddComponent<Image>();
            auto& group = panel.AddComponent<CanvasGroup>();
            std::vector<Image*> gauges;
            std::vector<Text*> labels;
            for (int i = 0; i < 9; ++i) {
                GameObject& c = GameObject::Create(Numbered("Control", p * 9 + i));
                c.GetTransform().SetParent(&panel.GetTransform(), false);
                // Inside this loop `rt` is the control's rectangle and hides the runtime member of
                // the same name.
                auto& rt = RectTransform::Of(c);
                // Anchored across the panel's top edge, each control is 170 - 10 = 160 wide and 18
                // high. Rows step down by 20, so the ninth starts at -165 and ends at -183, still
                // inside the panel's 190.
                rt.anchorMin = {0, 1};
                rt.anchorMax = {1, 1};
                rt.pivot = {0.5f, 1};
                rt.sizeDelta = {-10, 18};
                rt.anchoredPosition = {0, -5.0f - 20.0f * static_cast<float>(i)};
                if (i < 3) {
                    c.AddComponent<Image>();
                    c.AddComponent<Button>();
                    buttons.push_back(&rt);
                } else if (i < 6) {
                    auto& t = c.AddComponent<Text>();
                    t.text = "Task <color=#FFCC00>" + std::to_string(i) + "</color> / 3";
                    t.raycastTarget = false;
                    labels.push_back(&t);
                } else {
                    auto& img = c.AddComponent<Image>();
                    img.type = Image::Type::Filled;
                    img.fillMethod = Image::FillMethod::Radial360;
                    gauges.push_back(&img);
                }
            }
            // From here on the loop body only starts tweens; set-up that both variants need
            // belongs above this line.
            if (!withTweens) continue;
            // The duration grows from 1.00 s for the first panel to 1.49 s for the last, so the
            // fades drift apart instead of turning round on the same frame.
            Tweens::Fade(group, 0.3f, 1.0f + 0.01f * static_cast<float>(p)).SetLoops(-1, LoopType::Yoyo);
            // `buttons` spans all panels, so `back()` is this panel's third button only because
            // its three were pushed just above.
            Tweens::LocalMoveX(buttons.back()->GetTransform(), 40, 0.7f).SetRelative().SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
            Tweens::FillAmount(*gauges[0], 0, 2).SetLoops(-1, LoopType::Restart);
            Tweens::Scale(labels[0]->GetTransform(), 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
        }
        // One frame runs here, outside every timed loop, so the first frame of the new controls is
        // not measured.
        rt.Tick(1.0 / 60);
    }
};

// A heap as a game's is after a while: 200,000 blocks of 16 to 528 bytes made, and every other one
// freed again, before the controls are made, so they land in the gaps rather than side by side.
struct FragmentedHeap {
    std::vector<std::unique_ptr<char[]>> kept;
    // All blocks are allocated before any is freed; freeing along the way would let later blocks
    // fill the gaps. The even-numbered ones move to `kept`, and the odd ones are freed when `all`
    // goes out of scope.
    FragmentedHeap() {
        std::vector<std::unique_ptr<char[]>> all;
        all.reserve(200000);
        // A fixed seed and wrapping unsigned arithmetic repeat the same sequence of sizes in every
        // run. The size is taken from the upper bits because the low bits of such a generator
        // repeat after short cycles.
        unsigned x = 12345;
        for (int i = 0; i < 200000; ++i) {
            x = x * 1103515245u + 12345u;
            all.emplace_back(new char[16 + (x >> 16) % 512]);
        }
        for (std::size_t i = 0; i < all.size(); i += 2) kept.push_back(std::move(all[i]));
    }
};

void BM_UiPass500Controls200Tweens(benchmark::State& state) {
    // Declared before the Hud so that the gaps exist when the controls are allocated, and the kept
    // blocks outlast them.
    FragmentedHeap heap;
    Hud hud;
    auto& input = hud.rt.Get<InputSystem>();
    bool down = false;
    int frame = 0;
    for (auto _ : state) {
        // A press and a release every other frame, landing on a button: the hit test runs.
        const RectTransform* target = hud.buttons[static_cast<std::size_t>(frame * 7) % hud.buttons.size()];
        // Frame 0 presses button 0 and frame 1 releases over button 7. As 7 and 150 share no
        // factor, the walk reaches every button before it repeats. The centre is read anew each
        // frame because a third of the buttons are moving.
        down = !down;
        input.SetPointer(target->ScreenCenter(), down);
        hud.rt.Tick(1.0 / 60);
        ++frame;
    }
    auto& ui = UiSystem::Current();
    // These statistics are read once after the loop, so they describe the last pass and are not
    // averages.
    state.counters["controls"] = ui.LastStats().elements;
    state.counters["recomputed"] = ui.LastStats().recomputed;
    state.counters["tweens"] = hud.rt.Get<TweenManager>().ActiveCount();
    state.counters["commands"] = ui.LastStats().commands;
}
BENCHMARK(BM_UiPass500Controls200Tweens)->Unit(benchmark::kMicrosecond);

void BM_Layout500ControlsStill(benchmark::State& state) {
    // Without tweens nothing changes between passes, so this times a layout over controls at rest.
    Hud hud(false);
    auto& ui = UiSystem::Current();
    for (auto _ : state) ui.Layout();
    state.counters["recomputed"] = ui.LastStats().recomputed;
}
BENCHMARK(BM_Layout500ControlsStill)->Unit(benchmark::kMicrosecond);

void BM_Tweens200(benchmark::State& state) {
    Hud hud;
    auto& tweens = hud.rt.Get<TweenManager>();
    // Updating the manager directly leaves out the rest of the frame. The tweens loop for ever, so
    // all 200 stay active however many iterations run.
    for (auto _ : state) tweens.Update(false, 1.0f / 60);
}
BENCHMARK(BM_Tweens200)->Unit(benchmark::kMicrosecond);

void BM_HitTest500Controls(benchmark::State& state) {
    Hud hud(false);
    auto& ui = UiSystem::Current();
    // Laid out once before the loop, so the timing covers the hit test alone.
    ui.Layout();
    int i = 0;
    for (auto _ : state) {
        // The strides share no factor with the screen's 1280 by 720, so the points spread over all
        // of it: (0, 0), (37, 53), and by i = 35 wrapped round to (15, 415).
        auto hit = ui.Events().RaycastLaidOut({static_cast<float>((i * 37) % 1280), static_cast<float>((i * 53) % 720)});
        benchmark::DoNotOptimize(hit);
        ++i;
    }
}
BENCHMARK(BM_HitTest500Controls)->Unit(benchmark::kMicrosecond);

}  // namespace
