/*
 * Builds the maker's random source from a given seed or from fresh entropy; only an unseeded
 * source takes more entropy later, so a seeded run repeats exactly.
 */
#include "maker/MakerRandom.h"

#include <chrono>
#include <random>

namespace soranowa {

namespace {

uint64_t freshEntropy()
{
    static std::random_device device;
    const auto ticks =
        static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return ticks ^ (static_cast<uint64_t>(device()) << 32) ^ device();
}

} // namespace

MakerRandom::MakerRandom() : m_generator(freshEntropy()) {}

MakerRandom::MakerRandom(uint64_t seed) : m_generator(seed), m_seed(seed) {}

void MakerRandom::reseed()
{
    // A seeded run keeps its sequence untouched.
    if (m_seed)
        return;
    m_generator.mix(freshEntropy());
}

} // namespace soranowa
