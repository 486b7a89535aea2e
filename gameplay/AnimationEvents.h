// Calls designer-wired events at set times of animation clips: at its first frame it adds a
// callback per entry to the entry's clip, which the animator next to it fires as "MyFunction".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/Event.h"

namespace engine {
class AnimationClip;
class Animator;
}  // namespace engine

struct AnimationData {
    std::string ClipName;
    std::shared_ptr<engine::AnimationClip> animation;
    float CallTime = 0;
    engine::Event AnimationEvent;
};

class AnimationEvents : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> Anim;
    std::vector<AnimationData> animationData;
    std::vector<int> AnimationHashCodes;

    // Clips are shared by every animator playing them: each callback is added for this object
    // only, once, and taken off again when this component goes.
    void Start() override;
    void OnDestroy() override;
    void MyFunction(int index);

private:
    int receiver_ = 0;
};
