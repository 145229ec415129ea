#include "core/NeutronFate.h"

namespace lattisim {

namespace {
constexpr unsigned FissionIndex = static_cast<int>(NeutronFate::Fission) - 1;
constexpr int TallyBits = 8; // the width of one fate's counter in the packed tally
constexpr std::uint64_t TallyMask = 0xFF;
// One neutron of each fate, in the packed tally.
constexpr std::array<std::uint64_t, FateCount> TallyUnit = {
    1ull, 1ull << 8, 1ull << 16, 1ull << 24, 1ull << 32, 1ull << 40, 1ull << 48, 1ull << 56};
static_assert(MaxDrawnNeutrons <= TallyMask, "a fate's counter must hold every neutron");
static_assert(MaxDrawnNeutrons <= 64, "one bit per fission for the extra neutron");

template <typename Decider>
FateTally DrawWith(int count, const Decider& decider, double yieldFraction,
                   RandomGenerator& random) {
    // The loop stores nothing: the generator's state and the counts stay in registers.
    RandomGenerator generator = random;
    // One byte-wide counter per fate in a single word: counting is one addition that does not
    // wait for memory.
    std::uint64_t packed = 0;
    int fissions = 0;
    std::uint64_t extraNeutrons = 0;
    int extraNeutronCount = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned fate = decider.FateIndex(generator.NextState());
        packed += TallyUnit[fate];
        if (fate == FissionIndex) {
            if (yieldFraction > generator.NextReal()) {
                extraNeutrons |= std::uint64_t{1} << fissions;
                ++extraNeutronCount;
            }
            ++fissions;
        }
    }
    random = generator;
    FateTally tally;
    for (int f = 0; f < FateCount; ++f)
        tally.Counts[f] = static_cast<int>((packed >> (TallyBits * f)) & TallyMask);
    tally.Fissions = fissions;
    tally.ExtraNeutrons = extraNeutrons;
    tally.ExtraNeutronCount = extraNeutronCount;
    return tally;
}

} // namespace

FateTally DrawFates(int count, const FateBounds& bounds, double yieldFraction,
                    RandomGenerator& random) {
    return DrawWith(count, bounds, yieldFraction, random);
}

FateTally DrawFates(int count, const FateLookup& lookup, double yieldFraction,
                    RandomGenerator& random) {
    return DrawWith(count, lookup, yieldFraction, random);
}

} // namespace lattisim
