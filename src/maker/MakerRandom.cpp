#include "maker/MakerRandom.h"

#include <chrono>
#include <random>

namespace soranowa {

namespace {

uint64_t splitMix(uint64_t &x)
{
    x += 0x9E3779B97F4A7C15ull;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

uint64_t freshEntropy()
{
    static std::random_device device;
    const auto ticks =
        static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return ticks ^ (static_cast<uint64_t>(device()) << 32) ^ device();
}

} // namespace

MakerRandom::MakerRandom()
{
    seedState(freshEntropy());
}

MakerRandom::MakerRandom(uint64_t seed) : m_seed(seed)
{
    seedState(seed);
}

void MakerRandom::seedState(uint64_t seed)
{
    for (uint64_t &word : m_state)
        word = splitMix(seed);
}

uint64_t MakerRandom::next()
{
    // xoshiro256**
    const uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    const uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

double MakerRandom::rnd()
{
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

void MakerRandom::reseed()
{
    if (m_seed)
        return;
    uint64_t mix = freshEntropy();
    for (uint64_t &word : m_state)
        word ^= splitMix(mix);
    // An all-zero state would stick at zero.
    if ((m_state[0] | m_state[1] | m_state[2] | m_state[3]) == 0)
        seedState(mix);
}

} // namespace soranowa
