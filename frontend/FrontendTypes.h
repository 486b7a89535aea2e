// Registers the scene-flow and menu types with their fields and bindable operations.
#pragma once

void RegisterFrontendTypes();
