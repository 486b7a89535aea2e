// Registers the video player component for scene data.
#pragma once

namespace engine {
void RegisterVideoTypes();
}
