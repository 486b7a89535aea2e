// The HUD references the crosshair detection works with.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

struct UIFPS {
    // The caption under the crosshair.
    engine::Ref<engine::Text> CrossTxt;
    engine::Ref<engine::Image> CrossHair;
    // The anchor in front of the camera that carried items are attached to.
    engine::Ref<engine::Transform> ItemHolder;
};
