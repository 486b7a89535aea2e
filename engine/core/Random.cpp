/*
 * Draws from the current runtime's generator, so a call with no runtime throws unless the range is
 * empty.
 */
#include "engine/core/Random.h"

#include <random>
#include <utility>

#include "engine/core/Runtime.h"

namespace engine {

float Random::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    if (min == max) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(Runtime::Current().Rng());
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Runtime::Current().Rng());
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
