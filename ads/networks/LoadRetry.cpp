/*
 * Turns the run of failures into a due time; the exponent is capped at 6, giving 64 seconds.
 */
#include "ads/networks/LoadRetry.h"

#include <algorithm>
#include <cmath>

namespace VexAds {

double LoadRetry::Failed(double now) {
    ++failures_;
    const double wait = std::min(kLastSeconds, std::ldexp(1.0, std::min(failures_, 6)));
    due_ = now + wait;
    return wait;
}

void LoadRetry::Succeeded() {
    failures_ = 0;
    due_ = -1;
}

}  // namespace VexAds
