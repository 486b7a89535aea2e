// Places an in-house app-open or native layout for the current orientation and device type, and
// follows a rotation that settles in the first 2 s after the screen opened.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

class ScreenOrientation_Handler : public engine::Behaviour {
public:
    enum class InHouseType : int { AppOpen = 0, Native = 1 };
    InHouseType m_Inhouse = InHouseType::AppOpen;
    engine::Ref<engine::GameObject> Landscape_Container;
    engine::Ref<engine::GameObject> Potrait_Container;
    engine::SequenceHandle m_Coroutine;

    void OnEnable() override;
    void OnDisable() override;
    void SetOrientation();
    static void SetImageTransform(engine::RectTransform& uiElement, engine::Vector2 pos, engine::Vector2 size);
};
