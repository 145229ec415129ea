#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lattisim {

class LatticeModel;
struct RunState;

// One generation as the history file and the time-function plots hold it: eleven doubles.
struct HistoryRecord {
    double Time = 0;         // simulated time when the record was built
    double FastTotal = 0;    // fast neutron in the lattice
    double SlowTotal = 0;    // slow neutron in the lattice
    double HeatProduced = 0; // fission heat of the last generation
    double HeatRemoved = 0;  // heat taken out by cooling
    double MaxUraniumTemp = 0;
    double MinUraniumTemp = 0;
    double MaxModeratorTemp = 0;
    double MaxSteamPercent = 0;
    double FastDetected = 0; // counted by the detectors, rounded
    double SlowDetected = 0;

    static constexpr std::size_t FieldCount = 11;
    static constexpr std::size_t Size = FieldCount * 8;
    static_assert(Size == 88);

    // The fields in file order; value i lies at byte 8 * i.
    std::array<double, FieldCount> Values() const;
    static HistoryRecord FromValues(const std::array<double, FieldCount>& values);

    void Encode(std::uint8_t* out) const;
    static HistoryRecord Decode(const std::uint8_t* in);

    friend bool operator==(const HistoryRecord&, const HistoryRecord&) = default;
};

// The record of the lattice as it stands now.
HistoryRecord BuildHistoryRecord(const LatticeModel& model, const RunState& run);

// The CSV header of a history export.
extern const char* const HistoryCsvHeader;
// One record as a CSV line with its newline, every number with 17 significant digits.
std::string HistoryCsvLine(const HistoryRecord& record);
// Header line and one line per record.
std::string HistoryCsv(const std::vector<HistoryRecord>& records);

} // namespace lattisim
