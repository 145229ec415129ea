// The rules of the neutron game that more than one part of the model uses: the generation
// step, its draws, and the critical-rod search's expected values. Each rule is written here once.

#pragma once

#include "lattice/LatticeModel.h"

#include <cmath>

namespace lattisim::rules {

constexpr int Opposite(int direction) {
    return direction ^ 1;
} // left-right, up-down

constexpr double MoveShare = 0.2; // the expected share of each choice, 1 / MoveChoices

// Below this, every whole number and every sum of two of them is held exactly.
constexpr double ExactWholeLimit = 4503599627370496.0; // 2^52

// How much less a hot moderator slows neutron down, per degree above the coolant; steam counts
// its whole temperature at half that rate.
constexpr double ModeratorFeedbackPerDegree = 0.01;
constexpr double SteamFeedbackPerDegree = 0.005;

// The slowing-down probability of a hot moderator cell, from the table's.
inline double HotModeratorSlowDown(double slowDown, double temperature) {
    return slowDown / (1 + ModeratorFeedbackPerDegree * (temperature - CoolantTemperature));
}
// The same for a cell holding steam, from its mixed probability.
inline double SteamSlowDown(double slowDown, double temperature) {
    return slowDown / (1 + SteamFeedbackPerDegree * temperature);
}

// What n neutron of one group come to by expected values, the fractional parts kept.
struct ExpectedFates {
    double Fissions;   // each makes the yield in fast neutron, and the fission heat
    double SlowedDown; // stay in the cell as slow neutron
    double Moving;     // the survivors that move on: a fifth to each neighbour, a fifth stays
};
// Slow neutron do not slow down further: that share moves on with the rest.
template <bool Fast>
inline ExpectedFates ExpectedOf(double n, double fission, double absorb, double slowDown) {
    const double fissions = fission * n;
    if constexpr (Fast)
        return {fissions, slowDown * n, n - fissions - absorb * n - slowDown * n};
    else
        return {fissions, 0, n - fissions - absorb * n};
}

// At an even gradient a lattice edge lets through what this many neutron would leak.
constexpr double EvenGradientLeakCount = 50;

// A population that neither moves by expected values nor holds a whole neutron to draw: at most
// 50 and rounding to 0 or less, which (rounding half to even) is being at most one half.
inline bool Vanishes(double n) {
    return !(n > 0.5); // NaN too
}

// The leak through a lattice edge grows with the gradient towards the inside: 50 / R of the
// fifth (EvenGradientLeakCount / R) when the opposite neighbour holds as many as this cell, the
// whole fifth when it holds twice as many or more, and nothing when it holds fewer.
inline double EdgeLeakShare(double start, double opposite, double moving) {
    const double rounded = std::nearbyint(start);
    const double gradient = std::nearbyint(opposite - rounded);
    if (gradient < 0)
        return 0;
    if (gradient < rounded)
        return MoveShare * moving *
               (gradient / rounded * (1 - EvenGradientLeakCount / rounded) +
                EvenGradientLeakCount / rounded);
    return MoveShare * moving;
}

} // namespace lattisim::rules
