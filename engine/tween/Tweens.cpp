/*
 * Starts tweens by creating a record in the current TweenManager and filling in what to animate.
 * The operations on scene objects pack their end value into a Vector4 and go through Make, which
 * also stores which components take part; Float fills its record itself because it has no target
 * object. Callers get a handle back, and From finds the record again through it. The kill and
 * query calls go to the same manager.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

using detail::TweenProperty;

namespace {
// Bit 0 of the mask stands for x, bit 1 for y, bit 2 for z and bit 3 for w. So 0x7 covers a
// Vector3, 0x2 only y, and the default 0xF all four; zeros passed outside the mask are padding,
// not end values.
Tween Make(TweenProperty p, Object& target, float duration, Vector4 to, std::uint8_t mask = 0xF) {
    auto& m = TweenManager::Current();
    Tween t = m.Create(p, &target, duration);
    auto* r = m.Get(t);
    r->asked = to;
    r->mask = mask;
    return t;
}
}  // namespace

Tween Tweens::Move(Transform& t, Vector3 to, float d) { return Make(TweenProperty::Position, t, d, Vector4(to, 0), 0x7); }
Tween Tweens::MoveX(Transform& t, float x, float d) { return Make(TweenProperty::Position, t, d, {x, 0, 0, 0}, 0x1); }
Tween Tweens::MoveY(Transform& t, float y, float d) { return Make(TweenProperty::Position, t, d, {0, y, 0, 0}, 0x2); }
Tween Tweens::LocalMove(Transform& t, Vector3 to, float d) { return Make(TweenProperty::LocalPosition, t, d, Vector4(to, 0), 0x7); }
Tween Tweens::LocalMoveX(Transform& t, float x, float d) { return Make(TweenProperty::LocalPosition, t, d, {x, 0, 0, 0}, 0x1); }
Tween Tweens::AnchorPos(RectTransform& rt, Vector2 to, float d) {
    return Make(TweenProperty::AnchoredPosition, rt, d, {to.x, to.y, 0, 0}, 0x3);
}
Tween Tweens::LocalRotate(Transform& t, Vector3 euler, float d) { return Make(TweenProperty::LocalRotation, t, d, Vector4(euler, 0)); }
Tween Tweens::Rotate(Transform& t, Vector3 euler, float d) { return Make(TweenProperty::Rotation, t, d, Vector4(euler, 0)); }
Tween Tweens::Scale(Transform& t, Vector3 to, float d) { return Make(TweenProperty::LocalScale, t, d, Vector4(to, 0), 0x7); }
Tween Tweens::Scale(Transform& t, float to, float d) { return Make(TweenProperty::LocalScale, t, d, {to, to, to, 0}, 0x7); }
Tween Tweens::Fade(CanvasGroup& g, float to, float d) { return Make(TweenProperty::GroupAlpha, g, d, {to, 0, 0, 0}, 0x1); }
// Alpha is the w component of a colour, so 0x8 fades the graphic and leaves red, green and blue
// out of the tween.
Tween Tweens::Fade(Graphic& g, float to, float d) { return Make(TweenProperty::GraphicColor, g, d, {0, 0, 0, to}, 0x8); }
Tween Tweens::ColorTo(Graphic& g, Color to, float d) { return Make(TweenProperty::GraphicColor, g, d, {to.r, to.g, to.b, to.a}); }
Tween Tweens::FillAmount(Image& image, float to, float d) { return Make(TweenProperty::ImageFill, image, d, {to, 0, 0, 0}, 0x1); }

// With no object to read a start value from, the start is stored here and hasFrom is set.
Tween Tweens::Float(float from, float to, float d, std::function<void(float)> onValue) {
    auto& m = TweenManager::Current();
    Tween t = m.Create(TweenProperty::Float, nullptr, d);
    auto* r = m.Get(t);
    r->from = {from, 0, 0, 0};
    r->to = r->asked = {to, 0, 0, 0};
    r->hasFrom = true;
    r->setter = std::move(onValue);
    return t;
}

Tween Tweens::ShakeRotation(Transform& t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    Tween tw = Make(TweenProperty::ShakeRotation, t, d, {0, 0, 0, 0});
    auto* r = TweenManager::Current().Get(tw);
    r->shakeStrength = strength;
    // Zero and negative rates are raised to one shake per second.
    r->vibrato = vibrato < 1 ? 1 : vibrato;
    r->randomness = randomness;
    r->fadeOut = fadeOut;
    return tw;
}

// Works only between creation and start: a handle without a record, or a tween already started, is
// left as it is.
void Tweens::From(Tween t, Vector4 value) {
    auto* r = TweenManager::Current().Get(t);
    if (!r || r->started) return;
    r->from = value;
    r->hasFrom = true;
}

// The result adds up the tweens killed on the object itself and, for a game object, on each of its
// components.
int Tweens::Kill(const Object& target, bool complete) {
    auto& m = TweenManager::Current();
    int n = m.KillTarget(target, complete);
    // An object stands for the tweens of all its components (its transform's included).
    if (auto* go = dynamic_cast<const GameObject*>(&target))
        for (Component* c : go->Components()) n += m.KillTarget(*c, complete);
    return n;
}
int Tweens::KillById(const std::string& id, bool complete) { return TweenManager::Current().KillById(id, complete); }
bool Tweens::IsTweening(const Object& target) { return TweenManager::Current().IsTweening(target); }

}  // namespace engine
