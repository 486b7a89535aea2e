/*
 * Start turns every entry that has a clip into a clip callback carrying the entry's index, and
 * MyFunction uses that index to find the event to invoke.
 */
#include "gameplay/AnimationEvents.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

void AnimationEvents::Start() {
    Anim = engine::Ref<engine::Animator>(GetGameObject().GetComponent<engine::Animator>());
    receiver_ = GetGameObject().GetInstanceID();
    for (std::size_t i = 0; i < animationData.size(); ++i) {
        const AnimationData& d = animationData[i];
        // Pushed before the clip check so that the codes line up with animationData: if entry 1
        // has no clip, the hash of entry 2 still sits at index 2.
        AnimationHashCodes.push_back(engine::Animator::StringToHash(d.ClipName));
        if (!d.animation) continue;
        d.animation->AddEventOnce({d.CallTime, "MyFunction", static_cast<int>(i), receiver_});
    }
}

void AnimationEvents::OnDestroy() {
    for (const AnimationData& d : animationData)
        if (d.animation) d.animation->RemoveEventsFor(receiver_);
}

void AnimationEvents::MyFunction(int index) {
    engine::Debug::Log("AnimationEventCalled");
    engine::Debug::Log(std::to_string(index));
    // The index was fixed in Start, so one that lies beyond a list shortened since then is
    // ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= animationData.size()) return;
    animationData[static_cast<std::size_t>(index)].AnimationEvent.Invoke();
}
