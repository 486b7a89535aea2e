// Registers the level-start and scene-singleton types with their fields and bindable operations.
#pragma once

void RegisterGameplayTypes();
