#pragma once

#include <cstdint>

namespace lattisim {

// The 32-bit linear congruential generator that draws every random number of a run.
// Its whole state is the seed, so a run is repeated exactly by seeding it again.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0) : Seed(seed) {}

    std::uint32_t Seed;

    // A uniform integer in [0, n): the high 32 bits of seed * n.
    std::uint32_t NextInt(std::uint32_t n) {
        Advance();
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Seed) * n) >> 32);
    }

    // The state after one step: NextReal() is this divided by 2^32.
    std::uint32_t NextState() {
        Advance();
        return Seed;
    }

    // A uniform real in [0, 1).
    double NextReal() {
        Advance();
        return Seed / TwoToThe32;
    }

private:
    static constexpr std::uint32_t Multiplier = 134775813u;
    static constexpr std::uint32_t Increment = 1u;
    static constexpr double TwoToThe32 = 4294967296.0;

    void Advance() { Seed = Seed * Multiplier + Increment; }
};

// Milliseconds since midnight, UTC: the seed of a run that names none.
std::uint32_t TimeOfDaySeed();

} // namespace lattisim
