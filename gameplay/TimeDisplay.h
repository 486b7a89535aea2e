// The running time of a cutscene as the overlays show it: "mm:ss / mm:ss".
#pragma once

#include <string>

class TimeDisplay {
public:
    // Minutes and seconds, each at least two digits ("{0:00}:{1:00}"); negative or non-finite
    // times read 00:00.
    static std::string Render(double seconds);
    // Elapsed and total joined by " / ".
    static std::string Of(double elapsed, double total);
};
