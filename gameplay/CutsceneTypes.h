// Registers the tutorial, cutscene and animation-callback components and the cutscene ad break.
#pragma once

void RegisterCutsceneTypes();
