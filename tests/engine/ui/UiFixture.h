// Builds screen controls for the UI tests: a fresh world on a 1280 x 720 screen and helpers that
// make canvases and controls in a line each.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "tests/common/World.h"

namespace engine::testing {

struct UiFixture : ::testing::Test {
    UiFixture() {
        RegisterUiTypes();
        RegisterTweenTypes();
        input.SetScreenSize({1280, 720});
    }
    // A canvas at pixel scale (one canvas unit per pixel).
    Canvas& MakeCanvas(const std::string& name, int order = 0) {
        auto& c = world.Create(name).AddComponent<Canvas>();
        c.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        c.sortingOrder = order;
        return c;
    }
    // A control under `parent`, centred at `pos` (pixels from the parent's centre), `size` large.
    GameObject& MakeControl(const std::string& name, Component& parent, Vector2 pos, Vector2 size) {
        GameObject& go = world.Create(name);
        go.GetTransform().SetParent(&parent.GetTransform(), false);
        auto& rt = RectTransform::Of(go);
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return go;
    }
    Button& MakeButton(const std::string& name, Component& parent, Vector2 pos, Vector2 size, int* clicks) {
        GameObject& go = MakeControl(name, parent, pos, size);
        go.AddComponent<Image>();
        auto& b = go.AddComponent<Button>();
        if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Presses at `at` for one frame and releases there the next.
    void Click(Vector2 at) {
        input.SetPointer(at, true);
        world.Step();
        input.SetPointer(at, false);
        world.Step();
    }
    World world;
    InputSystem& input = world.runtime().Get<InputSystem>();
    UiSystem& ui = world.runtime().Get<UiSystem>();
};

}  // namespace engine::testing
