/*
 * Plays a tween described by the component's fields. The first Play records the object's starting
 * value, and each Play kills the previous tween, restores that value, builds a new tween for
 * animationType and keeps its handle. The capture, reset and build steps branch on the same type
 * names and must pick the same component, or a value would be saved from one place and written to
 * another. Restarting by id covers these components as well as tweens made in code.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Find.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/io/QuoteInput.h"

namespace engine {

void TweenAnimation::Start() {
    if (autoPlay) Play();
}

// Ends the tween with the component, without jumping to its end value.
void TweenAnimation::OnDestroy() { handle_.Kill(); }

// Runs once, so later plays return to the value from before the first play, not to wherever a
// tween left the object. animationType must therefore be settled before the first Play, as just
// the field for that type is filled.
void TweenAnimation::CaptureStart() {
    if (captured_) return;
    captured_ = true;
    Transform& t = GetTransform();
    GameObject& go = GetGameObject();
    if (animationType == "Move") startV3_ = t.Position();
    if (animationType == "LocalMove") startV3_ = t.LocalPosition();
    if (animationType == "Scale") startV3_ = t.LocalScale();
    if (animationType == "Rotate") startQ_ = t.Rotation();
    if (animationType == "LocalRotate" || animationType == "ShakeRotation") startQ_ = t.LocalRotation();
    if (animationType == "AnchorPos")
        if (auto* rt = go.GetComponent<RectTransform>()) startV4_ = Vector4(rt->anchoredPosition, 0, 0);
    // A CanvasGroup wins over a Graphic when the object has both. ResetToStart and Play test them
    // in the same order.
    if (animationType == "Fade") {
        if (auto* g = go.GetComponent<CanvasGroup>())
            startV4_.x = g->alpha;
        else if (auto* gr = go.GetComponent<Graphic>())
            startV4_.x = gr->color.a;
    }
    if (animationType == "Color")
        if (auto* gr = go.GetComponent<Graphic>()) startV4_ = {gr->color.r, gr->color.g, gr->color.b, gr->color.a};
    if (animationType == "FillAmount")
        if (auto* img = go.GetComponent<Image>()) startV4_.x = img->fillAmount;
}

// Writes back what CaptureStart saved and must run after it, since the fields hold no captured
// value before that.
void TweenAnimation::ResetToStart() {
    Transform& t = GetTransform();
    GameObject& go = GetGameObject();
    if (animationType == "Move") t.SetPosition(startV3_);
    if (animationType == "LocalMove") t.SetLocalPosition(startV3_);
    if (animationType == "Scale") t.SetLocalScale(startV3_);
    if (animationType == "Rotate") t.SetRotation(startQ_);
    if (animationType == "LocalRotate" || animationType == "ShakeRotation") t.SetLocalRotation(startQ_);
    if (animationType == "AnchorPos")
        if (auto* rt = go.GetComponent<RectTransform>()) rt->anchoredPosition = {startV4_.x, startV4_.y};
    if (animationType == "Fade") {
        if (auto* g = go.GetComponent<CanvasGroup>())
            g->alpha = startV4_.x;
        else if (auto* gr = go.GetComponent<Graphic>())
            gr->color.a = startV4_.x;
    }
    if (animationType == "Color")
        if (auto* gr = go.GetComponent<Graphic>()) gr->color = {startV4_.x, startV4_.y, startV4_.z, startV4_.w};
    if (animationType == "FillAmount")
        if (auto* img = go.GetComponent<Image>()) img->fillAmount = startV4_.x;
}

void TweenAnimation::Play() {
    CaptureStart();
    // The old tween goes before the reset, so it cannot write over the restored value. With the
    // reset, a scale from 1 to 2 replayed at 1.6 starts at 1 again.
    handle_.Kill();
    ResetToStart();
    Transform& t = GetTransform();
    GameObject& go = GetGameObject();
    Tween tw;
    // With uniformScale the single number serves all three axes: 1.5 gives (1.5, 1.5, 1.5), and
    // endValueV3 is not used for scaling.
    const Vector3 scale = uniformScale ? Vector3{endValueFloat, endValueFloat, endValueFloat} : endValueV3;
    if (animationType == "Move") tw = Tweens::Move(t, endValueV3, duration);
    else if (animationType == "LocalMove") tw = Tweens::LocalMove(t, endValueV3, duration);
    else if (animationType == "Rotate") tw = Tweens::Rotate(t, endValueV3, duration);
    else if (animationType == "LocalRotate") tw = Tweens::LocalRotate(t, endValueV3, duration);
    else if (animationType == "Scale") tw = Tweens::Scale(t, scale, duration);
    else if (animationType == "ShakeRotation") tw = Tweens::ShakeRotation(t, duration, endValueV3);
    else if (animationType == "AnchorPos") {
        if (auto* rt = go.GetComponent<RectTransform>()) tw = Tweens::AnchorPos(*rt, {endValueV3.x, endValueV3.y}, duration);
    } else if (animationType == "Fade") {
        if (auto* g = go.GetComponent<CanvasGroup>()) tw = Tweens::Fade(*g, endValueFloat, duration);
        else if (auto* gr = go.GetComponent<Graphic>()) tw = Tweens::Fade(*gr, endValueFloat, duration);
    } else if (animationType == "Color") {
        if (auto* gr = go.GetComponent<Graphic>()) tw = Tweens::ColorTo(*gr, endValueColor, duration);
    } else if (animationType == "FillAmount") {
        if (auto* img = go.GetComponent<Image>()) tw = Tweens::FillAmount(*img, endValueFloat, duration);
    }
    // tw is still the empty handle when the type is unknown or the needed component is absent, and
    // an empty handle is never active. By now the previous tween is killed and the object reset.
    if (!tw.IsActive()) {
        Debug::LogError("TweenAnimation on " + QuoteInput(go.Name()) + ": cannot animate " + QuoteInput(animationType) + " here");
        return;
    }
    Ease ease = kDefaultEase;
    // An unknown ease name is a warning, not a failure: the tween is still set up.
    if (!ParseEase(easeType, ease)) Debug::LogWarning("TweenAnimation on " + QuoteInput(go.Name()) + ": unknown ease " + QuoteInput(easeType));
    // A loopType outside 0 to 2 falls back to 0, Restart, before the cast: 5 becomes Restart, 1
    // stays Yoyo. Delay and relative must be set here, before the tween starts, as both are
    // ignored later.
    tw.SetDelay(delay).SetEase(ease).SetLoops(loops, static_cast<LoopType>(loopType < 0 || loopType > 2 ? 0 : loopType)).SetUpdate(realTime)
        .SetRelative(isRelative).SetId(id).SetTarget(t);
    // Swaps the two ends. With a captured alpha of 1 and endValueFloat 0, the fade runs from 0 to
    // 1.
    if (isFrom) {
        // From the end value back to where the object was: the start is the given value.
        if (auto* r = TweenManager::Current().Get(tw)) {
            if (animationType == "Fade" || animationType == "FillAmount")
                Tweens::From(tw, endValueFloat);
            else if (animationType == "Color")
                Tweens::From(tw, Vector4(endValueColor.r, endValueColor.g, endValueColor.b, endValueColor.a));
            else if (animationType == "Scale")
                Tweens::From(tw, scale);
            else
                Tweens::From(tw, endValueV3);
            // The end is where the object is now.
            if (animationType == "Fade" || animationType == "FillAmount") r->asked = Vector4(startV4_.x);
            else if (animationType == "Color" || animationType == "AnchorPos") r->asked = startV4_;
            else if (animationType == "Rotate" || animationType == "LocalRotate") r->asked = Vector4(math::EulerAngles(startQ_), 0);
            else r->asked = Vector4(startV3_, 0);
            // The end is now an absolute captured value, so the flag set from isRelative has to
            // go. Moving from x 10 back to a captured x of 3 would otherwise add the two and end
            // at 13.
            r->relative = false;
        }
    }
    // The callback holds a Ref rather than a bare this, and checks it, because the component may
    // be gone when the tween completes.
    Ref<TweenAnimation> self(this);
    tw.OnComplete([self] {
        if (auto* a = self.Get()) a->onComplete.Invoke();
    });
    handle_ = tw;
}

// Builds a new tween instead of rewinding the old one, so fields edited since the last play, such
// as duration or ease, take effect.
void TweenAnimation::Restart() { Play(); }

void TweenAnimation::Kill() { handle_.Kill(); }

// Means that the tween still exists: it is true during the delay and while paused, where
// Tween::IsPlaying gives false.
bool TweenAnimation::IsPlaying() const { return handle_.IsActive(); }

int TweenAnimation::RestartById(const std::string& id) {
    int n = 0;
    for (TweenAnimation* a : FindObjectsOfType<TweenAnimation>()) {
        // Disabled or inactive components are skipped, so a restart by id does not set them going.
        if (a->id != id || !a->IsActiveAndEnabled()) continue;
        a->Restart();
        ++n;
    }
    // Then every running tween with the id: those made in code, and (again, harmlessly, as they
    // have not started) those the animations just made; the count is of running tweens.
    (void)n;
    return TweenManager::Current().RestartById(id);
}

// Limited to the components of one object; tweens made in code with the same id are left alone.
// The result counts matching components restarted, including one whose Play logged an error and
// made no tween.
int TweenAnimation::RestartById(GameObject& go, const std::string& id) {
    int n = 0;
    for (TweenAnimation* a : go.GetComponents<TweenAnimation>()) {
        if (a->id != id || !a->IsActiveAndEnabled()) continue;
        a->Restart();
        ++n;
    }
    return n;
}

}  // namespace engine

namespace engine {
// Goes through the component version, so animations that have already finished play again too, not
// just tweens still running.
int Tweens::RestartById(const std::string& id) { return TweenAnimation::RestartById(id); }
}  // namespace engine
