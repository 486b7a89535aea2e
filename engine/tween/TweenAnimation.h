// A tween authored in scene data on an object: what it animates, to which value, how, and an id
// by which code restarts it (TweenAnimation::RestartById). It plays when the object starts unless
// `autoPlay` is off; a restart puts the target back to the values it had before the first play.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/scene/Event.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

class TweenAnimation : public Behaviour {
public:
    // "Move", "LocalMove", "Rotate", "LocalRotate", "Scale", "AnchorPos", "Fade" (canvas group,
    // else graphic), "Color", "FillAmount", "ShakeRotation".
    std::string animationType = "Scale";
    std::string id;
    Vector3 endValueV3{1, 1, 1};    // moves, rotations (Euler degrees), scales, shake strength
    float endValueFloat = 1;        // fades, fills, uniform scale when `uniformScale`
    Color endValueColor{1, 1, 1, 1};
    bool uniformScale = false;
    float duration = 1;
    float delay = 0;
    std::string easeType = "OutQuad";
    int loops = 1;                  // -1 forever
    int loopType = 0;               // 0 restart, 1 yoyo, 2 incremental
    bool isRelative = false;
    bool isFrom = false;            // plays from the end value to the current one
    bool realTime = false;
    bool autoPlay = true;
    Event onComplete;

    // Plays from the start (the first call takes the start values).
    void Play();
    void Restart();
    void Kill();
    bool IsPlaying() const;
    // Restarts every animation with this id (on `go` only, in the second form); returns how many.
    static int RestartById(const std::string& id);
    static int RestartById(GameObject& go, const std::string& id);

    void Start() override;
    void OnDestroy() override;

    Tween handle_;

private:
    void CaptureStart();
    void ResetToStart();
    bool captured_ = false;
    Vector3 startV3_{0, 0, 0};
    Quaternion startQ_{1, 0, 0, 0};
    Vector4 startV4_{0, 0, 0, 0};
};

}  // namespace engine
