// Pointers on screen controls: a press lands on the top-most raycast target of the top-most
// canvas; the control it belongs to gets OnPointerDown, OnDrag while held and moving, OnPointerUp,
// and OnPointerClick when released over it. A press on a control is the controls' alone: touch
// controls and scene objects behind it never see it. Headless taps by name use the same test.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class InputSystem;
class RectTransform;
class UiSystem;

class EventSystem {
public:
    // Movement (pixels) after which a press inside a scroll view scrolls instead of clicking.
    float dragThreshold = 10.0f;

    enum class TapResult { Clicked, NotFound, NotOnScreen, Blocked, NotInteractable };
    struct Hit {
        RectTransform* target = nullptr;  // the raycast target hit
        GameObject* handler = nullptr;    // the control that handles the press (a button, ...)
    };

    explicit EventSystem(UiSystem& ui) : ui_(ui) {}

    // The top-most raycast target under `pixel`, or none (lays out first).
    Hit Raycast(Vector2 pixel);
    // The same on the rectangles of the latest layout pass, which must be current: nothing
    // destroyed or moved since (the event system uses it within its own pass).
    Hit RaycastLaidOut(Vector2 pixel);
    // Taps the control `go` at the centre of its rectangle, as a finger would: down, up and click
    // go to whatever the hit test finds there, which must be `go` or lie inside it.
    TapResult Tap(GameObject& go);
    // The same by object name (among active objects with screen rectangles; the top-most wins).
    TapResult TapByName(const std::string& name);
    static const char* Describe(TapResult r);

    // Runs in the input phase, before touch controls and scene objects see the pointers.
    void Dispatch(InputSystem& input);

private:
    struct Press {
        int pointerId = 0;
        Ref<GameObject> handler;   // gets down / up / click
        Ref<GameObject> dragger;   // gets drags (a slider, a scroll view); may differ from handler
        Vector2 pressPosition{0, 0};
        bool dragging = false;
        bool clickCancelled = false;
    };
    void Release(Press& p, Vector2 position, bool deliverClick);
    UiSystem& ui_;
    std::vector<Press> presses_;
};

}  // namespace engine
