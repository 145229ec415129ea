#pragma once

// The summary of a run that the headless runner prints (and the web page reproduces, so that
// the two can be compared byte for byte): one line of totals, and one more naming a failure.

#include <string>

namespace lattisim {

class LatticeModel;
class SimulationDriver;

std::string RunSummary(long long generations, const LatticeModel& model,
                       const SimulationDriver& driver);

} // namespace lattisim
