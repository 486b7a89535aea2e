/*
 * Makes TweenAnimation known to the global component registry, tying its data members and its
 * Play, Restart and Kill operations to string names. It is one chained expression: Register opens
 * the entry and the Field and Operation calls add to it.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/TweenAnimation.h"

namespace engine {

void RegisterTweenTypes() {
    // The strings are separate from the C++ members they point at, so renaming a member here
    // leaves its registered name as it was.
    ComponentRegistry::Global()
        .Register<TweenAnimation>("TweenAnimation")
        .Field("animationType", &TweenAnimation::animationType)
        .Field("id", &TweenAnimation::id)
        .Field("endValueV3", &TweenAnimation::endValueV3)
        .Field("endValueFloat", &TweenAnimation::endValueFloat)
        .Field("endValueColor", &TweenAnimation::endValueColor)
        .Field("uniformScale", &TweenAnimation::uniformScale)
        .Field("duration", &TweenAnimation::duration)
        .Field("delay", &TweenAnimation::delay)
        .Field("easeType", &TweenAnimation::easeType)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("isRelative", &TweenAnimation::isRelative)
        .Field("isFrom", &TweenAnimation::isFrom)
        .Field("realTime", &TweenAnimation::realTime)
        .Field("autoPlay", &TweenAnimation::autoPlay)
        .Field("onComplete", &TweenAnimation::onComplete)
        .Operation("Play", &TweenAnimation::Play)
        .Operation("Restart", &TweenAnimation::Restart)
        .Operation("Kill", &TweenAnimation::Kill);
}

}  // namespace engine
