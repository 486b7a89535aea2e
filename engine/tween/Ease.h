// Easing curves: progress 0..1 in, eased progress out (0 at 0, 1 at 1; back, elastic and bounce
// curves overshoot in between).
#pragma once

#include <string>

namespace engine {

enum class Ease {
    Linear = 0,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// The curve a tween gets unless it is given one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);
// "OutBack" -> Ease::OutBack; false for an unknown name.
bool ParseEase(const std::string& name, Ease& out);
const char* EaseName(Ease ease);

}  // namespace engine
