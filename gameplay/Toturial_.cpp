/*
 * Shows a tutorial overlay once, by checking a stored flag before the base class is asked to show
 * it and setting that flag later. One pair of methods shares a single flag, and the other uses a
 * key built from the tutorial object's name. Closing goes through EndShowing, which starts a
 * sequence that waits, puts the controls back and fires the done event.
 */
#include "gameplay/Toturial_.h"

#include "engine/core/GameObject.h"
#include "engine/services/PlayerPrefs.h"
#include "persistence/PrefKeys.h"

std::string Toturial_::OneTimeKey() const {
    const engine::GameObject* obj = toturialObject.Get();
    const std::string name = obj ? obj->Name() : (IsAlive() ? GetGameObject().Name() : std::string());
    return PrefKeys::TutorialDone(name + " (GameObject)");
}

void Toturial_::ShowToturialOneTime(float delay) {
    if (engine::PlayerPrefs::GetInt(PrefKeys::ToturialDone) == 1) return;
    ShowToturial(delay);
}

void Toturial_::EndToturial() { engine::PlayerPrefs::SetInt(PrefKeys::ToturialDone, 1); }

void Toturial_::ShowToturial_OneTime(float delay) {
    if (engine::PlayerPrefs::GetInt(OneTimeKey()) == 1) return;
    // A pending call without the mark goes on, so that this showing is recorded too.
    if (markWhenShown_ && IsInvoking("ToturialSystem")) return;  // already on its way
    markWhenShown_ = true;
    ShowToturial(delay);
}

void Toturial_::End_Toturial() { engine::PlayerPrefs::SetInt(OneTimeKey(), 1); }

void Toturial_::ToturialSystem() {
    if (!IsAlive()) return;
    Toturial::ToturialSystem();
    if (markWhenShown_) {
        markWhenShown_ = false;
        engine::PlayerPrefs::SetInt(OneTimeKey(), 1);
    }
}

void Toturial_::EndShowing() {
    // stopping_ keeps a second close from starting another sequence during the wait.
    if (!ShowingToturial || stopping_) return;
    ShowingToturial = false;  // the checks stop
    stopping_ = true;
    StartSequence(StopSequence());
}

engine::Sequence Toturial_::StopSequence() {
    co_await engine::Wait(ToturialOffTime);
    stopping_ = false;
    // Controls first, then the event (see Toturial::EndShowing). Deactivating this object ends
    // this sequence when it returns; the component itself stays.
    PutBack();
    OnEventDone.Invoke();
}
