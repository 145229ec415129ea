#include "run/RunSummary.h"

#include "lattice/LatticeModel.h"
#include "run/SimulationDriver.h"
#include "text/NumberText.h"

#include <cmath>
#include <cstdio>

namespace lattisim {

namespace {

// Below this magnitude a number is written in the summary's usual form; every whole number
// there is exact in a double, so totals are written whole and exact.
constexpr double UsualFormLimit = 1e15;

// The value in the summary's usual form (format), or, from 1e15 on, in the fewest digits that
// read back as the same double: a huge total is written in full, not cut short.
std::string Format(const char* format, double value) {
    if (!(std::fabs(value) >= UsualFormLimit)) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }
    return RoundTripText(value);
}

const char* FailureText(int code) {
    switch (code) {
    case FailureMelting:
        return "a uranium cell melted";
    case FailureBoiledThrough:
        return "a moderator cell boiled through";
    case FailureOutOfRange:
        return "neutron numbers out of range";
    default:
        return "unknown failure";
    }
}

} // namespace

std::string RunSummary(long long generations, const LatticeModel& model,
                       const SimulationDriver& driver) {
    const RunState& state = driver.Run;
    std::string text =
        "generations " + std::to_string(generations) + " time " + Format("%.1f", state.SimTime) +
        " fast " + Format("%.0f", std::nearbyint(model.NeutronTotal(true))) + " slow " +
        Format("%.0f", std::nearbyint(model.NeutronTotal(false))) + " ratio " +
        Format("%.7f", driver.LastRatio) + " failure " + std::to_string(state.FailureCode) + "\n";
    if (state.FailureCode != 0)
        text += "failure code " + std::to_string(state.FailureCode) + " (" +
                FailureText(state.FailureCode) + ") at row " + std::to_string(state.FailureRow) +
                " column " + std::to_string(state.FailureCol) + " time " +
                Format("%.1f", state.FailureTime) + "\n";
    return text;
}

} // namespace lattisim
