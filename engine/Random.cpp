#include "engine/Random.h"

namespace engine {

float Random::value() {
    // every 32-bit draw maps onto [0, 1] with both ends reachable
    return static_cast<float>(static_cast<double>(generator()()) / 4294967295.0);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(max) - 1);
    return static_cast<int>(d(generator()));
}

} // namespace engine
