#pragma once

#include "core/SeededRandom.h"

#include <cstdint>
#include <optional>

namespace soranowa {

// The maker's source of chance: uniform numbers in [0, 1). Seeded from the clock and the
// system's entropy unless a seed is given; with a seed a run can be repeated exactly.
//
// The steps "re-seed from the clock" before many draws. A coarse clock would hand the same
// seed to consecutive draws and repeat them, so a clock-seeded generator mixes fresh
// entropy into its state instead of replacing it, and a seeded one keeps its sequence.
class MakerRandom
{
public:
    MakerRandom();
    explicit MakerRandom(uint64_t seed);

    // Uniform in [0, 1): the "rnd" of the steps.
    double rnd() { return m_generator.unit(); }
    // Re-seeding from the clock (see above).
    void reseed();

    std::optional<uint64_t> seed() const { return m_seed; }

private:
    SeededRandom m_generator;
    std::optional<uint64_t> m_seed;
};

} // namespace soranowa
