// Random numbers from the current runtime's seeded generator, so a run repeats for a given seed.
#pragma once

namespace engine {

class Random {
public:
    // Uniform in [min, max] (the bounds swapped when given the wrong way round).
    static float Range(float min, float max);
    // Uniform integer in [min, max) ; min when the range is empty.
    static int Range(int min, int max);
    static float value();
};

}  // namespace engine
