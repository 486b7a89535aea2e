// On a screen with room for a native ad: allows the native ad while the screen is on, and on
// closing hides it and has the native-ads manager sweep late ones for 5 s.
#pragma once

#include "engine/core/Behaviour.h"

class NativeAdsController : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};
