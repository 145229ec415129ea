/*
 * Turns history records into the 88-byte file layout and back, builds a record from the lattice
 * and the run, and writes records as CSV. Values() sets the field order that Encode, the CSV line
 * and the header share, and FromValues reads it back, so a new field must go into each of them at
 * the same place.
 */
#include "run/HistoryRecord.h"

#include "lattice/LatticeModel.h"
#include "text/LittleEndian.h"

#include <cmath>
#include <cstdio>

namespace lattisim {

std::array<double, HistoryRecord::FieldCount> HistoryRecord::Values() const {
    return {Time,           FastTotal,      SlowTotal,        HeatProduced,    HeatRemoved,
            MaxUraniumTemp, MinUraniumTemp, MaxModeratorTemp, MaxSteamPercent, FastDetected,
            SlowDetected};
}

HistoryRecord HistoryRecord::FromValues(const std::array<double, FieldCount>& v) {
    // Positional initialisation, so the struct's fields must be declared in the order Values()
    // lists them.
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]};
}

void HistoryRecord::Encode(std::uint8_t* out) const {
    const auto values = Values();
    for (std::size_t i = 0; i < FieldCount; ++i)
        le::PutF64(out + 8 * i, values[i]);
}

// in must point at HistoryRecord::Size readable bytes.
HistoryRecord HistoryRecord::Decode(const std::uint8_t* in) {
    std::array<double, FieldCount> values{};
    for (std::size_t i = 0; i < FieldCount; ++i)
        values[i] = le::GetF64(in + 8 * i);
    return FromValues(values);
}

HistoryRecord BuildHistoryRecord(const LatticeModel& model, const RunState& run) {
    HistoryRecord record;
    record.Time = run.SimTime;
    record.FastTotal = model.NeutronTotal(true);
    record.SlowTotal = model.NeutronTotal(false);
    record.HeatProduced = model.FissionHeat;
    record.HeatRemoved = run.RemovedHeat;
    record.MaxUraniumTemp = model.MaxUraniumTemperature;
    record.MinUraniumTemp = model.MinUraniumTemperature;
    record.MaxModeratorTemp = model.MaxModeratorTemperature;
    // A fraction becomes a percentage: 0.25 is stored as 25.
    record.MaxSteamPercent = 100 * model.MaxSteamFraction;
    // nearbyint uses the current rounding mode, which by default rounds halves to even: 2.5
    // becomes 2.
    record.FastDetected = std::nearbyint(model.FastDetected);
    record.SlowDetected = std::nearbyint(model.SlowDetected);
    return record;
}

const char* const HistoryCsvHeader =
    "time,fast_total,slow_total,heat_produced,heat_removed,max_uranium_temp,min_uranium_temp,"
    "max_moderator_temp,max_steam_percent,fast_detected,slow_detected";

std::string HistoryCsvLine(const HistoryRecord& record) {
    std::string line;
    char number[40];
    const auto values = record.Values();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Seventeen significant digits are enough to read any double back unchanged, and the
        // 40-byte buffer holds the longest such number.
        std::snprintf(number, sizeof number, "%.17g", values[i]);
        if (i > 0)
            line += ',';
        line += number;
    }
    line += '\n';
    return line;
}

std::string HistoryCsv(const std::vector<HistoryRecord>& records) {
    // The header is written even when there are no records.
    std::string text = HistoryCsvHeader;
    text += '\n';
    for (const HistoryRecord& record : records)
        text += HistoryCsvLine(record);
    return text;
}

} // namespace lattisim
