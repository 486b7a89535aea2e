/*
 * Loads a small scene with a button, a slider and a recording component, then drives it by pointer
 * input and compares the recorded calls. Calls wired in the scene's JSON are matched by component
 * and operation name, so CallSink is registered before a scene is loaded. Pointer changes take
 * effect when the world steps, which is why a step follows them before anything is read. The order
 * in the recorded list is part of what the tests check.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

// Records the operations that wired calls make on it.
struct CallSink : Behaviour {
    // One list for all operations and for the test's own listener, so the order between them can
    // be compared.
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    // Four characters are enough for two decimals: 0.25 gives "0.250000" and is cut to "0.25".
    void Volume(float v) { calls.push_back("Volume " + std::to_string(v).substr(0, 4)); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
};

struct ButtonTest : testing::UiFixture {
    ButtonTest() {
        // The strings must match the "type", "component" and "operation" entries of the scene
        // below. The three operations cover a call without an argument, one with a float and one
        // with an int.
        ComponentRegistry::Global().Register<CallSink>("CallSink").Operation("Hit", &CallSink::Hit).Operation("Volume", &CallSink::Volume).Operation("Count", &CallSink::Count);
    }
};

// On the 1280 by 720 screen the button is centred at 640, 360 and covers x 540 to 740 and y 320 to
// 400. The "arg" of 7 is handed to Count, while the slider's Volume call has no "arg" and receives
// the slider's value.
const char* kScene = R"({"objects": [
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "scaleMode": 0}]},
  {"id": "sink", "name": "Sink", "components": [{"type": "CallSink"}]},
  {"id": "btn", "name": "PlayButton", "parent": "canvas", "components": [
    {"type": "RectTransform", "sizeDelta": [200, 80]},
    {"type": "Image", "color": [1, 1, 1, 1]},
    {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1], "disabledColor": [0.2, 0.2, 0.2, 0.5],
     "onClick": [{"target": "sink", "component": "CallSink", "operation": "Hit"},
                 {"target": "sink", "component": "CallSink", "operation": "Count", "arg": 7}]}]},
  {"id": "slider", "name": "Volume", "parent": "canvas", "components": [
    {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [400, 40]},
    {"type": "Image"},
    {"type": "Slider", "value": 0.5,
     "onValueChanged": [{"target": "sink", "component": "CallSink", "operation": "Volume"},
                        {"target": "sink", "component": "CallSink", "operation": "Hit"}]}]}
]})";

TEST_F(ButtonTest, ClickRunsWiredCallsThenRuntimeListeners) {
    world.LoadJson(kScene);
    world.Step();
    auto* sink = world.Find("Sink")->GetComponent<CallSink>();
    auto* button = world.Find("PlayButton")->GetComponent<Button>();
    button->onClick.AddListener([&] { sink->calls.push_back("listener"); });
    Click({640, 360});
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Hit", "Count 7", "listener"}));
    // Removing the runtime listeners keeps the calls of the scene.
    button->onClick.RemoveAllListeners();
    // Clears the first click's entries, so the comparison below shows the second click alone.
    sink->calls.clear();
    EXPECT_EQ(ui.Events().TapByName("PlayButton"), EventSystem::TapResult::Clicked);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Hit", "Count 7"}));
}

TEST_F(ButtonTest, PressedAndDisabledLooksTintTheGraphic) {
    world.LoadJson(kScene);
    world.Step();
    auto* image = world.Find("PlayButton")->GetComponent<Image>();
    auto* button = world.Find("PlayButton")->GetComponent<Button>();
    EXPECT_EQ(image->tint, (Color{1, 1, 1, 1}));
    // The pointer stays down over the button across the step, so the pressed colour can be seen
    // before the release.
    input.SetPointer({640, 360}, true);
    world.Step();
    EXPECT_EQ(image->tint, (Color{0.5f, 0.5f, 0.5f, 1}));
    input.SetPointer({640, 360}, false);
    world.Step();
    EXPECT_EQ(image->tint, (Color{1, 1, 1, 1}));
    button->interactable = false;
    world.Step();
    EXPECT_EQ(image->tint, (Color{0.2f, 0.2f, 0.2f, 0.5f}));
    // The draw list shows the look: colour times tint.
    bool found = false;
    // The image is white, so colour times tint equals the disabled colour itself. The slider's
    // vertices are in the same list, hence the search instead of a fixed index.
    for (auto& v : ui.DrawList().vertices)
        if (std::abs(v.color.r - 0.2f) < 1e-5f && std::abs(v.color.a - 0.5f) < 1e-5f) found = true;
    EXPECT_TRUE(found);
}

TEST_F(ButtonTest, SliderFollowsThePointerAndHandsTheValueToWiredCalls) {
    world.LoadJson(kScene);
    world.Step();
    auto* sink = world.Find("Sink")->GetComponent<CallSink>();
    auto* slider = world.Find("Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // The slider spans x 440..840 at y 160.
    input.SetPointer({540, 160}, true);
    world.Step();
    // 540 is 100 pixels into a width of 400, which gives 0.25.
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
    // 900 lies outside the slider, but the press began on it and it goes on following the pointer.
    // The raw value would be 460 / 400 = 1.15.
    input.SetPointer({900, 160}, true);
    world.Step();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "clamped at the end";
    input.SetPointer({900, 160}, false);
    world.Step();
    // Two changes with two wired calls each make four entries. Neither loading the value 0.5 nor
    // the release adds one.
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Volume 0.25", "Hit", "Volume 1.00", "Hit"}));
    // Starting at -1 tells a report of 0 apart from no report at all.
    float seen = -1;
    slider->valueChanged.Add([&](float v) { seen = v; });
    slider->SetValue(0);
    EXPECT_EQ(seen, 0.0f);
    // The value changes without a call to the listener, so seen keeps the 0 from SetValue.
    slider->SetValueWithoutNotify(0.7f);
    EXPECT_EQ(seen, 0.0f);
}

}  // namespace
}  // namespace engine
