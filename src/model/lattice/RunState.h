#pragma once

#include <cstdint>

namespace lattisim {

// The values of a run that the generation step and the driver share.
struct RunState {
    double SimTime = 0;     // simulated time; grows by the step length per generation
    double RemovedHeat = 0; // heat taken out by cooling in the last generation
    // 0 none, 1 uranium above the melting limit, 2 moderator boiled through, 3 a neutron
    // population or a heat content out of range. Stays set until the user acknowledges it;
    // every further step is refused meanwhile.
    std::int32_t FailureCode = 0;
    std::int32_t FailureRow = 0;
    std::int32_t FailureCol = 0;
    double FailureTime = 0;

    friend bool operator==(const RunState&, const RunState&) = default;
};

inline constexpr std::int32_t FailureMelting = 1;
inline constexpr std::int32_t FailureBoiledThrough = 2;
inline constexpr std::int32_t FailureOutOfRange = 3;

} // namespace lattisim
