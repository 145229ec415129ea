// The fate of a neutron drawn on its own. A draw is a uniform real r: 0 means staying,
// otherwise the fate is the first whose running sum of weights reaches r. Populations of up to
// MovingThreshold neutron are drawn this way, one neutron after the other.

#pragma once

#include "lattice/Random.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

namespace lattisim {

// The first seven are drawn by their weights, in this order; staying takes whatever the
// weights leave over.
enum class NeutronFate {
    Fission = 1,
    Absorption = 2,
    SlowingDown = 3,
    MoveLeft = 4, // the four moves in the order of Neighbours
    MoveRight = 5,
    MoveUp = 6,
    MoveDown = 7,
    Stay = 8,
};
inline constexpr int WeightedFateCount = 7;
inline constexpr int FateCount = 8;
using FateWeights = std::array<double, WeightedFateCount>;

// A moving neutron goes left, right, up or down, or stays: five choices of equal chance.
inline constexpr int MoveChoices = 5;

// The weights of the fates: the four moves share the probability of passing on.
inline FateWeights WeightsOfFates(double fission, double absorb, double slowDown, double pass) {
    const double move = pass / MoveChoices;
    return {fission, absorb, slowDown, move, move, move, move};
}

// The direction of a move, as an index into Neighbours, and the move in a direction.
inline int MoveDirection(NeutronFate fate) {
    return static_cast<int>(fate) - static_cast<int>(NeutronFate::MoveLeft);
}
inline NeutronFate MoveFate(int direction) {
    return static_cast<NeutronFate>(static_cast<int>(NeutronFate::MoveLeft) + direction);
}

inline bool IsMove(NeutronFate fate) {
    return fate >= NeutronFate::MoveLeft && fate <= NeutronFate::MoveDown;
}

// The draw as it is defined, one weight after the other.
inline NeutronFate DrawFate(const FateWeights& weights, RandomGenerator& random) {
    const double r = random.NextReal();
    if (r == 0)
        return NeutronFate::Stay;
    double sum = 0;
    for (int k = 0; k < WeightedFateCount; ++k) {
        sum += weights[k];
        if (sum >= r)
            return static_cast<NeutronFate>(k + 1);
    }
    return NeutronFate::Stay;
}

// The same decision taken on the generator's 32-bit state, without a branch that depends on
// the draw. The real r is the state divided by 2^32, so "sum >= r" holds exactly when the
// state is at most floor(sum * 2^32) (both sides scaled by a power of two, nothing rounded).
// The running sums are formed once, in the order DrawFate forms them. When they never
// decrease, the fate is one more than the count of bounds the state lies above; a sum that
// decreases (a weight below zero) or is NaN leaves the bounds unusable, and DrawFate decides.
class FateBounds {
public:
    FateBounds() = default;
    explicit FateBounds(const FateWeights& weights) {
        // Built for every population of a cell whose probabilities are its own: no branch.
        double sum = 0;
        double previous = -std::numeric_limits<double>::infinity();
        bool usable = true;
#pragma GCC unroll 7
        for (int k = 0; k < WeightedFateCount; ++k) {
            sum += weights[k];
            usable &= sum >= previous; // false for NaN too
            previous = sum;
            Bounds_[k] = StateBound(sum);
        }
        Usable_ = usable;
    }

    bool Usable() const {
        return Usable_;
    }
    // Whether any state gives a fission: the first bound lies above 0.
    bool MayFission() const {
        return Bounds_[0] != 0;
    }
    // The largest state each running sum reaches, in the order of the fates.
    const std::array<std::uint32_t, WeightedFateCount>& Bounds() const {
        return Bounds_;
    }

    // The fate of the draw that left the generator in this state, counted from 0 (Fission)
    // to 7 (Stay). Compares the state less one: a state of 0 (r == 0, staying) wraps round to
    // the largest value and lies at or above every bound. The bounds are in order, so three
    // halvings find the count.
    unsigned FateIndex(std::uint32_t state) const {
        const std::uint32_t below = state - 1;
        unsigned index = AtOrAbove(below, Bounds_[3]) * 4;
        index += AtOrAbove(below, Bounds_[index + 1]) * 2;
        index += AtOrAbove(below, Bounds_[index]);
        return index;
    }

private:
    static constexpr double TwoToThe32 = 4294967296.0;
    static constexpr std::uint32_t LargestState = 0xFFFFFFFFu;

    // 1 when value >= bound, else 0: a comparison used as a number, which the compiler takes
    // from the flags (a set or a subtract with borrow) rather than branching on the draw.
    static unsigned AtOrAbove(std::uint32_t value, std::uint32_t bound) {
        return static_cast<unsigned>(value >= bound);
    }

    // The largest state whose real the sum reaches (0 when none from 1 up does).
    static std::uint32_t StateBound(double sum) {
        const double scaled = sum * TwoToThe32;
        // Each a selection the compiler makes without a branch: 0 below 1 (and for NaN), then
        // the smaller of the two, which is scaled itself when they are equal.
        const double atLeastOne = scaled >= 1 ? scaled : 0;
        const double limited = LargestState < atLeastOne ? LargestState : atLeastOne;
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(limited));
    }

    std::array<std::uint32_t, WeightedFateCount> Bounds_{};
    bool Usable_ = true;
};

