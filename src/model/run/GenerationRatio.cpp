#include "run/GenerationRatio.h"

#include <cmath>

namespace lattisim {

namespace {
// The slope is fitted through the last RatioWindow totals placed at x = -2 .. 2, oldest first.
constexpr int RatioWindow = 5;
constexpr int RatioWindowCentre = 2;       // the total at index i of the window sits at i - 2
constexpr double RatioSlopeDivisor = 10.0; // the sum of x * x over -2 .. 2
// Until the ring holds more than this many totals the estimate is 1.
constexpr int RatioWarmUpCount = 5;
} // namespace

double GenerationRatioEstimator::Next(double detectedTotal) {
    const double total = detectedTotal < 0 ? 0 : detectedTotal;
    if (DetectorFillCount < DetectorHistoryLength)
        ++DetectorFillCount;
    DetectorWriteIndex = DetectorWriteIndex % DetectorHistoryLength + 1;
    DetectorHistory[DetectorWriteIndex] = total;

    if (DetectorFillCount <= RatioWarmUpCount)
        return 1.0;
    // v(-2) .. v(2), oldest first; the newest is at the write index.
    std::array<double, RatioWindow> logs{};
    int slot = DetectorWriteIndex;
    for (int i = RatioWindow - 1; i >= 0; --i) {
        const double v = DetectorHistory[slot];
        logs[i] = v > 0 ? std::log(v) : 0;
        slot = slot == 1 ? DetectorHistoryLength : slot - 1;
    }
    double s0 = 0;
    double s1 = 0;
    for (int i = 0; i < RatioWindow; ++i) {
        s0 += logs[i];
        s1 += (i - RatioWindowCentre) * logs[i];
    }
    return s0 > 0 ? 1.0 + s1 / RatioSlopeDivisor : 0.0;
}

std::optional<double> GenerationRatioEstimator::Peek(double detectedTotal) const {
    GenerationRatioEstimator copy = *this;
    const double ratio = copy.Next(detectedTotal);
    if (copy.DetectorFillCount <= RatioWarmUpCount)
        return std::nullopt;
    return ratio;
}

void GenerationRatioEstimator::Clear() {
    DetectorHistory.fill(0);
    DetectorFillCount = 0;
    DetectorWriteIndex = 0;
}

} // namespace lattisim
