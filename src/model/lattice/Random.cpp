/*
 * Seeds a run from the wall clock: the milliseconds elapsed since the last midnight of the system
 * clock.
 */
#include "lattice/Random.h"

#include <chrono>

namespace lattisim {

std::uint32_t TimeOfDaySeed() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceMidnight = now - floor<days>(now);
    // Under 86,400,000 milliseconds in a day, so the cast to 32 bits loses nothing.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(sinceMidnight).count());
}

} // namespace lattisim
