/*
 * Goes through the tag list once per physics callback and invokes the matching event for each
 * entry the collider carries. Listeners run in the middle of that walk and may destroy the
 * component, so a reference to itself is tested again before members are touched. ThingSetter lets
 * the base walk run first, then reads the Check flag it leaves to decide whether to snap the
 * object.
 */
#include "gameplay/TriggerEvent.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/CarryMarkers.h"
#include "gameplay/IInteract.h"

bool TriggerEvent::CheckTags(const engine::Collider& other, const std::string& tag) {
    return other.GetGameObject().CompareTag(tag);
}

void TriggerEvent::OnTriggerEnter(engine::Collider& other) {
    engine::Ref<TriggerEvent> self(this);
    // Copied: a listener may change the list.
    const std::vector<std::string> list = tags;
    for (const auto& tag : list) {
        // Once a listener has destroyed this volume, the remaining rounds do nothing; the loop
        // itself stays valid because it runs over the local copy.
        if (!self || !CheckTags(other, tag)) continue;
        Check = true;
        EnterEvent.Invoke();
    }
}

void TriggerEvent::OnTriggerExit(engine::Collider& other) {
    engine::Ref<TriggerEvent> self(this);
    const std::vector<std::string> list = tags;
    for (const auto& tag : list) {
        if (!self || !CheckTags(other, tag)) continue;
        Check = true;
        ExitEvent.Invoke();
    }
}

void TriggerEvent::OnTriggerStay(engine::Collider& other) {
    engine::Ref<TriggerEvent> self(this);
    const std::vector<std::string> list = tags;
    for (const auto& tag : list) {
        if (!self || !CheckTags(other, tag)) continue;
        StayEvent.Invoke();
    }
}

void ThingSetter::OnTriggerEnter(engine::Collider& other) {
    engine::Ref<ThingSetter> self(this);
    engine::Ref<engine::Collider> entering(other);
    TriggerEvent::OnTriggerEnter(other);
    // Listeners have run by now, so both this volume and the collider are tested before either is
    // used.
    if (!self || !entering) return;
    if (auto* pe = other.GetComponent<OnPickEvent>()) pe->IsInTrigger = true;
    if (Check) SetPosition(&other.GetTransform());
}

void ThingSetter::SetPosition(engine::Transform* t) {
    if (!t) return;
    if (auto* r = t->GetGameObject().GetComponent<engine::Rigidbody>()) {
        r->isKinematic = true;
        r->velocity = {0, 0, 0};
    }
    t->SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
    t->GetGameObject().SetLayer(IInteract::kDefaultLayer);
    // Taken before the event, since a listener may destroy the volume and Check is a member.
    engine::Ref<ThingSetter> self(this);
    OnDroppedEvent.Invoke();
    if (!self) return;
    Check = false;
    if (auto* pd = t->GetGameObject().GetComponent<Pickable_Data>(); pd && pd->hud) pd->hud->SetActive(false);
}

void ThingSetter::OnTriggerExit(engine::Collider& other) {
    engine::Ref<ThingSetter> self(this);
    engine::Ref<engine::Collider> leaving(other);
    TriggerEvent::OnTriggerExit(other);
    if (!self) return;
    if (leaving)
        if (auto* pe = other.GetComponent<OnPickEvent>()) pe->IsInTrigger = false;
    // The base raises Check on a matching exit too; left up, it would make the next entering
    // object snap whatever its tag.
    Check = false;
}
