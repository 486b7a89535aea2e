/*
 * Runs a scene load behind a loading screen and decides when the new scene may come in. SplashLoad
 * and BeforeGameplayLoadScene set TempDelay and autoClick, then Begin starts WaitAndContinue,
 * which holds the scene back through op_ until TurnOfClicktoContinue releases it. DefaultLoadScene
 * takes a shorter path with no hold and no continue step. These three entry points share load_ and
 * op_, so each checks IsLoading first and drops the call if a load is still open.
 */
#include "frontend/VexLoading.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

engine::RunStatic<engine::Ref<VexLoading>> VexLoading::s_instance;

namespace {
void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (auto* go = o.Get()) go->SetActive(shown);
}
}  // namespace

void VexLoading::Awake() {
    // A second loader destroys its own object and leaves the registered one in place; the check
    // against `this` lets the registered one pass.
    if (auto* existing = s_instance.Get().Get(); existing && existing != this) {
        engine::Object::Destroy(&GetGameObject());
        return;
    }
    s_instance = engine::Ref<VexLoading>(this);
    if (IsPersistent) {
        // Climbs to the topmost parent, so the whole hierarchy above the loader is kept, not just
        // this object.
        engine::Transform* t = &GetGameObject().GetTransform();
        while (t->Parent()) t = t->Parent();
        engine::DontDestroyOnLoad(t->GetGameObject());
    }
}

void VexLoading::OnDisable() {
    // A held-back load left behind would hold up every later scene load.
    if (op_ && !op_->isDone) op_->allowSceneActivation = true;
}

void VexLoading::ShowLoading(bool shown) {
    if (auto* g = Loading.Get()) g->GetGameObject().SetActive(shown);
}

void VexLoading::Begin(const std::string& name) {
    // The fade-out of the last load must not hide this one's screen.
    if (auto* g = Loading.Get()) {
        engine::Tweens::Kill(*g);
        // A fade killed halfway leaves the group partly transparent, and ShowLoading only switches
        // the object on, so the alpha is put back here.
        g->alpha = 1.0f;
    }
    IsCalled = false;
    awaitingContinue_ = false;
    load_ = StartSequence(WaitAndContinue(name).Named("VexLoading.WaitAndContinue"));
}

void VexLoading::SplashLoad(std::string name) {
    if (IsLoading()) {
        engine::Debug::LogWarning("SplashLoad(" + name + ") ignored: a scene is already loading");
        return;
    }
    // TempDelay and autoClick must be set before Begin, because the sequence reads them only after
    // the load is ready.
    TempDelay = Delay;
    autoClick = false;
    Begin(name);
}

void VexLoading::BeforeGameplayLoadScene(std::string name, float customDelay) {
    if (IsLoading()) {
        engine::Debug::LogWarning("BeforeGameplayLoadScene(" + name + ") ignored: a scene is already loading");
        return;
    }
    // Only an exact 0 falls back to Delay. A negative value means no minimum wait, since the timer
    // starts at 0 and is already past it.
    TempDelay = customDelay == 0 ? Delay : customDelay;
    autoClick = true;
    Begin(name);
}

// `name` is taken by value because the sequence outlives the call that started it; a reference
// could dangle after the first wait.
engine::Sequence VexLoading::WaitAndContinue(std::string name) {
    // Its waits run on game time: called while paused, it would never end.
    engine::Time::SetTimeScale(1.0f);
    ShowLoading(true);
    SetShown(LoadingTxt, true);
    SetShown(ClickForContinueTxt, true);
    float timer = 0;
    co_await engine::Wait(kShowSeconds);
    op_ = engine::Runtime::Current().Scenes().LoadSceneAsync(name);
    // Keeps the loaded scene out until the continue step; the load then only has to reach
    // kReadyProgress, not isDone, for the loop below to end.
    op_->allowSceneActivation = false;
    // The local copy keeps the operation alive across the waits, whatever happens to the op_
    // member.
    auto op = op_;
    while (op->progress < kReadyProgress && !op->isDone) {
        timer += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    if (!op->error.empty()) {
        engine::Debug::LogError("VexLoading: " + name + " failed: " + op->error);
        ShowLoading(false);
        co_return;
    }
    // The timer already holds the load time, so only the rest is waited: with TempDelay 4 and a
    // load of 2.5 s, about 1.5 s more.
    while (timer < TempDelay) {
        timer += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // Opens the gate in TurnOfClicktoContinue; it has to be set before the control is shown or the
    // automatic call is scheduled.
    awaitingContinue_ = true;
    SetShown(ClickForContinue, true);
    if (autoClick) Invoke("TurnOfClicktoContinue", kAutoContinueSeconds);
}

void VexLoading::TurnOfClicktoContinue() {
    // Before the continue step there is nothing to let in yet.
    if (IsCalled || !awaitingContinue_) return;
    // After a tap, the automatic call may still be pending; it is cancelled under the same name it
    // was scheduled with.
    CancelInvoke("TurnOfClicktoContinue");
    if (op_) op_->allowSceneActivation = true;
    IsCalled = true;
    awaitingContinue_ = false;
    SetShown(ClickForContinue, false);
    SetShown(LoadingTxt, false);
    SetShown(ClickForContinueTxt, false);
    auto* group = Loading.Get();
    if (!group) return;
    // The group may be destroyed along with the old scene before the fade ends, so the callback
    // holds a Ref and checks it.
    engine::Ref<engine::CanvasGroup> ref(group);
    engine::Tweens::Fade(*group, 0.0f, kFadeSeconds).SetDelay(kFadeDelay).SetEase(engine::Ease::InOutSine).OnComplete([ref] {
        if (auto* g = ref.Get()) {
            // Restored once the fade is over, so that the next ShowLoading(true) shows an opaque
            // screen.
            g->alpha = 1.0f;
            g->GetGameObject().SetActive(false);
        }
    });
}

void VexLoading::DefaultLoadScene(std::string name) {
    if (IsLoading()) {
        engine::Debug::LogWarning("DefaultLoadScene(" + name + ") ignored: a scene is already loading");
        return;
    }
    if (auto* g = Loading.Get()) {
        engine::Tweens::Kill(*g);
        g->alpha = 1.0f;
    }
    load_ = StartSequence(PlainLoad(name).Named("VexLoading.DefaultLoadScene"));
}

// Nothing holds the scene back here, so it comes in as soon as it is loaded; the screen is hidden
// after success and failure alike.
engine::Sequence VexLoading::PlainLoad(std::string name) {
    ShowLoading(true);
    SetShown(LoadingTxt, true);
    op_ = engine::Runtime::Current().Scenes().LoadSceneAsync(name);
    auto op = op_;
    co_await engine::Await(op);
    if (!op->error.empty()) engine::Debug::LogError("VexLoading: " + name + " failed: " + op->error);
    ShowLoading(false);
}
