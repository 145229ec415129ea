/*
 * Turns a LatticeModel and its LayoutEditing into a layout file image and back, and reads and
 * writes such images on disk. SaveLayout writes the pitch, the row and column counts, every cell
 * in use row by row, then a trailer of editing state, feedback flag and parameter set. LoadLayout
 * first runs CheckLayout over the whole image and changes nothing if that reports a problem. Only
 * then does it empty the model, resize it by the stored pitch, copy in the stored cells that fit
 * and apply the trailer. The file functions wrap these with a bounded whole-file read and an
 * atomic write.
 */
#include "lattice/LayoutFile.h"

#include "lattice/LatticeModel.h"
#include "text/LittleEndian.h"
#include "text/NumberText.h"

#include <cmath>

namespace lattisim {

using namespace layoutfile;

std::vector<std::uint8_t> SaveLayout(const LatticeModel& model, const LayoutEditing& editing) {
    // The image is sized exactly for the cells in use, so a load of it passes the length test in
    // CheckLayout.
    std::vector<std::uint8_t> bytes(SizeFor(model.RowCount, model.ColCount));
    std::uint8_t* p = bytes.data();
    le::PutI32(p + PitchOffset, model.Pitch);
    le::PutI32(p + RowCountOffset, model.RowCount);
    le::PutI32(p + ColCountOffset, model.ColCount);
    // From here p walks the cell records; after the loop it sits at the end of the cells, where
    // the trailer offsets are counted from.
    p += CellsOffset;
    for (int r = 0; r < model.RowCount; ++r)
        for (int c = 0; c < model.ColCount; ++c, p += cellrecord::Size)
            cellrecord::Encode(model.CoreLattice[r][c], p);
    le::PutU8(p + DrawingAfterCells, editing.Drawing ? 1 : 0);
    le::PutI32(p + SelectedRowAfterCells, editing.SelectedCell.Row);
    le::PutI32(p + SelectedColAfterCells, editing.SelectedCell.Col);
    le::PutU8(p + PaintKindAfterCells, static_cast<std::uint8_t>(editing.PaintKind));
    le::PutU8(p + TBackAfterCells, model.TemperatureFeedback ? 1 : 0);
    paramrecord::Encode(model.Parameters.Set, p + ParametersAfterCells);
    return bytes;
}

namespace {

// Whether the cell's neutron numbers, heat content and temperature lie within the range a
// run keeps them in: a lattice a run would stop at once as out of range is not loaded.
bool WithinRunRange(const std::uint8_t* cell) {
    // Written as !(fabs <= limit) so that a NaN, for which the comparison is false, is refused as
    // well.
    for (const std::size_t offset : {cellrecord::FastCountOffset, cellrecord::SlowCountOffset,
                                     cellrecord::EnergyOffset, cellrecord::TemperatureOffset})
        if (!(std::fabs(le::GetF64(cell + offset)) <= NumberRangeLimit))
            return false;
    return true;
}

// Why an image is not a sound layout, or nothing when it is.
std::optional<Telling> CheckLayout(std::span<const std::uint8_t> bytes) {
    const auto number = [](auto value) { return std::to_string(value); };
    // The checks run in an order where each read is covered by an earlier test: the fixed part
    // before the counts, the counts before the length they imply, the length before any cell or
    // trailer byte.
    if (bytes.size() < FixedSize)
        return Told(catalog::LayoutTooShort, {number(bytes.size())});
    const std::int32_t rows = le::GetI32(bytes.data() + RowCountOffset);
    const std::int32_t cols = le::GetI32(bytes.data() + ColCountOffset);
    // Bounding the counts first keeps SizeFor's product small and refuses zero or negative sizes
    // before they reach the cell loop.
    if (rows < 1 || rows > MaxLatticeRows || cols < 1 || cols > MaxLatticeCols)
        return Told(catalog::LayoutClaimsSize, {number(rows), number(cols)});
    if (bytes.size() != SizeFor(rows, cols))
        return Told(catalog::LayoutWrongLength, {number(bytes.size()), number(rows), number(cols),
                                                 number(SizeFor(rows, cols))});
    // A pitch the lattice cannot take would leave most of the drawn area blank.
    const std::int32_t pitch = le::GetI32(bytes.data() + PitchOffset);
    if (pitch < MinPitch || pitch > MaxPitch)
        return Told(catalog::LayoutBadPitch, {number(pitch), number(MinPitch), number(MaxPitch)});
    const std::uint8_t* p = bytes.data() + CellsOffset;
    // The failing cell is reported by row and column: with 28 columns, i = 30 is row 1, column 2.
    for (int i = 0; i < rows * cols; ++i, p += cellrecord::Size)
        if (!cellrecord::IsSound(p))
            return Told(catalog::LayoutBadCell, {number(i / cols), number(i % cols)});
        else if (!WithinRunRange(p))
            return Told(catalog::LayoutBeyondRunRange,
                        {number(i / cols), number(i % cols), RoundTripText(NumberRangeLimit)});
    if (le::GetU8(p + PaintKindAfterCells) >= CellTypeCount)
        return Told(catalog::LayoutBadPaint);
    const std::int32_t selectedRow = le::GetI32(p + SelectedRowAfterCells);
    const std::int32_t selectedCol = le::GetI32(p + SelectedColAfterCells);
    // The selection is checked against the largest lattice, not the stored size, so a selection
    // outside the stored cells still loads.
    if (selectedRow < 0 || selectedRow >= MaxLatticeRows || selectedCol < 0 ||
        selectedCol >= MaxLatticeCols)
        return Told(catalog::LayoutBadSelection);
    if (!paramrecord::RealsFinite(p + ParametersAfterCells))
        return Told(catalog::LayoutParameterNotFinite);
    if (const std::optional<PhysicsProblem> problem =
            FindPhysicsProblem(paramrecord::Decode(p + ParametersAfterCells)))
        return [problem = *problem](const TextSource& words) {
            return FillIn(words(catalog::LayoutBadPhysics), {PhysicsProblemText(problem, words)});
        };
    return std::nullopt;
}

} // namespace

IoResult LoadLayout(LatticeModel& model, LayoutEditing& editing,
                    std::span<const std::uint8_t> bytes, const std::string& name) {
    // Nothing in the model or editing state is touched before this check passes.
    if (std::optional<Telling> problem = CheckLayout(bytes))
        return IoResult::Failure(ToldOfFile(name, std::move(*problem)));

    // Every cell of the current size is emptied in both lattices, so no content from the earlier
    // lattice survives the resize below.
    for (int r = 0; r < model.RowCount; ++r)
        for (int c = 0; c < model.ColCount; ++c) {
            model.InitCell({r, c});
            model.NextLattice[r][c] = model.CoreLattice[r][c];
        }
    const std::int32_t pitch = le::GetI32(bytes.data() + PitchOffset);
    const std::int32_t rows = le::GetI32(bytes.data() + RowCountOffset);
    const std::int32_t cols = le::GetI32(bytes.data() + ColCountOffset);
    // Rows and columns in use come from the pitch and the nominal area, not from the stored
    // counts, which may be larger or smaller.
    model.ResizeLattice(pitch);
    // The new pitch may put in use cells that were out of use before the load and that the
    // image does not store: they start empty too, not with what an earlier lattice left there.
    for (int r = 0; r < model.RowCount; ++r)
        for (int c = 0; c < model.ColCount; ++c)
            if (r >= rows || c >= cols)
                model.InitCell({r, c});

    // Stored cells beyond the size in use are skipped.
    const std::uint8_t* p = bytes.data() + CellsOffset;
    // p advances over every stored record, skipped or not, so it ends at the trailer.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c, p += cellrecord::Size)
            if (r < model.RowCount && c < model.ColCount)
                model.CoreLattice[r][c] = cellrecord::Decode(p);

    editing.Drawing = le::GetU8(p + DrawingAfterCells) != 0;
    editing.SelectedCell = {le::GetI32(p + SelectedRowAfterCells),
                            le::GetI32(p + SelectedColAfterCells)};
    editing.PaintKind = static_cast<CellType>(le::GetU8(p + PaintKindAfterCells));
    model.TemperatureFeedback = le::GetU8(p + TBackAfterCells) != 0;
    PhysicsParameters& parameters = model.Parameters;
    parameters.Set = paramrecord::Decode(p + ParametersAfterCells);

    // The next lattice is made equal to the loaded current one, ready for the first generation.
    for (int r = 0; r < model.RowCount; ++r)
        for (int c = 0; c < model.ColCount; ++c)
            model.NextLattice[r][c] = model.CoreLattice[r][c];
    // The stored uranium and moderator rows give way to the presets held in memory; a negative
    // index, or one beyond the tables, applies none.
    parameters.ApplyEnrichmentPreset(parameters.Set.EnrichmentIndex);
    parameters.ApplyModeratorPreset(parameters.Set.ModeratorIndex);
    return IoResult::Success();
}

IoResult LoadLayout(LatticeModel& model, std::span<const std::uint8_t> bytes,
                    const std::string& name) {
    // Editing state read from the image is discarded here.
    LayoutEditing ignored;
    return LoadLayout(model, ignored, bytes, name);
}

IoResult SaveLayoutFile(const std::string& path, const LatticeModel& model,
                        const LayoutEditing& editing) {
    return WriteFileAtomically(path, SaveLayout(model, editing));
}

IoResult ReadLayoutFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    // MaxSize is the image size at the largest lattice, so no longer file can be a layout.
    return ReadWholeFile(path, MaxSize, bytes);
}

IoResult LoadLayoutFile(const std::string& path, LatticeModel& model, LayoutEditing& editing) {
    std::vector<std::uint8_t> bytes;
    if (IoResult read = ReadLayoutFile(path, bytes); !read)
        return read;
    // The path names the file in any refusal message.
    return LoadLayout(model, editing, bytes, path);
}

IoResult LoadLayoutFile(const std::string& path, LatticeModel& model) {
    LayoutEditing ignored;
    return LoadLayoutFile(path, model, ignored);
}

} // namespace lattisim
