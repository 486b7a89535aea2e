/*
 * Works out the screen diagonal in inches from pixels and dpi, and sorts devices into phones and
 * tablets by it and the aspect ratio.
 */
#include "ads/DeviceTypeChecker.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Application.h"

namespace {
float Diagonal(int width, int height, float dpi) {
    // The negated test also rejects a NaN dpi; the zero diagonal then makes Classify answer Phone.
    if (!(dpi > 0)) return 0;
    const float w = static_cast<float>(width) / dpi;
    const float h = static_cast<float>(height) / dpi;
    return std::sqrt(w * w + h * h);
}
}  // namespace

float DeviceTypeChecker::DeviceDiagonalSizeInInches() {
    return Diagonal(engine::Screen::width(), engine::Screen::height(), engine::Screen::dpi());
}

DeviceTypeChecker::ENUM_Device_Type DeviceTypeChecker::Classify(int width, int height, float dpi) {
    const int longSide = std::max(width, height);
    const int shortSide = std::min(width, height);
    // Integer division drops the fraction: 1920x1080 gives 1, so the diagonal decides, while
    // 2400x1080 gives 2 and is a Phone at any size.
    const int ratio = shortSide > 0 ? longSide / shortSide : 0;
    if (ratio > 1 || Diagonal(width, height, dpi) <= 6.5f) return ENUM_Device_Type::Phone;
    return ENUM_Device_Type::Tablet;
}

DeviceTypeChecker::ENUM_Device_Type DeviceTypeChecker::GetDeviceType() {
    return Classify(engine::Screen::width(), engine::Screen::height(), engine::Screen::dpi());
}
