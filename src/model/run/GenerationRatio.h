#pragma once

// The N(i)/N(i-1) estimate of a run: one plus the least-squares slope of the logarithm of the
// last five detector totals.

#include <array>
#include <optional>

namespace lattisim {

// Slots 1..21 are used; slot 0 stays unused so the indices read as the estimator counts them.
inline constexpr int DetectorHistoryLength = 21;

class GenerationRatioEstimator {
public:
    // Takes the detector total of one generation and returns the estimate; 1 until more than
    // five totals are known, 0 when the logarithms of the window sum to 0 or less. A negative
    // total counts as 0.
    double Next(double detectedTotal);
    // What Next would return for this total, leaving the estimator as it is; absent while the
    // estimate would still be the 1 of too few totals.
    std::optional<double> Peek(double detectedTotal) const;
    // Forgets every total: the start of a new run.
    void Clear();

    friend bool operator==(const GenerationRatioEstimator&,
                           const GenerationRatioEstimator&) = default;

    // Ring of the latest totals.
    std::array<double, DetectorHistoryLength + 1> DetectorHistory{};
    int DetectorWriteIndex = 0;
    int DetectorFillCount = 0;
};

} // namespace lattisim
