// A value between a minimum and a maximum set by dragging along the control. Wired calls of
// `onValueChanged` that take a float and carry no fixed argument receive the new value.
#pragma once

#include "engine/core/Signal.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// The slider's change event: like any event, except that a wired call to an operation taking a
// float may leave out its argument, and then receives the slider's value.
class SliderEvent : public Event {};

template <>
struct FieldCodec<SliderEvent> {
    static void Read(const Json& j, SliderEvent& value, LoadContext& ctx);
    static void Copy(SliderEvent& dst, const SliderEvent& src, const RemapContext& remap) { FieldCodec<Event>::Copy(dst, src, remap); }
};

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    // The filled part (anchored from the start to the value) and the handle (anchored at the value).
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderEvent onValueChanged;
    Signal<float> valueChanged;

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); notifies when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Start() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    // Places the fill and handle for the current value.
    void UpdateVisuals();

    // Read from scene data as "value".
    float value_ = 0;

private:
    void SetFromPointer(Vector2 pixel);
    void Set(float v, bool notify);
};

}  // namespace engine
