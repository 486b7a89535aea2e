/*
 * Holds a value between two limits, shows it through the anchors of the fill and handle, and
 * reports changes. A pointer position becomes a fraction of the travel, then a value, and ends in
 * Set, as the other setters do. Set clamps, rounds, stores and redraws before it notifies, so
 * listeners read the new state, and it returns early on an unchanged value, so a listener setting
 * the same value again does not loop. The codec marks the loaded calls that are to receive the
 * value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void FieldCodec<SliderEvent>::Read(const Json& j, SliderEvent& value, LoadContext& ctx) {
    // Calls to float operations without an argument get a placeholder to pass the event reader,
    // and are marked as taking the value afterwards.
    Json copy = j;
    std::vector<std::size_t> dynamic;
    if (copy.is_array()) {
        auto& reg = ComponentRegistry::Global();
        for (std::size_t i = 0; i < copy.size(); ++i) {
            Json& call = copy[i];
            if (!call.is_object() || call.contains("arg") || !call.contains("component") || !call.contains("operation") ||
                !call["component"].is_string() || !call["operation"].is_string())
                continue;
            const TypeInfo* type = reg.FindByName(call["component"].get<std::string>());
            const OperationInfo* op = type ? reg.FindOperation(*type, call["operation"].get<std::string>()) : nullptr;
            if (op && op->arg == ArgKind::Float) {
                call["arg"] = 0.0;
                dynamic.push_back(i);
            }
        }
    }
    FieldCodec<Event>::Read(copy, value, ctx);
    // Clearing the placeholder leaves the empty argument that Set looks for. The indexes fit only
    // while the event reader yields one call per array entry, in order.
    for (std::size_t i : dynamic) value.persistentCalls[i].argument = std::monostate{};
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

// With limits 10 and 20, a fraction of 0.25 asks for 12.5, which Set stores as 13 when
// wholeNumbers is on.
void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // A NaN would pass through the clamp and never equal the stored value, so it is turned away
    // first.
    if (!std::isfinite(v)) return;
    // The limits may be given in reverse, but std::clamp needs them in order. The fraction still
    // runs from minValue: with limits 10 and 0, a value of 2.5 is at 0.75.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (!notify) return;
    // Calls wired without a fixed argument to an operation taking a float get the value.
    auto& reg = ComponentRegistry::Global();
    // Calls that take the value run inside the loop, while the others gather here and run after
    // it, so the wired order holds only within each group.
    Event fixed;
    for (const auto& call : onValueChanged.persistentCalls) {
        GameObject* go = call.target.Get();
        const TypeInfo* type = go ? reg.FindByName(call.component) : nullptr;
        const OperationInfo* op = type ? reg.FindOperation(*type, call.operation) : nullptr;
        if (op && op->arg == ArgKind::Float && std::holds_alternative<std::monostate>(call.argument)) {
            if (Component* c = reg.FindComponent(*go, *type))
                Guarded(*c, "slider value call", [&] { op->invoke(*c, Argument(v)); });
            continue;
        }
        fixed.persistentCalls.push_back(call);
    }
    fixed.Invoke();
    // Runtime listeners of the event, then code.
    Event listenersOnly = onValueChanged;
    // Clearing the copy keeps the persistent calls from running a second time and leaves them in
    // onValueChanged for the next change.
    listenersOnly.persistentCalls.clear();
    listenersOnly.Invoke();
    valueChanged.InvokeGuarded("slider value listener", v);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (auto* fill = fillRect.Get()) {
        Vector2 mn = fill->anchorMin, mx = fill->anchorMax;
        // At t = 0.3 a reversed fill spans 0.7 to 1 and the handle sits at 0.7; otherwise the fill
        // spans 0 to 0.3. Anchors on the other axis stay as they were.
        if (reverse) {
            mn[axis] = 1 - t;
            mx[axis] = 1;
        } else {
            mn[axis] = 0;
            mx[axis] = t;
        }
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (auto* handle = handleRect.Get()) {
        Vector2 mn = handle->anchorMin, mx = handle->anchorMax;
        mn[axis] = mx[axis] = reverse ? 1 - t : t;
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

void Slider::SetFromPointer(Vector2 pixel) {
    if (!IsInteractable()) return;
    auto* rt = RectTransform::Find(GetGameObject());
    // The fill's parent spans the slider's travel when there is one.
    if (auto* fill = fillRect.Get())
        if (Transform* p = fill->GetTransform().Parent())
            if (auto* area = RectTransform::Find(p->GetGameObject())) rt = area;
    Vector2 local;
    if (!rt || !rt->ScreenToLocal(pixel, local)) return;
    const Rect& r = rt->rect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float span = vertical ? r.height : r.width;
    if (span <= 0) return;
    float t = vertical ? (local.y - r.y) / span : (local.x - r.x) / span;
    // With the area at -50 and 200 wide, a local x of 100 gives 0.75, or 0.25 when reversed.
    // Points beyond the ends are clamped by SetNormalizedValue.
    if (reverse) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::Start() {
    // Brings the initial value within the limits without notifying. Set returns before redrawing
    // when the value needs no change, hence the separate call to UpdateVisuals.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& e) {
    // The base goes first to record the press and tint; the value then jumps to the pointer
    // without waiting for a drag.
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e.position); }

}  // namespace engine
