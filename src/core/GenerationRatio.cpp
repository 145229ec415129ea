// The N(i)/N(i-1) estimate: one plus the least-squares slope of the logarithm of the last five
// detector totals.

#include "core/LatticeModel.h"

#include <cmath>

namespace lattisim {

double LatticeModel::GenerationRatio() {
    DetectedTotal = FastDetected + SlowDetected;
    const double total = DetectedTotal < 0 ? 0 : DetectedTotal;
    if (DetectorFillCount < DetectorHistoryLength)
        ++DetectorFillCount;
    DetectorWriteIndex = DetectorWriteIndex % DetectorHistoryLength + 1;
    DetectorHistory[DetectorWriteIndex] = total;

    if (DetectorFillCount <= 5)
        return 1.0;
    // v(-2) .. v(2), oldest first; the newest is at the write index.
    std::array<double, 5> logs{};
    int slot = DetectorWriteIndex;
    for (int i = 4; i >= 0; --i) {
        const double v = DetectorHistory[slot];
        logs[i] = v > 0 ? std::log(v) : 0;
        slot = slot == 1 ? DetectorHistoryLength : slot - 1;
    }
    double s0 = 0;
    double s1 = 0;
    for (int i = 0; i < 5; ++i) {
        s0 += logs[i];
        s1 += (i - 2) * logs[i];
    }
    return s0 > 0 ? 1.0 + s1 / 10.0 : 0.0;
}

void LatticeModel::ClearGenerationRatio() {
    OldSumAll = 0;
    DetectedTotal = 0;
    DetectorHistory.fill(0);
    DetectorFillCount = 0;
    DetectorWriteIndex = 0;
}

} // namespace lattisim
