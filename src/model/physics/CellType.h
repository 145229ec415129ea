#pragma once

#include <cstdint>

namespace lattisim {

// Material of a cell; the row index of every per-material table.
enum CellType : std::uint8_t {
    ctEmpty = 0,
    ctUranium = 1,
    ctModerator = 2,
    ctAbsorber = 3,
    ctSource = 4,
    ctDetector = 5,
    ctSteam = 6,
};

inline constexpr int CellTypeCount = 7;
// No material: a value no cell holds.
inline constexpr CellType NoCellType = static_cast<CellType>(CellTypeCount);

// Moderator and steam are one material with a variable steam content.
inline constexpr bool IsModeratorFamily(CellType k) {
    return k == ctModerator || k == ctSteam;
}

} // namespace lattisim
