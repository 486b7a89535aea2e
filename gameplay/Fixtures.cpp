/*
 * Carries out what the house's fixtures do when pressed. The base ActionEvent leads to
 * SpecificOnInteract, which the fixtures here override; Door replaces ActionEvent as well, and
 * Drawer puts a check in front of it. Door, drawer and clock movements are tweens that go on after
 * the press has returned.
 */
#include "gameplay/Fixtures.h"

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "gameplay/TaskManager.h"

// Leaves out the base class's progress report, so that a press on the locked door does not count;
// the unlocked branch calls ReportOnce instead.
void Door::ActionEvent() {
    OnClickEvents.Invoke();
    SpecificOnInteract();
}

void Door::SpecificOnInteract() {
    if (!IsKeyFound) {
        DoorLocked.Invoke();
        if (auto* tm = TaskManager::Instance()) tm->GiveNotification(LockedNotice);
        return;
    }
    const engine::Vector3 to = IsOpen ? engine::Vector3{0, 0, 0} : engine::Vector3{0, kOpenAngle, 0};
    engine::Tweens::LocalRotate(GetTransform(), to, kSwingSeconds);
    IsOpen = !IsOpen;
    ReportOnce();
}

void Drawer::Start() {
    Dropables::Start();
    const engine::Vector3 here = GetTransform().LocalPosition();
    // Example on one axis: a drawer that starts open at 3 with an OpenOffset of 2 has its closed
    // pose at 5, and later opens to 5 - 2 = 3.
    closedPose_ = IsOpen ? here + OpenOffset : here;
}

void Drawer::ActionEvent() {
    if (Moving()) return;
    Dropables::ActionEvent();
}

void Drawer::SpecificOnInteract() {
    const engine::Vector3 to = IsOpen ? closedPose_ : closedPose_ - OpenOffset;
    move_ = engine::Tweens::LocalMove(GetTransform(), to, kMoveSeconds);
    IsOpen = !IsOpen;
}

void Clock::SpecificOnInteract() {
    // The clock may be gone before the tween ends, so the callback checks a Ref instead of
    // capturing this.
    engine::Ref<Clock> self(this);
    engine::Tweens::LocalMove(GetTransform(), GetTransform().LocalPosition() + MoveOffset, kMoveSeconds).OnComplete([self] {
        if (auto* c = self.Get()) c->OnDone.Invoke();
    });
}

void Painting::Start() {
    Dropables::Start();
    body = GetComponent<engine::Rigidbody>();
}

void Painting::SpecificOnInteract() {
    if (auto* b = body.Get()) b->isKinematic = false;
    GetGameObject().SetLayer(kIgnoreRaycastLayer);
}

void WaterDispencer::SpecificOnInteract() {
    // One run has one timer: a press while the water runs starts no second one that could cut a
    // later run short.
    if (IsOpen) return;
    if (auto* w = WaterParticles.Get()) {
        w->SetActive(true);
        for (auto* p : w->GetComponentsInChildren<engine::ParticleSystem>()) p->Play(false);
    }
    Invoke("TurnOffWater", kRunSeconds);
    IsOpen = true;
}

void WaterDispencer::TurnOffWater() {
    if (auto* w = WaterParticles.Get()) {
        for (auto* p : w->GetComponentsInChildren<engine::ParticleSystem>()) p->Stop(false);
        w->SetActive(false);
    }
    IsOpen = false;
}
