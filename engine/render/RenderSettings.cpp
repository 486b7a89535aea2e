/*
 * Picks the first enabled settings in search order; callers must handle a null.
 */
#include "engine/render/RenderSettings.h"

#include "engine/scene/Find.h"

namespace engine {

const RenderSettings* RenderSettings::Current() {
    for (RenderSettings* s : FindObjectsOfType<RenderSettings>())
        if (s->Enabled()) return s;
    return nullptr;
}

}  // namespace engine
