#include "app/Types.h"

#include "engine/input/InputTypes.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    engine::RegisterInputTypes();
}
