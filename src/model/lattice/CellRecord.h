#pragma once

// The 88-byte file image of a cell, as stored in layout files.

#include "lattice/Cell.h"

#include <cstddef>
#include <cstdint>

namespace lattisim::cellrecord {

inline constexpr std::size_t CornersOffset = 0; // 4 points, x then y, i32 each
inline constexpr std::size_t BorderColorOffset = 32;
inline constexpr std::size_t BorderStyleOffset = 36; // followed by 3 reserved bytes
inline constexpr std::size_t FillColorOffset = 40;
inline constexpr std::size_t KindOffset = 44;
inline constexpr std::size_t InitMarkOffset = 45; // followed by 2 reserved bytes
inline constexpr std::size_t FastCountOffset = 48;
inline constexpr std::size_t SlowCountOffset = 56;
inline constexpr std::size_t EnergyOffset = 64;
inline constexpr std::size_t TemperatureOffset = 72;
inline constexpr std::size_t SteamFractionOffset = 80;
inline constexpr std::size_t Size = 88;
static_assert(SteamFractionOffset + 8 == Size);
static_assert(CornersOffset + 4 * 8 == BorderColorOffset);

// Writes the record; reserved bytes are written as zero.
void Encode(const Cell& cell, std::uint8_t* out);

// Reads the record as it stands; the caller checks Kind and the reals.
Cell Decode(const std::uint8_t* in);

// True when the record's Kind byte names a material and all its reals are finite.
bool IsSound(const std::uint8_t* in);

} // namespace lattisim::cellrecord
