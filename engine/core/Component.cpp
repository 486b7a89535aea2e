/*
 * Passes name, tag and transform queries on to the owning game object and destroys a component
 * either through the runtime's queue or at once. Both ways refuse the object's transform, and both
 * mark the component dead before stopping its sequences and taking it out of the frame loop. The
 * owner pointer is set when the component is attached, so these calls need an attached component.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/io/QuoteInput.h"

namespace engine {

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

std::string Component::TypeName() const {
    if (auto* t = ComponentRegistry::Global().TypeOf(*this)) return t->name;
    return typeid(*this).name();
}

const std::string& Component::Name() const { return gameObject_->Name(); }
void Component::SetName(std::string name) { gameObject_->SetName(std::move(name)); }
const std::string& Component::Tag() const { return gameObject_->Tag(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

void Component::DestroyDeferred() {
    if (this == &gameObject_->GetTransform()) {
        Debug::LogError("Can't destroy Transform component of " + QuoteInput(gameObject_->Name()));
        return;
    }
    // A repeated request ends here, so the component is queued only once.
    if (!IsAlive()) return;
    MarkDead();
    if (auto* b = dynamic_cast<Behaviour*>(this)) {
        b->StopAllSequences();
        Runtime::Current().OnBehaviourDisabled(*b);
    }
    Runtime::Current().QueueDestroy(*this, 0);
}

void Component::DestroyNow() {
    // Its whole object is going: it is freed with it.
    if (gameObject_->BeingDestroyed()) return;
    if (this == &gameObject_->GetTransform()) {
        Debug::LogError("Can't destroy Transform component of " + QuoteInput(gameObject_->Name()));
        return;
    }
    MarkDead();
    if (auto* b = dynamic_cast<Behaviour*>(this)) {
        b->StopAllSequences();
        Runtime::Current().OnBehaviourDisabled(*b);
        // Its callbacks may free it (destroying its object at once): stop when they did.
        auto self = Control();
        if (!b->DeliverEndCallbacks(*self)) return;
    }
    auto& list = gameObject_->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            // Ownership moves to a local before the erase, so the destructor runs when the list is
            // whole again. Nothing may use this object after that, hence the immediate return.
            auto owned = std::move(*it);
            list.erase(it);
            return;  // `owned` frees this component here
        }
    }
}

}  // namespace engine
