#pragma once

#include "physics/EnumArray.h"

#include <array>
#include <cstdint>
#include <type_traits>

namespace lattisim {

// Material of a cell; the row index of every per-material table. The values are the bytes of
// the cell records in layout files.
enum class CellType : std::uint8_t {
    Empty = 0,
    Uranium = 1,
    Moderator = 2,
    Absorber = 3,
    Source = 4,
    Detector = 5,
    Steam = 6,
};

inline constexpr int CellTypeCount = 7;
// No material: a value no cell holds.
inline constexpr CellType NoCellType = static_cast<CellType>(CellTypeCount);

// Every material, in the order of their values.
inline constexpr std::array<CellType, CellTypeCount> AllMaterials = {
    CellType::Empty,  CellType::Uranium,  CellType::Moderator, CellType::Absorber,
    CellType::Source, CellType::Detector, CellType::Steam};

// A table with a row per material.
template <class T> using ByMaterial = EnumArray<T, CellType, CellTypeCount>;
static_assert(sizeof(ByMaterial<double>) == sizeof(std::array<double, CellTypeCount>));
static_assert(std::is_standard_layout_v<ByMaterial<double>> &&
              std::is_trivially_copyable_v<ByMaterial<double>>);

// Whether the value is one of the materials; a byte read from outside may be any other.
inline constexpr bool IsMaterial(CellType k) {
    return static_cast<int>(k) < CellTypeCount;
}

// Moderator and steam are one material with a variable steam content.
inline constexpr bool IsModeratorFamily(CellType k) {
    return k == CellType::Moderator || k == CellType::Steam;
}

} // namespace lattisim
