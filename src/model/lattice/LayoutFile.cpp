#include "lattice/LayoutFile.h"

#include "lattice/LatticeModel.h"
#include "text/LittleEndian.h"

namespace lattisim {

using namespace layoutfile;

std::vector<std::uint8_t> LatticeModel::SaveLayout() const {
    std::vector<std::uint8_t> bytes(SizeFor(RowCount, ColCount));
    std::uint8_t* p = bytes.data();
    le::PutI32(p + PitchOffset, Pitch);
    le::PutI32(p + RowCountOffset, RowCount);
    le::PutI32(p + ColCountOffset, ColCount);
    p += CellsOffset;
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c, p += cellrecord::Size)
            cellrecord::Encode(CoreLattice[r][c], p);
    le::PutU8(p + DrawingAfterCells, Drawing ? 1 : 0);
    le::PutI32(p + SelectedRowAfterCells, SelectedCell.Row);
    le::PutI32(p + SelectedColAfterCells, SelectedCell.Col);
    le::PutU8(p + PaintKindAfterCells, PaintKind);
    le::PutU8(p + TBackAfterCells, TemperatureFeedback ? 1 : 0);
    paramrecord::Encode(Parameters.Set, p + ParametersAfterCells);
    return bytes;
}

namespace {

// Why an image is not a sound layout, or empty when it is.
std::string CheckLayout(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < FixedSize)
        return "the file is too short to be a layout (" + std::to_string(bytes.size()) + " bytes)";
    const std::int32_t rows = le::GetI32(bytes.data() + RowCountOffset);
    const std::int32_t cols = le::GetI32(bytes.data() + ColCountOffset);
    if (rows < 1 || rows > MaxLatticeRows || cols < 1 || cols > MaxLatticeCols)
        return "not a layout file (it claims " + std::to_string(rows) + " rows and " +
               std::to_string(cols) + " columns)";
    if (bytes.size() != SizeFor(rows, cols))
        return "not a layout file or damaged (" + std::to_string(bytes.size()) + " bytes where " +
               std::to_string(rows) + " x " + std::to_string(cols) + " cells need " +
               std::to_string(SizeFor(rows, cols)) + ")";
    // A pitch the lattice cannot take would leave most of the drawn area blank.
    const std::int32_t pitch = le::GetI32(bytes.data() + PitchOffset);
    if (pitch < MinPitch || pitch > MaxPitch)
        return "damaged layout (a cell pitch of " + std::to_string(pitch) + " pixels; it must be " +
               std::to_string(MinPitch) + " to " + std::to_string(MaxPitch) + ")";
    const std::uint8_t* p = bytes.data() + CellsOffset;
    for (int i = 0; i < rows * cols; ++i, p += cellrecord::Size)
        if (!cellrecord::IsSound(p))
            return "damaged layout (cell " + std::to_string(i / cols) + ", " +
                   std::to_string(i % cols) +
                   " holds an unknown material or a number that is "
                   "not finite)";
    if (le::GetU8(p + PaintKindAfterCells) >= CellTypeCount)
        return "damaged layout (unknown painting material)";
    const std::int32_t selectedRow = le::GetI32(p + SelectedRowAfterCells);
    const std::int32_t selectedCol = le::GetI32(p + SelectedColAfterCells);
    if (selectedRow < 0 || selectedRow >= MaxLatticeRows || selectedCol < 0 ||
        selectedCol >= MaxLatticeCols)
        return "damaged layout (the selected cell lies outside the lattice)";
    if (!paramrecord::RealsFinite(p + ParametersAfterCells))
        return "damaged layout (a parameter is not finite)";
    if (const std::optional<std::string> problem =
            CheckPhysics(paramrecord::Decode(p + ParametersAfterCells)))
        return "damaged layout (" + *problem + ")";
    return {};
}

} // namespace

IoResult LatticeModel::LoadLayout(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (std::string problem = CheckLayout(bytes); !problem.empty())
        return IoResult::Failure(name + ": " + problem);

    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            InitCell({r, c});
            NextLattice[r][c] = CoreLattice[r][c];
        }
    const std::int32_t pitch = le::GetI32(bytes.data() + PitchOffset);
    const std::int32_t rows = le::GetI32(bytes.data() + RowCountOffset);
    const std::int32_t cols = le::GetI32(bytes.data() + ColCountOffset);
    ResizeLattice(pitch);
    // The new pitch may put in use cells that were out of use before the load and that the
    // image does not store: they start empty too, not with what an earlier lattice left there.
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c)
            if (r >= rows || c >= cols)
                InitCell({r, c});

    // Stored cells beyond the size in use are skipped.
    const std::uint8_t* p = bytes.data() + CellsOffset;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c, p += cellrecord::Size)
            if (r < RowCount && c < ColCount)
                CoreLattice[r][c] = cellrecord::Decode(p);

    Drawing = le::GetU8(p + DrawingAfterCells) != 0;
    SelectedCell = {le::GetI32(p + SelectedRowAfterCells), le::GetI32(p + SelectedColAfterCells)};
    PaintKind = static_cast<CellType>(le::GetU8(p + PaintKindAfterCells));
    TemperatureFeedback = le::GetU8(p + TBackAfterCells) != 0;
    Parameters.Set = paramrecord::Decode(p + ParametersAfterCells);

    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c)
            NextLattice[r][c] = CoreLattice[r][c];
    // The stored uranium and moderator rows give way to the presets held in memory; a negative
    // index, or one beyond the tables, applies none.
    Parameters.ApplyEnrichmentPreset(Parameters.Set.EnrichmentIndex);
    Parameters.ApplyModeratorPreset(Parameters.Set.ModeratorIndex);
    return IoResult::Success();
}

IoResult LatticeModel::SaveLayoutFile(const std::string& path) const {
    return WriteFileAtomically(path, SaveLayout());
}

IoResult LatticeModel::LoadLayoutFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (IoResult read = ReadWholeFile(path, MaxSize, bytes); !read)
        return read;
    return LoadLayout(bytes, path);
}

} // namespace lattisim
