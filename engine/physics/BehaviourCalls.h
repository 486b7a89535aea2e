// Engine-internal helper: delivers a physics callback to the live, enabled behaviours of one object
// (a snapshot, so what a callback adds or removes takes effect next time), logging what they throw.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Ref.h"

namespace engine::detail {

template <class F>
void CallBehaviours(GameObject& obj, const char* what, F&& call) {
    std::vector<Ref<Behaviour>> targets;
    for (Behaviour* b : obj.GetComponents<Behaviour>()) targets.emplace_back(b);
    for (auto& ref : targets) {
        Behaviour* b = ref.Get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        Guarded(*b, what, [&] { call(*b); });
    }
}

}  // namespace engine::detail
