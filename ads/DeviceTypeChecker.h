// Tells phones from tablets by the screen's aspect and diagonal; banner sizes and native ad
// positions depend on it.
#pragma once

class DeviceTypeChecker {
public:
    enum class ENUM_Device_Type : int { Tablet = 0, Phone = 1, other = 2 };
    static float DeviceDiagonalSizeInInches();
    // Phone when the long side is at least twice the short side (whole-number ratio above 1) or
    // the diagonal is at most 6.5 inches; otherwise Tablet. Never `other`.
    static ENUM_Device_Type GetDeviceType();
    static ENUM_Device_Type Classify(int width, int height, float dpi);
};
