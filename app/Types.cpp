#include "app/Types.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    engine::RegisterInputTypes();
    engine::RegisterAnimTypes();
    engine::RegisterAudioTypes();
}
