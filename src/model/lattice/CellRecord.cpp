/*
 * Converts a Cell to and from its 88-byte little-endian record, at the offsets that CellRecord.h
 * fixes. Encode zeroes the whole record before it writes the fields, so the reserved bytes come
 * out as zero. Decode copies every field exactly as stored and checks nothing. IsSound is the
 * check, and it reads the same bytes directly: a Kind byte that names a material and five finite
 * reals.
 */
#include "lattice/CellRecord.h"

#include "text/LittleEndian.h"

#include <cmath>
#include <cstring>

namespace lattisim::cellrecord {

namespace {
// A corner is stored as x then y, four bytes each.
constexpr std::size_t PointSize = 8;
constexpr std::size_t PointYOffset = 4;
// These are the five doubles that IsSound tests. Corners and colours have no invalid values, so
// they are not listed.
constexpr std::size_t RealOffsets[] = {FastCountOffset, SlowCountOffset, EnergyOffset,
                                       TemperatureOffset, SteamFractionOffset};
} // namespace

void Encode(const Cell& cell, std::uint8_t* out) {
    // Without this, the reserved bytes 37 to 39 and 46 to 47 would keep whatever the buffer held.
    std::memset(out, 0, Size);
    for (int i = 0; i < 4; ++i) {
        // Corner i starts at 8 * i. For example, corner 2 has x at byte 16 and y at byte 20.
        le::PutI32(out + CornersOffset + PointSize * i, cell.Corners[i].x);
        le::PutI32(out + CornersOffset + PointSize * i + PointYOffset, cell.Corners[i].y);
    }
    le::PutU32(out + BorderColorOffset, cell.BorderColor);
    le::PutU8(out + BorderStyleOffset, cell.BorderStyle);
    le::PutU32(out + FillColorOffset, cell.FillColor);
    le::PutU8(out + KindOffset, static_cast<std::uint8_t>(cell.Kind));
    le::PutU8(out + InitMarkOffset, cell.InitMark);
    le::PutF64(out + FastCountOffset, cell.FastCount);
    le::PutF64(out + SlowCountOffset, cell.SlowCount);
    le::PutF64(out + EnergyOffset, cell.Energy);
    le::PutF64(out + TemperatureOffset, cell.Temperature);
    le::PutF64(out + SteamFractionOffset, cell.SteamFraction);
}

Cell Decode(const std::uint8_t* in) {
    Cell cell;
    for (int i = 0; i < 4; ++i) {
        cell.Corners[i].x = le::GetI32(in + CornersOffset + PointSize * i);
        cell.Corners[i].y = le::GetI32(in + CornersOffset + PointSize * i + PointYOffset);
    }
    cell.BorderColor = le::GetU32(in + BorderColorOffset);
    cell.BorderStyle = le::GetU8(in + BorderStyleOffset);
    cell.FillColor = le::GetU32(in + FillColorOffset);
    // Any byte value is cast here, even one of CellTypeCount or more. Only IsSound rejects such a
    // value.
    cell.Kind = static_cast<CellType>(le::GetU8(in + KindOffset));
    cell.InitMark = le::GetU8(in + InitMarkOffset);
    cell.FastCount = le::GetF64(in + FastCountOffset);
    cell.SlowCount = le::GetF64(in + SlowCountOffset);
    cell.Energy = le::GetF64(in + EnergyOffset);
    cell.Temperature = le::GetF64(in + TemperatureOffset);
    cell.SteamFraction = le::GetF64(in + SteamFractionOffset);
    return cell;
}

bool IsSound(const std::uint8_t* in) {
    if (le::GetU8(in + KindOffset) >= CellTypeCount)
        return false;
    // A NaN or infinity in any one of the reals makes the record unsound.
    for (std::size_t offset : RealOffsets)
        if (!std::isfinite(le::GetF64(in + offset)))
            return false;
    return true;
}

} // namespace lattisim::cellrecord
