// Opens the ads test panel: at start when the settings ask for it ("inHouse": {"diagnostics":
// true}), or by a hidden gesture — five taps within 3 s in the top-left corner of the screen.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class AdsTestOpener : public engine::Behaviour {
public:
    static constexpr int kTaps = 5;
    static constexpr double kWithinSeconds = 3;
    // Share of the screen's width and height that counts as the corner.
    static constexpr float kCorner = 0.12f;

    engine::Ref<engine::GameObject> Panel;

    void Start() override;
    void Update() override;
    // One tap at a screen position (pixels, origin bottom-left as the pointer reports it).
    void Tap(float x, float y);
    void Toggle();

private:
    std::vector<double> taps_;
};
