// On a screen that must show no banner: hides banners while it is on, and for 5 s keeps hiding the
// ones that finish loading late.
#pragma once

#include "engine/core/Behaviour.h"

class HideBanner : public engine::Behaviour {
public:
    engine::SequenceHandle m_Coroutine;
    void OnEnable() override;
    void OnDisable() override;
    void StopCoroutine();
};
