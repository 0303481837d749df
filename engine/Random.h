// The one shared, seedable random generator. Never make a fresh generator per draw.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed) { generator().seed(seed); }
    /// Uniform in [0, 1], both ends included.
    static float value();
    /// Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform integer in [min, max - 1]; min when max <= min.
    static int Range(int min, int max);
    static std::mt19937& generator() {
        static std::mt19937 g(12345u);
        return g;
    }
};

} // namespace engine
