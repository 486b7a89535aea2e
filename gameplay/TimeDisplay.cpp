/*
 * Formats cutscene times by flooring to whole seconds, so 125.9 reads 02:05.
 */
#include "gameplay/TimeDisplay.h"

#include <cmath>
#include <cstdio>

std::string TimeDisplay::Render(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // Minutes don't roll over into hours: 3725 seconds read 62:05.
    const double minutes = std::floor(seconds / 60.0);
    const double rest = std::floor(std::fmod(seconds, 60.0));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02.0f:%02.0f", minutes, rest);
    return buf;
}

std::string TimeDisplay::Of(double elapsed, double total) { return Render(elapsed) + " / " + Render(total); }
