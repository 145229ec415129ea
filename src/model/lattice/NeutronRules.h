// The rules of the neutron game that more than one part of a generation uses.

#pragma once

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
