/*
 * Gathers input from three sources, namely host calls between frames, the screen-control hook and
 * touch controls, and turns it once per frame into the state the getters read. Host setters and
 * the Publish methods only write to source tables; OnInput folds those into buttons, keys, mouse
 * buttons, axes and pointer snapshots. Host levels persist until changed, while press events,
 * delta movement and published contributions last for a single commit. Pointers are committed
 * first because controls and scene callbacks read the snapshots, and captures and claims decide
 * which of them may use a pointer.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "engine/input/TouchControl.h"

namespace engine {

namespace {
// Lands exactly on the target once it is within maxStep, so the value never overshoots or jitters
// around it: from 0.2 toward 0 with a step of 0.3 it returns 0.
float MoveTowards(float current, float target, float maxStep) {
    if (std::fabs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

// Returns a pointer into the map's own storage, or null when the key is missing, so a lookup never
// inserts an entry.
template <class Map, class K>
auto* FindIn(Map& map, const K& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

template <class K>
void InputSystem::DigitalTable<K>::Set(const K& key, bool down) {
    DigitalSource& s = host[key];
    // The press is latched apart from the level, so a down and an up arriving between two frames
    // still leave a trace for Commit. Repeating down while held adds no new press.
    if (down && !s.held) s.pressEvent = true;
    s.held = down;
}

// Contributions are ORed, so two controls driving the same key hold it until neither publishes it
// as held.
template <class K>
void InputSystem::DigitalTable<K>::Publish(const K& key, bool held, bool pressed) {
    DigitalSource& s = published[key];
    s.held = s.held || held;
    s.pressEvent = s.pressEvent || pressed;
}

template <class K>
void InputSystem::DigitalTable<K>::Commit() {
    // Existing entries keep their state here, because the loop below needs last frame's held to
    // find the edges.
    for (auto& [k, _] : host) state.try_emplace(k);
    for (auto& [k, _] : published) state.try_emplace(k);
    for (auto& [key, st] : state) {
        bool heldNow = false;
        bool pressEvent = false;
        if (auto* h = FindIn(host, key)) {
            heldNow = h->held;
            pressEvent = h->pressEvent;
            // Only the event is consumed; the host's held level stays until Set changes it.
            h->pressEvent = false;
        }
        if (auto* p = FindIn(published, key)) {
            heldNow = heldNow || p->held;
            pressEvent = pressEvent || p->pressEvent;
        }
        const bool heldBefore = st.held;
        // A press that is over before the frame ends still gives one Down frame (and an Up).
        st.down = !heldBefore && (heldNow || pressEvent);
        // For a tap that began and ended between frames, held was false, pressEvent is true and
        // heldNow is false, so down and up are both true while held stays false. The next frame
        // clears both.
        st.up = heldBefore ? !heldNow : (pressEvent && !heldNow);
        st.held = heldNow;
    }
    // Controls must publish again every frame. A control that stops doing so, for instance because
    // it was disabled, thereby releases its keys.
    published.clear();
}

template <class K>
const InputSystem::DigitalState* InputSystem::DigitalTable<K>::Find(const K& key) const {
    auto it = state.find(key);
    return it == state.end() ? nullptr : &it->second;
}

InputSystem::InputSystem(Runtime& runtime) : runtime_(runtime) {
    kinds_["Mouse X"] = AxisKind::Delta;
    kinds_["Mouse Y"] = AxisKind::Delta;
}

InputSystem::~InputSystem() = default;

void InputSystem::SetAxisRaw(const std::string& name, float value) {
    // A NaN or infinity would otherwise stay in the stored value or spoil the running sum of a
    // delta axis.
    if (!std::isfinite(value)) value = 0;
    if (KindOf(name) == AxisKind::Delta)
        hostAxes_[name] += value;
    else
        hostAxes_[name] = value;
}

void InputSystem::SetAxisRate(const std::string& name, float perSecond) {
    if (!std::isfinite(perSecond) || perSecond == 0)
        axisRates_.erase(name);
    else
        axisRates_[name] = perSecond;
}

void InputSystem::SetButton(const std::string& name, bool down) { buttons_.Set(name, down); }
void InputSystem::SetKey(int keyCode, bool down) { keys_.Set(keyCode, down); }

void InputSystem::SetMouseButton(int button, bool down) {
    // Button 0 is the primary pointer: SetPointer drives it.
    if (button != 0) mouseButtons_.Set(button, down);
}

// A track outlives its release, so a later press with the same id reuses it, along with its last
// position. Presses and releases are latched until CommitPointers, so both can be reported for one
// frame.
void InputSystem::SetPointer(Vector2 position, bool down, int pointerId) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](auto& p) { return p.first == pointerId; });
    if (it == pointers_.end()) {
        PointerTrack fresh;
        // Without this, a pointer seen for the first time would report its whole distance from the
        // origin as movement.
        fresh.lastFramePosition = position;
        pointers_.emplace_back(pointerId, fresh);
        it = std::prev(pointers_.end());
    }
    PointerTrack& p = it->second;
    if (down && !p.down) {
        p.pressEvent = true;
        p.pressPosition = position;
    }
    if (!down && p.down) p.releaseEvent = true;
    p.down = down;
    p.position = position;
    // The primary pointer doubles as mouse button 0, which SetMouseButton refuses to set.
    if (pointerId == 0) mouseButtons_.Set(0, down);
}

void InputSystem::SetScreenSize(Vector2 pixels) {
    // An empty size is ignored and the previous one kept.
    if (pixels.x > 0 && pixels.y > 0) screenSize_ = pixels;
}

void InputSystem::DefineAxis(const std::string& name, AxisKind kind) {
    kinds_[name] = kind;
    // A value stored under the old kind would be misread under the new one, such as a held level
    // being added as movement.
    hostAxes_.erase(name);
}

InputSystem::AxisKind InputSystem::KindOf(const std::string& name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? AxisKind::Smoothed : it->second;
}

float InputSystem::GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second.value;
}

float InputSystem::GetAxisRaw(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second.raw;
}

bool InputSystem::GetButton(const std::string& name) const {
    auto* s = buttons_.Find(name);
    return s && s->held;
}
bool InputSystem::GetButtonDown(const std::string& name) const {
    auto* s = buttons_.Find(name);
    return s && s->down;
}
bool InputSystem::GetButtonUp(const std::string& name) const {
    auto* s = buttons_.Find(name);
    return s && s->up;
}
bool InputSystem::GetKey(int keyCode) const {
    auto* s = keys_.Find(keyCode);
    return s && s->held;
}
bool InputSystem::GetKeyDown(int keyCode) const {
    auto* s = keys_.Find(keyCode);
    return s && s->down;
}
bool InputSystem::GetKeyUp(int keyCode) const {
    auto* s = keys_.Find(keyCode);
    return s && s->up;
}
bool InputSystem::GetMouseButton(int button) const {
    auto* s = mouseButtons_.Find(button);
    return s && s->held;
}
bool InputSystem::GetMouseButtonDown(int button) const {
    auto* s = mouseButtons_.Find(button);
    return s && s->down;
}
bool InputSystem::GetMouseButtonUp(int button) const {
    auto* s = mouseButtons_.Find(button);
    return s && s->up;
}

// The result points into frame_, which CommitPointers refills, so it must not be kept beyond the
// current frame.
const PointerState* InputSystem::FindPointer(int pointerId) const {
    for (auto& p : frame_)
        if (p.id == pointerId) return &p;
    return nullptr;
}

Vector2 InputSystem::PointerPosition() const {
    auto* p = FindPointer(0);
    return p ? p->position : Vector2{0, 0};
}

Vector2 InputSystem::PointerDelta() const {
    auto* p = FindPointer(0);
    return p ? p->delta : Vector2{0, 0};
}

float InputSystem::GetPointerAxis(const std::string& name) const {
    if (name == "Mouse X") return PointerDelta().x * pointerAxisScale;
    if (name == "Mouse Y") return PointerDelta().y * pointerAxisScale;
    return 0.0f;
}

void InputSystem::PublishAxis(const std::string& name, float value) {
    if (!std::isfinite(value)) return;
    // The first contribution is stored as it is, and later ones are merged. On a smoothed axis 0.4
    // followed by -0.7 leaves -0.7, and equal magnitudes keep the earlier one.
    auto [it, inserted] = publishedAxes_.try_emplace(name, value);
    if (inserted) return;
    if (KindOf(name) == AxisKind::Delta)
        it->second += value;
    else if (std::fabs(value) > std::fabs(it->second))
        it->second = value;
}

void InputSystem::PublishButton(const std::string& name, bool held, bool pressed) {
    buttons_.Publish(name, held, pressed);
}

void InputSystem::PublishKey(int keyCode, bool held, bool pressed) { keys_.Publish(keyCode, held, pressed); }

void InputSystem::AddControl(TouchControl& control) {
    for (auto& c : controls_)
        if (c.Get() == &control) return;
    controls_.emplace_back(&control);
}

void InputSystem::RemoveControl(const TouchControl& control) {
    std::erase_if(controls_, [&](const Ref<TouchControl>& c) { return !c || c.Get() == &control; });
    // Captures hold plain addresses that are only compared, never followed; they are dropped here
    // so none outlives its control's registration.
    std::erase_if(captures_, [&](auto& c) { return c.second == &control; });
}

// Succeeds again for the control that already owns the pointer, but a claim by the screen controls
// beats any capture.
bool InputSystem::TryCapture(int pointerId, const TouchControl& control) {
    if (std::find(claims_.begin(), claims_.end(), pointerId) != claims_.end()) return false;
    for (auto& c : captures_)
        if (c.first == pointerId) return c.second == &control;
    captures_.emplace_back(pointerId, &control);
    return true;
}

void InputSystem::ReleaseCapture(int pointerId, const TouchControl& control) {
    std::erase_if(captures_, [&](auto& c) { return c.first == pointerId && c.second == &control; });
}

bool InputSystem::IsCaptured(int pointerId) const {
    if (std::find(claims_.begin(), claims_.end(), pointerId) != claims_.end()) return true;
    return std::any_of(captures_.begin(), captures_.end(), [&](auto& c) { return c.first == pointerId; });
}

bool InputSystem::IsClaimed(int pointerId) const {
    return std::find(claims_.begin(), claims_.end(), pointerId) != claims_.end();
}

void InputSystem::ClaimPointer(int pointerId) {
    if (std::find(claims_.begin(), claims_.end(), pointerId) == claims_.end()) claims_.push_back(pointerId);
}

void InputSystem::CommitPointers() {
    frame_.clear();
    for (auto& [id, p] : pointers_) {
        PointerState s;
        s.id = id;
        s.position = p.position;
        s.pressPosition = p.pressPosition;
        s.held = p.down;
        s.pressed = p.pressEvent;
        s.released = p.releaseEvent;
        // A new touch starts where it lands, not where the previous touch ended.
        Vector2 base = (p.pressEvent && !p.heldAtLastFrame) ? p.pressPosition : p.lastFramePosition;
        // With a previous touch ending at (500, 300), a new one pressed at (100, 100) and now at
        // (110, 100) gives a delta of (10, 0), not (-390, -200).
        s.delta = p.position - base;
        frame_.push_back(s);
        p.lastFramePosition = p.position;
        // Events are cleared below once copied, while down and the positions carry over as the
        // baseline for the next frame.
        p.heldAtLastFrame = p.down;
        p.pressEvent = false;
        p.releaseEvent = false;
    }
}

void InputSystem::SampleControls() {
    // Sampling a control may enable or disable others, which changes controls_, so the loop walks
    // a copy and checks each reference when its turn comes.
    auto snapshot = controls_;
    for (auto& ref : snapshot) {
        TouchControl* c = ref.Get();
        if (c && c->IsActiveAndEnabled()) c->Sample(*this);
    }
    std::erase_if(controls_, [](const Ref<TouchControl>& c) { return !c; });
}

void InputSystem::EndCaptures() {
    // Captures of pointers that are up again, or of controls that are gone, end here.
    std::erase_if(captures_, [&](auto& cap) {
        const PointerState* p = FindPointer(cap.first);
        // Ownership is matched by address against the registered controls. A control does not
        // release its capture itself when the pointer lifts, so this is where it normally ends.
        bool owner = std::any_of(controls_.begin(), controls_.end(), [&](auto& r) { return r.Get() == cap.second; });
        return !owner || !p || !p->held;
    });
    std::erase_if(claims_, [&](int id) {
        const PointerState* p = FindPointer(id);
        return !p || !p->held;
    });
}

void InputSystem::CommitAxes(float dt) {
    for (auto& [name, _] : hostAxes_) axes_.try_emplace(name);
    for (auto& [name, _] : publishedAxes_) axes_.try_emplace(name);
    for (auto& [name, st] : axes_) {
        const AxisKind kind = KindOf(name);
        float raw = 0;
        auto* host = FindIn(hostAxes_, name);
        auto* pub = FindIn(publishedAxes_, name);
        if (kind == AxisKind::Delta) {
            raw = (host ? *host : 0.0f) + (pub ? *pub : 0.0f);
            st.raw = raw;
            st.value = raw;
            continue;
        }
        // The host value wins ties: host 0.5 with a published -0.5 gives 0.5, while a published
        // -0.8 gives -0.8.
        if (host) raw = *host;
        if (pub && std::fabs(*pub) > std::fabs(raw)) raw = *pub;
        st.raw = raw;
        // Reversing snaps through zero at once instead of easing across it.
        if (raw != 0 && st.value != 0 && (raw > 0) != (st.value > 0)) st.value = 0;
        // At a sensitivity of 3 and a frame of 0.1 s, a raw value of 1 moves the axis from 0 to
        // 0.3, then 0.6, 0.9 and 1.
        st.value = MoveTowards(st.value, raw, (raw == 0 ? gravity : sensitivity) * dt);
    }
    // Movement counts for one frame only, so delta entries go, while smoothed host values remain
    // until set again. The entry left in axes_ then reads 0.
    for (auto it = hostAxes_.begin(); it != hostAxes_.end();) {
        if (KindOf(it->first) == AxisKind::Delta)
            it = hostAxes_.erase(it);
        else
            ++it;
    }
    publishedAxes_.clear();
}

void InputSystem::OnInput() {
    // Smoothing runs on unscaled time, so axes still ease when game time is slowed; the steady
    // rates below follow game time instead.
    const float dt = runtime_.GetClock().unscaledDeltaTime;
    CommitPointers();
    const float gameDt = runtime_.GetClock().deltaTime;
    for (auto& [name, rate] : axisRates_)
        if (KindOf(name) == AxisKind::Delta) hostAxes_[name] += rate * gameDt;
    // This must precede SampleControls: a pointer claimed here is then refused by TryCapture in
    // the same frame.
    if (screenControls) Guarded("screen controls", [&] { screenControls(*this); });
    // Sampling comes before the commits so that what the controls publish is readable in this same
    // frame.
    SampleControls();
    buttons_.Commit();
    keys_.Commit();
    mouseButtons_.Commit();
    CommitAxes(dt);
    // Before the captures of this frame's short taps end, so a tap on a touch control never also
    // reaches the object behind it.
    pointerEvents.Dispatch(*this);
    EndCaptures();
}

}  // namespace engine