// One neutron of each fate in a packed tally: a byte-wide counter per fate in a single word, the
// fission's lowest. Counting is one addition that does not wait for memory.
inline constexpr int TallyBits = 8;
inline constexpr std::array<std::uint64_t, FateCount> TallyUnit = {
    1ull, 1ull << 8, 1ull << 16, 1ull << 24, 1ull << 32, 1ull << 40, 1ull << 48, 1ull << 56};
inline constexpr std::uint64_t FissionUnit = TallyUnit[0];

// The same decision looked up by the top byte of the state, for bounds that serve many
// populations. Most of the 256 slices of the states lie between two bounds and give the fate at
// once; a slice that a bound cuts, and the first (which holds the state 0), leave it to the
// bounds. A slice holds its fate as the tally unit, which the draw adds as it stands.
class FateLookup {
public:
    FateLookup() = default;
    explicit FateLookup(const FateBounds& bounds) : Bounds_(bounds) {
        // Unusable bounds are never looked up (their neutron are drawn one by one).
        if (!bounds.Usable())
            return;
        // Past the state 0 the fate of a state is the count of bounds below it, and the bounds
        // are in order: walking the slices upwards, a slice has one fate throughout unless the
        // next bound lies inside it.
        const auto& sorted = bounds.Bounds();
        unsigned below = 0; // bounds below the first state of the slice
        for (std::uint32_t slice = 1; slice < SliceCount; ++slice) {
            const std::uint32_t first = slice << SliceShift;
            const std::uint32_t last = first + ((1u << SliceShift) - 1);
            while (below < sorted.size() && sorted[below] < first)
                ++below;
            const bool cut = below < sorted.size() && sorted[below] < last;
            Units_[slice] = cut ? Undecided : TallyUnit[below];
        }
    }

    bool MayFission() const { return Bounds_.MayFission(); }

    // The tally unit of the fate of the draw that left the generator in this state.
    std::uint64_t Unit(std::uint32_t state) const {
        const std::uint64_t unit = Units_[state >> SliceShift];
        return unit != Undecided ? unit : TallyUnit[Bounds_.FateIndex(state)];
    }
    unsigned FateIndex(std::uint32_t state) const {
        return static_cast<unsigned>(std::countr_zero(Unit(state))) / TallyBits;
    }

private:
    static constexpr int SliceShift = 24;
    static constexpr std::uint32_t SliceCount = 256;
    static constexpr std::uint64_t Undecided = 0;

    FateBounds Bounds_;
    std::array<std::uint64_t, SliceCount> Units_{}; // all undecided
};

// Populations drawn neutron by neutron hold at most this many.
inline constexpr int MaxDrawnNeutrons = 50;
static_assert(MaxDrawnNeutrons < (1 << TallyBits), "a fate's counter must hold every neutron");
static_assert(MaxDrawnNeutrons <= 64, "one bit per fission for the extra neutron");

// What the draws of one population came to, fate by fate. A fission draws a second number for
// the fractional part of the yield; ExtraNeutrons holds its outcome for each fission in turn
// (bit i for the i-th fission).
struct FateTally {
    std::uint64_t Packed = 0; // the counts of the fates, TallyBits each, Fission lowest
    int Fissions = 0;
    std::uint64_t ExtraNeutrons = 0;
    int ExtraNeutronCount = 0;

    int Count(NeutronFate fate) const {
        return static_cast<int>(Packed >> (TallyBits * (static_cast<int>(fate) - 1)) & 0xFF);
    }
};

// The tally unit of the fate of a draw, by the bounds or by the lookup.
inline std::uint64_t UnitOfDraw(const FateBounds& bounds, std::uint32_t state) {
    return TallyUnit[bounds.FateIndex(state)];
}
inline std::uint64_t UnitOfDraw(const FateLookup& lookup, std::uint32_t state) {
    return lookup.Unit(state);
}

// The draws of DrawFates, with the test for a fission left out where none can happen.
template <bool MayFission, typename Decider>
[[gnu::always_inline]] inline FateTally DrawFatesOf(int count, const Decider& decider,
                                                    double yieldFraction, RandomGenerator& random) {
    RandomGenerator generator = random;
    FateTally tally;
    for (int left = count; left > 0; --left) {
        const std::uint64_t unit = UnitOfDraw(decider, generator.NextState());
        tally.Packed += unit;
        if (MayFission && unit == FissionUnit) {
            if (yieldFraction > generator.NextReal()) {
                tally.ExtraNeutrons |= std::uint64_t{1} << tally.Fissions;
                ++tally.ExtraNeutronCount;
            }
            ++tally.Fissions;
        }
    }
    random = generator;
    return tally;
}

// Draws the fates of count neutron with usable bounds, in the order and with the numbers the
// draw one by one would take. count is at most MaxDrawnNeutrons. Inlined where it is used: the
// generator's state and the tally stay in registers.
template <typename Decider>
[[gnu::always_inline]] inline FateTally DrawFates(int count, const Decider& decider,
                                                  double yieldFraction, RandomGenerator& random) {
    return decider.MayFission() ? DrawFatesOf<true>(count, decider, yieldFraction, random)
                                : DrawFatesOf<false>(count, decider, yieldFraction, random);
}

} // namespace lattisim
