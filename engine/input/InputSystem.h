// The per-run input state: hosts, scripts and touch controls feed raw axes, buttons, keys and
// pointers between frames; at the start of each frame it turns them into what game code reads.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/input/PointerEvents.h"

namespace engine {

class Runtime;
class TouchControl;

// One pointer (mouse or finger) as this frame sees it. Positions are screen pixels, origin at the
// bottom-left corner, y up.
struct PointerState {
    int id = 0;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};        // movement during this frame
    Vector2 pressPosition{0, 0};  // where the latest press began
    bool held = false;          // down at the end of the frame
    bool pressed = false;       // went down during the frame (even if it is up again)
    bool released = false;      // went up during the frame
};

class InputSystem : public Service {
public:
    // Smoothed axes ease toward their raw value; delta axes are per-frame movements.
    enum class AxisKind { Smoothed, Delta };

    explicit InputSystem(Runtime& runtime);
    ~InputSystem() override;

    // --- Raw state, fed between frames. ---
    // A smoothed axis keeps the value until it is set again; a delta axis adds it to this frame's
    // movement (several calls in one frame add up) and reads 0 in frames without calls.
    void SetAxisRaw(const std::string& name, float value);
    // A delta axis moving steadily: each frame adds `perSecond` times the frame's game time, so
    // the movement over a span is the same at any frame rate. It holds until set again; 0 stops it.
    void SetAxisRate(const std::string& name, float perSecond);
    void SetButton(const std::string& name, bool down);
    void SetKey(int keyCode, bool down);
    // Mouse buttons other than 0 (button 0 is the primary pointer).
    void SetMouseButton(int button, bool down);
    void SetPointer(Vector2 position, bool down, int pointerId = 0);
    void SetScreenSize(Vector2 pixels);
    Vector2 ScreenSize() const { return screenSize_; }
    // Names not defined here are smoothed; "Mouse X" and "Mouse Y" are delta axes.
    void DefineAxis(const std::string& name, AxisKind kind);
    AxisKind KindOf(const std::string& name) const;

    // Units per second of real time that smoothed axes move toward a non-zero raw value
    // (sensitivity) and back toward zero (gravity).
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    // Scale from pointer pixels to the pointer's own "Mouse X" / "Mouse Y" axes.
    float pointerAxisScale = 0.1f;

    // --- This frame's state. ---
    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const;
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    bool GetKey(int keyCode) const;
    bool GetKeyDown(int keyCode) const;
    bool GetKeyUp(int keyCode) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // The primary pointer (id 0).
    Vector2 PointerPosition() const;
    Vector2 PointerDelta() const;
    // The pointer's own movement axes ("Mouse X", "Mouse Y"), independent of the touch controls.
    float GetPointerAxis(const std::string& name) const;
    const std::vector<PointerState>& Pointers() const { return frame_; }
    const PointerState* FindPointer(int pointerId) const;

    // --- For touch controls, while they are sampled in the input phase. ---
    // Smoothed axes take the contribution of largest magnitude (host value included); delta axes
    // add contributions up. `pressed` marks a press that began this frame.
    void PublishAxis(const std::string& name, float value);
    void PublishButton(const std::string& name, bool held, bool pressed);
    void PublishKey(int keyCode, bool held, bool pressed);
    void AddControl(TouchControl& control);
    void RemoveControl(const TouchControl& control);
    // A pointer belongs to at most one control from its press to its release.
    bool TryCapture(int pointerId, const TouchControl& control);
    void ReleaseCapture(int pointerId, const TouchControl& control);
    bool IsCaptured(int pointerId) const;

    // Pointer down, drag and up for the scene objects under the pointers.
    PointerEvents pointerEvents;

    // Runs each input phase once the pointers are committed, before touch controls and scene
    // objects see them: the screen controls take the pointers pressed on them here.
    std::function<void(InputSystem&)> screenControls;
    // The pointer belongs to the screen controls until it is released: no touch control captures
    // it and no scene object gets its callbacks.
    void ClaimPointer(int pointerId);
    // Whether the screen controls hold the pointer (claimed and not yet released).
    bool IsClaimed(int pointerId) const;

    void OnInput() override;

private:
    struct DigitalSource {
        bool held = false;
        bool pressEvent = false;
    };
    struct DigitalState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    template <class K>
    struct DigitalTable {
        std::unordered_map<K, DigitalSource> host;
        std::unordered_map<K, DigitalSource> published;
        std::unordered_map<K, DigitalState> state;
        void Set(const K& key, bool down);
        void Publish(const K& key, bool held, bool pressed);
        void Commit();
        const DigitalState* Find(const K& key) const;
    };
    struct AxisState {
        float raw = 0;
        float value = 0;
    };
    struct PointerTrack {
        Vector2 position{0, 0};
        Vector2 pressPosition{0, 0};
        Vector2 lastFramePosition{0, 0};
        bool down = false;
        bool pressEvent = false;
        bool releaseEvent = false;
        bool heldAtLastFrame = false;
    };

    void CommitPointers();
    void SampleControls();
    void EndCaptures();
    void CommitAxes(float dt);

    Runtime& runtime_;
    Vector2 screenSize_{1280, 720};
    std::unordered_map<std::string, AxisKind> kinds_;
    std::unordered_map<std::string, float> hostAxes_;
    std::unordered_map<std::string, float> axisRates_;
    std::unordered_map<std::string, float> publishedAxes_;
    std::unordered_map<std::string, AxisState> axes_;
    DigitalTable<std::string> buttons_;
    DigitalTable<int> keys_;
    DigitalTable<int> mouseButtons_;
    std::vector<std::pair<int, PointerTrack>> pointers_;
    std::vector<PointerState> frame_;
    std::vector<Ref<TouchControl>> controls_;
    std::vector<std::pair<int, const TouchControl*>> captures_;
    std::vector<int> claims_;
};

}  // namespace engine
