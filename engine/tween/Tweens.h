// The tween operations game code starts: each returns a handle to chain settings on. Durations are
// seconds of game time (SetUpdate(true) for real time); the start value is read when the tween
// starts, after its delay, unless From gives one.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Object;
class RectTransform;
class Transform;

class Tweens {
public:
    // Moves.
    static Tween Move(Transform& t, Vector3 to, float duration);
    static Tween MoveX(Transform& t, float x, float duration);
    static Tween MoveY(Transform& t, float y, float duration);
    static Tween LocalMove(Transform& t, Vector3 to, float duration);
    static Tween LocalMoveX(Transform& t, float x, float duration);
    static Tween AnchorPos(RectTransform& rt, Vector2 to, float duration);
    // Rotations by the shortest path to the Euler angles (degrees).
    static Tween LocalRotate(Transform& t, Vector3 eulerTo, float duration);
    static Tween Rotate(Transform& t, Vector3 eulerTo, float duration);
    // Scales.
    static Tween Scale(Transform& t, Vector3 to, float duration);
    static Tween Scale(Transform& t, float to, float duration);
    // Fades and colours.
    static Tween Fade(CanvasGroup& g, float to, float duration);
    static Tween Fade(Graphic& g, float to, float duration);
    static Tween ColorTo(Graphic& g, Color to, float duration);
    static Tween FillAmount(Image& image, float to, float duration);
    // A value from `from` to `to` handed to `onValue` after every update.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    // Shakes the local rotation about where it was, `vibrato` times per second, with `strength`
    // degrees per axis and `randomness` degrees of spread in direction; fading out to the end.
    // The rotation returns to its start at the end.
    static Tween ShakeRotation(Transform& t, float duration, Vector3 strength = {90, 90, 90}, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);

    // Sets the start value instead of reading it at the start (call right after creating).
    static void From(Tween t, Vector4 value);
    static void From(Tween t, Vector3 value) { From(t, Vector4(value, 0)); }
    // A single number is the start of every animated component (alpha, fill, uniform scale, x).
    static void From(Tween t, float value) { From(t, Vector4(value, value, value, value)); }

    // Every tween of `target` (the component given when it was made; a game object stands for all
    // of its components).
    static int Kill(const Object& target, bool complete = false);
    static int KillById(const std::string& id, bool complete = false);
    static bool IsTweening(const Object& target);
    // Restarts every tween with this id (authored tween animations included).
    static int RestartById(const std::string& id);
};

}  // namespace engine
