/*
 * Makes the animator usable from scene data by putting its fields and trigger operations in the
 * global component registry, and teaches Resources to load clips and controllers by file suffix.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"

namespace engine {

void RegisterAnimTypes() {
    ComponentRegistry::Global()
        .Register<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Operation("Rebind", &Animator::Rebind)
        .Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger);
    Resources::RegisterLoader<AnimationClip>(
        {".anim.json"}, [](const std::filesystem::path& file) { return AnimationClip::LoadFromFile(file); });
    // A controller's clips are looked up by name through Resources, so loading a controller also
    // loads the clips it asks for.
    Resources::RegisterLoader<AnimatorController>({".controller.json"}, [](const std::filesystem::path& file) {
        return AnimatorController::LoadFromFile(
            file, [](const std::string& clip) { return Resources::Load<AnimationClip>(clip); });
    });
}

}  // namespace engine
