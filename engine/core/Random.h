#pragma once
// The one shared random generator. Our own generator and mappings, so that a seed gives the
// same run on every platform.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void seed(std::uint64_t seed);
    static float range(float minInclusive, float maxInclusive);
    // Upper end excluded; returns min when max <= min.
    static int range(int minInclusive, int maxExclusive);
    static float value();  // 0..1, both ends included
    static Vec3 onUnitSphere();
    static Vec3 insideUnitSphere();
    static std::uint32_t nextU32();
};

}  // namespace engine
