// Registers the settings, audio, video-tutorial, shop and hand-selection components.
#pragma once

void RegisterProgressTypes();
