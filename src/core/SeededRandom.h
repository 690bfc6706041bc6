#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace soranowa {

// A small seeded generator (xoshiro256**, seeded through splitmix64) with its own bounded
// draws, so that a seed gives the same numbers on every platform and standard library.
class SeededRandom
{
public:
    explicit SeededRandom(uint64_t seed)
    {
        for (uint64_t &word : m_state)
            word = splitMix(seed);
    }

    uint64_t next()
    {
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

    // Uniform in 0..n-1 (n > 0), without modulo bias.
    int below(int n)
    {
        const uint64_t range = static_cast<uint64_t>(n);
        const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
        uint64_t x = next();
        while (x >= limit)
            x = next();
        return static_cast<int>(x % range);
    }

    // Uniform in lo..hi.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    bool chance(double p) { return unit() < p; }

    template <typename T> void shuffle(std::vector<T> &items)
    {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i)
            std::swap(items[i], items[below(i + 1)]);
    }

    template <typename List> const auto &pick(const List &items)
    {
        return items[below(static_cast<int>(items.size()))];
    }

    // Mixes fresh entropy into the state instead of replacing it, so that two mixes from a
    // coarse clock never repeat a sequence.
    void mix(uint64_t entropy)
    {
        const uint64_t start = entropy;
        for (uint64_t &word : m_state)
            word ^= splitMix(entropy);
        // An all-zero state would stick at zero.
        if ((m_state[0] | m_state[1] | m_state[2] | m_state[3]) == 0)
            *this = SeededRandom(start);
    }

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    static uint64_t splitMix(uint64_t &x)
    {
        x += 0x9E3779B97F4A7C15ull;
        uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    uint64_t m_state[4]{};
};

} // namespace soranowa
