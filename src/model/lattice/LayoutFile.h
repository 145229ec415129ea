#pragma once

// Byte layout of a .mnt layout file: pitch and size, the cells in use row by row, the editing
// state and the whole parameter set. No header, magic number or version.

#include "lattice/CellRecord.h"
#include "physics/ParameterFile.h"
#include "text/FileIO.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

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

namespace lattisim {

class LatticeModel;

// What a layout keeps besides the lattice and its physics: the editing of the moment it was
// saved. The Simulation holds it while the program runs.
struct LayoutEditing {
    bool Drawing = false;                 // a mouse gesture on the lattice is in progress
    CellPos SelectedCell{0, 0};           // the cell with the red outline
    CellType PaintKind = CellType::Empty; // the material painting puts into cells
    friend bool operator==(const LayoutEditing&, const LayoutEditing&) = default;
};

// The layout file image of the lattice, the editing state and the parameters.
std::vector<std::uint8_t> SaveLayout(const LatticeModel& model, const LayoutEditing& editing = {});
IoResult SaveLayoutFile(const std::string& path, const LatticeModel& model,
                        const LayoutEditing& editing = {});

// Loads a layout image into the model and the editing state. A foreign or damaged image is
// refused with the reason and nothing changes; name is used in the message.
IoResult LoadLayout(LatticeModel& model, LayoutEditing& editing,
                    std::span<const std::uint8_t> bytes, const std::string& name);
IoResult LoadLayoutFile(const std::string& path, LatticeModel& model, LayoutEditing& editing);
// The bytes of a layout file; a file larger than the largest layout is refused unread.
IoResult ReadLayoutFile(const std::string& path, std::vector<std::uint8_t>& bytes);
// The same for a reader that keeps only the lattice and its physics.
IoResult LoadLayout(LatticeModel& model, std::span<const std::uint8_t> bytes,
                    const std::string& name);
IoResult LoadLayoutFile(const std::string& path, LatticeModel& model);

} // namespace lattisim
