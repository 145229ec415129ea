#pragma once

// Byte layout of a .mnt layout file: pitch and size, the cells in use row by row, the editing
// state and the whole parameter set. No header, magic number or version.

#include "lattice/CellRecord.h"
#include "physics/ParameterFile.h"

#include <cstddef>

namespace lattisim::layoutfile {

inline constexpr std::size_t PitchOffset = 0;
inline constexpr std::size_t RowCountOffset = 4;
inline constexpr std::size_t ColCountOffset = 8;
inline constexpr std::size_t CellsOffset = 12;
// Offsets of the fields that follow the cells, counted from the end of the cells.
inline constexpr std::size_t DrawingAfterCells = 0;
inline constexpr std::size_t SelectedRowAfterCells = 1;
inline constexpr std::size_t SelectedColAfterCells = 5;
inline constexpr std::size_t PaintKindAfterCells = 9;
inline constexpr std::size_t TBackAfterCells = 10;
inline constexpr std::size_t ParametersAfterCells = 11;
inline constexpr std::size_t TrailerSize = ParametersAfterCells + paramrecord::Size;
inline constexpr std::size_t FixedSize = CellsOffset + TrailerSize;
static_assert(FixedSize == 671);

inline constexpr std::size_t SizeFor(std::size_t rows, std::size_t cols) {
    return FixedSize + cellrecord::Size * rows * cols;
}
inline constexpr std::size_t MaxSize = SizeFor(MaxLatticeRows, MaxLatticeCols);

} // namespace lattisim::layoutfile
