// Layout files (.mnt): the byte image of a lattice with its editing state and parameters, how a
// stored image comes back into a lattice of any pitch, and the images that are refused without
// touching the lattice.

#include "lattice/CellRecord.h"
#include "lattice/LatticeModel.h"
#include "physics/ParameterFile.h"

#include "TestFiles.h"
#include "lattice/LayoutFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace lattisim {
namespace {

using namespace test;

namespace fs = std::filesystem;

// Tests the layout image: a lattice, its editing state and its parameters written as bytes, read
// back at the stored pitch, and refused when damaged. Images are built by hand. CellOffset and
// TrailerOffset give the positions, PutCell writes one 88-byte cell record, and LayoutImage puts
// together the 12-byte header, the cells in row order and the trailer with its encoded parameter
// record. Get reads values back so that single fields can be checked. The tests compare SaveLayout
// output with these images and feed hand-built or spoilt images to LoadLayout and LoadLayoutFile.
// Each refusal test copies the model first and then checks that every part of it is unchanged.
template <typename T> T Get(const Bytes& bytes, std::size_t at) {
    std::uint64_t bits = 0;
    // Bytes are taken from the last one down, each shifted in below those already read, so the
    // byte at at ends up lowest: a little-endian read. bytes.at throws std::out_of_range if the
    // value would run past the end of the image.
    for (std::size_t i = sizeof(T); i-- > 0;)
        bits = (bits << 8) | bytes.at(at + i);
    // Eight-byte values, the doubles of a record, are reinterpreted bit for bit. Narrower types
    // keep only their low bits, so four 0xFF bytes read as std::int32_t give -1.
    if constexpr (sizeof(T) == 8)
        return std::bit_cast<T>(bits);
    else
        return static_cast<T>(bits);
}

// Where things lie in a layout image of rows x cols stored cells.
std::size_t CellOffset(int cols, int r, int c) {
    // The header is three int32 values (pitch, rows, cols), and the cells follow it row by row at
    // 88 bytes each. For 28 columns, cell 3,5 is cell 89 in order, so it lies at 12 + 88 * 89 =
    // 7844.
    return 12 + 88 * (std::size_t(r) * cols + c);
}
std::size_t TrailerOffset(int rows, int cols) {
    // The trailer starts right after the last stored cell. For 19 x 28 cells that is 12 + 88 * 532
    // = 46828.
    return 12 + 88 * std::size_t(rows) * cols;
}

// The 88-byte record of a cell at the given offset; the reserved bytes are left as they are.
void PutCell(Bytes& image, std::size_t at, const Cell& cell) {
    // The four corners take bytes 0..31 as x,y int32 pairs. The fields follow at fixed offsets,
    // and bytes 37..39 and 46..47 are never written.
    for (int i = 0; i < 4; ++i) {
        Put(image, at + 8 * i, cell.Corners[i].x);
        Put(image, at + 8 * i + 4, cell.Corners[i].y);
    }
    Put(image, at + 32, cell.BorderColor);
    Put(image, at + 36, cell.BorderStyle);
    Put(image, at + 40, cell.FillColor);
    // The kind takes a single byte, so a kind outside 0..255 could not be stored here.
    Put(image, at + 44, static_cast<std::uint8_t>(cell.Kind));
    Put(image, at + 45, cell.InitMark);
    Put(image, at + 48, cell.FastCount);
    Put(image, at + 56, cell.SlowCount);
    Put(image, at + 64, cell.Energy);
    Put(image, at + 72, cell.Temperature);
    Put(image, at + 80, cell.SteamFraction);
}

// What follows the cells of a layout image.
struct Trailer {
    // Trailer bytes: 0 drawing flag, 1..4 selected row, 5..8 selected column, 9 painting material,
    // 10 temperature feedback, then the parameter record from byte 11. The parameters default to
    // those of a fresh PhysicsParameters.
    bool Drawing = false;
    CellPos Selected{0, 0};
    CellType PaintKind = CellType::Empty;
    bool TemperatureFeedback = false;
    ParameterSet Parameters = PhysicsParameters().Set;
};

// The image is 671 bytes of header and trailer plus 88 per stored cell. The trailer takes 11 bytes
// of editing state and the 648-byte parameter record that is left of the 671.
Bytes LayoutImage(int pitch, int rows, int cols, const std::function<Cell(int, int)>& cellAt,
                  const Trailer& trailer) {
    // A zero or negative row or column count stores no cells. The trailer then starts right after
    // the header, so sized(-1, 10) still gives a complete 671-byte image whose only fault is its
    // header.
    const int stored = rows > 0 && cols > 0 ? rows * cols : 0;
    Bytes image(671 + 88 * std::size_t(stored), 0);
    Put(image, 0, std::int32_t{pitch});
    Put(image, 4, std::int32_t{rows});
    Put(image, 8, std::int32_t{cols});
    for (int r = 0; r < rows && stored > 0; ++r)
        for (int c = 0; c < cols; ++c)
            PutCell(image, CellOffset(cols, r, c), cellAt(r, c));
    // Placing the trailer at 12 when no cells are stored keeps it inside the buffer. TrailerOffset
    // would give the wrong position for negative counts.
    const std::size_t t = stored > 0 ? TrailerOffset(rows, cols) : 12;
    Put(image, t, std::uint8_t{trailer.Drawing});
    Put(image, t + 1, trailer.Selected.Row);
    Put(image, t + 5, trailer.Selected.Col);
    Put(image, t + 9, static_cast<std::uint8_t>(trailer.PaintKind));
    Put(image, t + 10, std::uint8_t{trailer.TemperatureFeedback});
    // Encode writes straight into the buffer, which the size chosen above leaves exactly large
    // enough to hold the record.
    paramrecord::Encode(trailer.Parameters, image.data() + t + 11);
    return image;
}

// A stored cell unlike its neighbours in every field. The values need not make physical sense:
// a reader takes a record as it stands, outline included.
Cell StoredCell(int r, int c) {
    // Every field depends on r and c, so a cell read from the wrong record or at the wrong offset
    // fails the comparison.
    Cell cell;
    for (int i = 0; i < 4; ++i)
        cell.Corners[i] = {1000 * r + 10 * c + i, -(1000 * r + 10 * c + i)};
    cell.BorderColor = 0x00102030u + r;
    cell.BorderStyle = static_cast<std::uint8_t>(c % 5);
    cell.FillColor = Rgb(10 * r, 5 * c, 7);
    // (r + 2 * c) % 7 runs through kinds 0..6 only. The refusal cases show that kind 7 is refused.
    cell.Kind = static_cast<CellType>((r + 2 * c) % 7);
    cell.InitMark = static_cast<std::uint8_t>((r + c) % 2);
    cell.FastCount = 1000.0 * r + c + 0.25;
    cell.SlowCount = 0.5 * r + c / 8.0;
    cell.Energy = 1e5 * r + c;
    cell.Temperature = 20 + r + c / 64.0;
    // Steam is only given to moderator-family cells, so the record holds a steam fraction only
    // where the lattice can have one.
    cell.SteamFraction = IsModeratorFamily(cell.Kind) ? 0.125 * (c % 8) : 0;
    return cell;
}

// A lattice with every material in it, a boiling moderator, a selected cell and parameters that
// differ from the defaults in several places; returns the editing state saved with it.
LayoutEditing Furnish(LatticeModel& m) {
    const CellType kinds[] = {CellType::Uranium, CellType::Moderator, CellType::Absorber,
                              CellType::Source,  CellType::Detector,  CellType::Steam,
                              CellType::Empty};
    // Only cells with (r + c) % 3 == 0 are filled, and (5 * r + c) % 7 moves through all seven
    // kinds, so empty and filled cells mix across the lattice.
    for (int r = 0; r < m.RowCount; ++r)
        for (int c = 0; c < m.ColCount; ++c) {
            if ((r + c) % 3 != 0)
                continue;
            m.SetCellKind({r, c}, kinds[(5 * r + c) % 7]);
            // The flag true sets the fast population and false the slow one, matching
            // CellPopulation(pos, true) in the tests below.
            m.SetCellPopulation({r, c}, true, 10.0 * r + c + 0.5);
            m.SetCellPopulation({r, c}, false, r + c / 4.0);
        }
    // Cell 4,4 is skipped by the loop (8 % 3 != 0), so it is set up on its own: a moderator whose
    // derived state puts its steam fraction between 0 and 1.
    m.SetCellKind({4, 4}, CellType::Moderator);
    m.DeriveState(m.CoreLattice, {4, 4}, 800000.0); // half boiled
    m.CoreLattice[4][4].BorderColor = 255;
    // The last cell is always used, so a layout that drops or moves the far corner fails.
    m.SetCellKind({m.RowCount - 1, m.ColCount - 1}, CellType::Uranium);
    m.TemperatureFeedback = false;
    m.Parameters.ApplyEnrichmentPreset(1);
    m.Parameters.ApplyModeratorPreset(1);
    m.Parameters.SetRodPosition(30);
    m.Parameters.Set.CoolingFactor = 0.35;
    m.Parameters.Set.HeatTransfer[2][3] = 0.75;
    m.Parameters.Set.FissionNeutronCount = 2.43;
    // The padding word is compared as part of the parameter set, so it must survive a save and a
    // load as well.
    m.Parameters.Set.Padding = 0xCAFEF00D;
    // The editing state is not stored in the model, so it is returned for the caller to save with
    // the lattice.
    return {.Drawing = true, .SelectedCell = {4, 4}, .PaintKind = CellType::Absorber};
}

// Every cell in use, in both arrays, and the state that travels with a layout.
void ExpectSameLayout(const LatticeModel& actual, const LayoutEditing& actualEditing,
                      const LatticeModel& expected, const LayoutEditing& expectedEditing) {
    EXPECT_EQ(actual.Pitch, expected.Pitch);
    // ASSERT rather than EXPECT, so the loops below never index past the smaller lattice.
    ASSERT_EQ(actual.RowCount, expected.RowCount);
    ASSERT_EQ(actual.ColCount, expected.ColCount);
    for (int r = 0; r < expected.RowCount; ++r)
        for (int c = 0; c < expected.ColCount; ++c) {
            SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(c));
            EXPECT_EQ(actual.CoreLattice[r][c], expected.CoreLattice[r][c]);
            // After a load the next-step array must hold the same cells as the core array, so both
            // are compared with the source's core cells.
            EXPECT_EQ(actual.NextLattice[r][c], expected.CoreLattice[r][c]);
        }
    EXPECT_EQ(actualEditing.Drawing, expectedEditing.Drawing);
    EXPECT_EQ(actualEditing.SelectedCell, expectedEditing.SelectedCell);
    EXPECT_EQ(actualEditing.PaintKind, expectedEditing.PaintKind);
    EXPECT_EQ(actual.TemperatureFeedback, expected.TemperatureFeedback);
    EXPECT_EQ(actual.Parameters.Set, expected.Parameters.Set);
}

// Checks that Encode writes the exact bytes of PutCell, reserved bytes set to zero, and that
// Decode reads all the fields while taking no notice of the reserved bytes.
TEST(LayoutCellRecord, FieldsSitAtTheirOffsetsAndReservedBytesAreIgnored) {
    const Cell cell = StoredCell(3, 4);
    Bytes expected(88, 0);
    PutCell(expected, 0, cell);

    Bytes written(88, 0xAA); // reserved bytes the writer leaves alone would stay 0xAA
    cellrecord::Encode(cell, written.data());
    EXPECT_EQ(written, expected);

    Bytes stored = expected;
    // Every reserved byte is spoilt at once. The decoded cell must still equal the original.
    for (std::size_t at : {37, 38, 39, 46, 47})
        stored[at] = 0xEE;
    EXPECT_EQ(cellrecord::Decode(stored.data()), cell);
}

TEST(LayoutImage, MainWindowLatticeAtPitch20) {
    // StartupLattice is the main window's lattice: pitch 20, 19 rows and 28 columns.
    auto model = StartupLattice();
    model->SetCellKind({3, 5}, CellType::Uranium);
    model->SetCellPopulation({3, 5}, true, 12.5);
    model->SetCellPopulation({3, 5}, false, 7.25);
    model->CoreLattice[3][5].BorderColor = 255;
    model->SetCellKind({18, 27}, CellType::Detector);
    const LayoutEditing editing{
        .Drawing = true, .SelectedCell = {3, 5}, .PaintKind = CellType::Source};
    model->Parameters.SetRodPosition(50);

    const Bytes image = SaveLayout(*model, editing);
    // 671 + 88 * 19 * 28 = 47487.
    ASSERT_EQ(image.size(), 47487u);
    EXPECT_EQ(Get<std::int32_t>(image, 0), 20);
    EXPECT_EQ(Get<std::int32_t>(image, 4), 19);
    EXPECT_EQ(Get<std::int32_t>(image, 8), 28);

    const std::size_t u = CellOffset(28, 3, 5); // 7844
    // Cell 3,5 at pitch 20 has its top-left corner at x = 5 * 20 = 100, y = 3 * 20 = 60, and its
    // other corners 20 pixels further on.
    const std::int32_t corners[8] = {100, 60, 120, 60, 120, 80, 100, 80};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Get<std::int32_t>(image, u + 4 * i), corners[i]) << "corner value " << i;
    EXPECT_EQ(Get<std::uint32_t>(image, u + 32), 255u);
    EXPECT_EQ(image[u + 36], 0);
    EXPECT_EQ(image[u + 44], static_cast<std::uint8_t>(CellType::Uranium));
    EXPECT_EQ(image[u + 45], 1);
    EXPECT_EQ(Get<double>(image, u + 48), 12.5);
    EXPECT_EQ(Get<double>(image, u + 56), 7.25);
    EXPECT_EQ(Get<double>(image, u + 64), 14000.0); // 20 degrees of uranium
    EXPECT_EQ(Get<double>(image, u + 72), 20.0);
    EXPECT_EQ(Get<double>(image, u + 80), 0.0);
    for (std::size_t at : {37, 38, 39, 46, 47})
        EXPECT_EQ(image[u + at], 0) << "reserved byte " << at;
    EXPECT_EQ(image[CellOffset(28, 18, 27) + 44], static_cast<std::uint8_t>(CellType::Detector));
    // The first corner x of cell 18,27 is 27 * 20 = 540.
    EXPECT_EQ(Get<std::int32_t>(image, CellOffset(28, 18, 27)), 540);

    const std::size_t t = TrailerOffset(19, 28); // 46828
    EXPECT_EQ(image[t], 1);
    EXPECT_EQ(Get<std::int32_t>(image, t + 1), 3);
    EXPECT_EQ(Get<std::int32_t>(image, t + 5), 5);
    EXPECT_EQ(image[t + 9], static_cast<std::uint8_t>(CellType::Source));
    // Temperature feedback is on in the startup lattice and was not changed here.
    EXPECT_EQ(image[t + 10], 1);
    const std::size_t p = t + 11;
    const int absorber = static_cast<int>(CellType::Absorber);
    // The parameter record opens with the fast table, then the slow table from byte 56. Each holds
    // four uint16 outcomes per kind, so the value for a kind and outcome lies at 2 * (4 * kind +
    // outcome).
    EXPECT_EQ(
        Get<std::uint16_t>(image, p + 56 + 2 * (4 * absorber + static_cast<int>(Outcome::Absorb))),
        4505);
    EXPECT_EQ(
        Get<std::uint16_t>(image, p + 2 * (4 * absorber + static_cast<int>(Outcome::SlowDown))),
        251);
    // The heat scale double sits at byte 624 of the parameter record.
    EXPECT_EQ(Get<double>(image, p + 624), 0.001);
    // The rod position int32 sits at byte 640, so SetRodPosition(50) must be stored as it was set.
    EXPECT_EQ(Get<std::int32_t>(image, p + 640), 50);

    // And the whole image: every cell in row order, then the trailer.
    Trailer trailer{true, {3, 5}, CellType::Source, true, model->Parameters.Set};
    // The byte-for-byte comparison also catches anything the field checks above leave out,
    // reserved bytes included.
    EXPECT_EQ(image,
              LayoutImage(
                  20, 19, 28, [&](int r, int c) { return model->CoreLattice[r][c]; }, trailer));
}

TEST(LayoutLoad, HandBuiltImageAtPitch60FillsExactlyTheCellsItHolds) {
    Trailer trailer;
    trailer.Drawing = true;
    trailer.Selected = {2, 3};
    trailer.PaintKind = CellType::Steam;
    trailer.TemperatureFeedback = false;
    ParameterSet& stored = trailer.Parameters;
    // These rows are stored in the file, but the preset indices set below make the load replace
    // them.
    stored.FastProb[CellType::Uranium] = {1, 2, 3, 4};   // gives way to the preset of index 2
    stored.SlowProb[CellType::Moderator] = {5, 6, 7, 8}; // gives way to the preset of index 1
    stored.EnrichmentIndex = 2;
    stored.ModeratorIndex = 1;
    stored.CoolingFactor = 0.35;
    stored.HeatTransfer[1][2] = 0.625;
    stored.RodPosition = 40;
    stored.Padding = 0x7FF80000; // with the rod position, bytes 640..647 read as a NaN

    const auto cellAt = [](int r, int c) {
        Cell cell = StoredCell(r, c);
        if (r == 1 && c == 1)
            cell.Corners[3].y = 0x7FF80000; // bytes 24..31 read as a NaN
        return cell;
    };
    Bytes image = LayoutImage(60, 7, 10, cellAt, trailer);
    const std::size_t odd = CellOffset(10, 1, 1);
    // The reserved bytes are spoilt, and with byte 47 set to 0x7F, bytes 40..47 also read as a
    // NaN, so the load passes only if it treats them as the reserved bytes they are.
    for (std::size_t at : {37, 38, 39, 46})
        image[odd + at] = 0xEE;
    image[odd + 47] = 0x7F; // bytes 40..47 read as a NaN

    // The starting lattice differs from the image in pitch and feedback, so each of them must be
    // taken from the file.
    auto model = StartupLattice(); // pitch 20, feedback on
    LayoutEditing editing;
    const IoResult result = LoadLayout(*model, editing, image, "pile60.mnt");
    ASSERT_TRUE(result) << result.Error;

    EXPECT_EQ(model->Pitch, 60);
    EXPECT_EQ(model->ColCount, 10);
    EXPECT_EQ(model->RowCount, 7);
    // The drawing size stays 540 by 360 after the pitch changes, as it is after a load at pitch
    // 20.
    EXPECT_EQ(model->Width, 540);
    EXPECT_EQ(model->Height, 360);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 10; ++c) {
            SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(c));
            EXPECT_EQ(model->CoreLattice[r][c], cellAt(r, c));
            EXPECT_EQ(model->NextLattice[r][c], cellAt(r, c));
        }
    EXPECT_TRUE(editing.Drawing);
    EXPECT_EQ(editing.SelectedCell, (CellPos{2, 3}));
    EXPECT_EQ(editing.PaintKind, CellType::Steam);
    EXPECT_FALSE(model->TemperatureFeedback);

    // The expected set is the stored one, padding included, except that the uranium rows come from
    // enrichment preset 2 and the moderator rows from moderator preset 1.
    ParameterSet expected = stored;
    expected.FastProb[CellType::Uranium] = {8970, 500, 500, 30}; // 100% U-235
    expected.SlowProb[CellType::Uranium] = {7800, 1700, 500, 0};
    expected.FastProb[CellType::Moderator] = {5400, 0, 100, 4500}; // heavy water
    expected.SlowProb[CellType::Moderator] = {9500, 0, 500, 0};
    EXPECT_EQ(model->Parameters.Set, expected);
}

class LayoutFiles : public ::testing::Test {
protected:
    // Each test gets its own folder, so the names listed in it belong to that test alone.
    TempFolder Folder;
};

TEST_F(LayoutFiles, SaveAndLoadRestoreTheWholeLayout) {
    auto source = StartupLattice();
    const LayoutEditing sourceEditing = Furnish(*source);
    const std::string path = Folder.File("pile.mnt");
    // The file is filled beforehand with more bytes than a layout holds. Its size after the save
    // shows that the old file was not kept underneath the new bytes.
    WriteBytes(path, Bytes(100000, 0x55)); // an older, longer file is replaced entirely

    ASSERT_TRUE(SaveLayoutFile(path, *source, sourceEditing));
    EXPECT_EQ(ReadBytes(path), SaveLayout(*source, sourceEditing));
    EXPECT_EQ(fs::file_size(path), 47487u);
    // Only the layout file remains in the folder, so the save must not leave other files behind.
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"pile.mnt"});

    auto target = StartupLattice();
    // The target differs from the source in pitch, cells, editing state and rod position, so each
    // of them must come from the file.
    target->ResizeLattice(40);
    target->SetCellKind({2, 2}, CellType::Source);
    LayoutEditing targetEditing{.PaintKind = CellType::Uranium};
    target->Parameters.SetRodPosition(80);
    const IoResult result = LoadLayoutFile(path, *target, targetEditing);
    ASSERT_TRUE(result) << result.Error;
    ExpectSameLayout(*target, targetEditing, *source, sourceEditing);
    EXPECT_EQ(target->Width, 540);
    EXPECT_EQ(target->Height, 360);
}

TEST_F(LayoutFiles, FileSavedAtPitch30LoadsAtPitch30IntoALatticeAtPitch20) {
    auto source = StartupLattice();
    source->ResizeLattice(30);
    const LayoutEditing sourceEditing = Furnish(*source);
    const std::string path = Folder.File("pitch30.mnt");
    ASSERT_TRUE(SaveLayoutFile(path, *source, sourceEditing));
    // At pitch 30 the lattice has 13 rows and 19 columns: 671 + 88 * 247 = 22407 bytes.
    EXPECT_EQ(fs::file_size(path), 671u + 88u * 13 * 19);

    auto target = StartupLattice();
    // Both cells lie outside the 13 x 19 cells used at pitch 30.
    target->SetCellKind({18, 27}, CellType::Uranium);
    target->SetCellPopulation({15, 20}, true, 900.0);
    LayoutEditing targetEditing;
    const IoResult result = LoadLayoutFile(path, *target, targetEditing);
    ASSERT_TRUE(result) << result.Error;
    EXPECT_EQ(target->ColCount, 19);
    EXPECT_EQ(target->RowCount, 13);
    ExpectSameLayout(*target, targetEditing, *source, sourceEditing);

    // The cells that fell out of use were emptied by the load before the lattice shrank.
    target->ResizeLattice(20);
    for (const CellPos pos : {CellPos{18, 27}, CellPos{15, 20}}) {
        EXPECT_EQ(target->CellKind(pos), CellType::Empty);
        EXPECT_EQ(target->CellPopulation(pos, true), 0.0);
        EXPECT_EQ(target->CellTemperature(pos), 20.0);
    }
}

TEST(LayoutLoad, StoredSizeDecidesWhichCellsAreTakenAndTheTrailerIsStillFound) {
    struct Case {
        // Rows and columns can be up to 26 and 41, beyond what the lattice uses at a given pitch.
        int Pitch, Rows, Cols;
        int PitchBefore = 20; // of the lattice the image is loaded into
    };
    // The main window's lattice has 19 rows and 28 columns at pitch 20, 7 and 10 at pitch 60.
    // Loaded at pitch 60, the cells beyond the first 7 x 10 still hold what the lattice had at
    // pitch 20; a load at pitch 20 puts them back in use.
    const Case cases[] = {{20, 26, 41},   {20, 19, 28},     {20, 3, 5},      {20, 10, 35},
                          {20, 25, 12},   {20, 1, 1},       {60, 3, 5},      {60, 26, 41},
                          {20, 3, 5, 60}, {20, 19, 28, 60}, {45, 2, 20, 60}, {20, 12, 3, 40}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.Rows) + " x " + std::to_string(k.Cols) + " stored at pitch " +
                     std::to_string(k.Pitch) + ", loaded at pitch " +
                     std::to_string(k.PitchBefore));
        Trailer trailer;
        trailer.Drawing = true;
        // The selection is the last stored cell. At 26 x 41 it lies outside the lattice in use,
        // and the load still accepts it.
        trailer.Selected = {k.Rows - 1, k.Cols - 1};
        trailer.PaintKind = CellType::Detector;
        trailer.Parameters.CoolingFactor = 0.125;
        trailer.Parameters.RodPosition = 77;
        const Bytes image = LayoutImage(k.Pitch, k.Rows, k.Cols, StoredCell, trailer);

        auto model = StartupLattice();
        for (int r = 0; r < model->RowCount; ++r)
            for (int c = 0; c < model->ColCount; ++c) {
                model->SetCellKind({r, c}, CellType::Uranium);
                model->SetCellPopulation({r, c}, true, 55.0);
            }
        // Filling every cell at pitch 20 before changing pitch means that any cell the load failed
        // to reset would still show uranium.
        model->ResizeLattice(k.PitchBefore);
        LayoutEditing editing;
        const IoResult result = LoadLayout(*model, editing, image, "sized.mnt");
        ASSERT_TRUE(result) << result.Error;

        // Cells not in the file are empty at 20 degrees, outlined at the new pitch.
        const auto fresh = std::make_unique<LatticeModel>(540, 365);
        fresh->ResizeLattice(k.Pitch);
        EXPECT_EQ(model->Pitch, k.Pitch);
        ASSERT_EQ(model->RowCount, fresh->RowCount);
        ASSERT_EQ(model->ColCount, fresh->ColCount);
        for (int r = 0; r < fresh->RowCount; ++r)
            for (int c = 0; c < fresh->ColCount; ++c) {
                SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(c));
                // A cell comes from the file only if it lies inside both the stored size and the
                // lattice in use. Stored cells beyond the lattice are skipped, and cells beyond
                // the stored size are fresh.
                const Cell& expected =
                    r < k.Rows && c < k.Cols ? StoredCell(r, c) : fresh->CoreLattice[r][c];
                EXPECT_EQ(model->CoreLattice[r][c], expected);
                EXPECT_EQ(model->NextLattice[r][c], expected);
            }
        EXPECT_TRUE(editing.Drawing);
        EXPECT_EQ(editing.SelectedCell, (CellPos{k.Rows - 1, k.Cols - 1}));
        EXPECT_EQ(editing.PaintKind, CellType::Detector);
        // The default trailer has feedback off, while the startup lattice has it on, so the flag
        // must come from the trailer.
        EXPECT_FALSE(model->TemperatureFeedback);
        EXPECT_EQ(model->Parameters.Set, trailer.Parameters);
    }
}

TEST(LayoutLoad, StoredPitchFrom20To60IsTaken) {
    struct Case {
        int Pitch, Rows, Cols;
    };
    // Both ends of the allowed pitch range, 20 and 60, and a pitch between them, each with the
    // lattice size at that pitch.
    const Case cases[] = {{20, 19, 28}, {45, 9, 13}, {60, 7, 10}};
    for (const Case& k : cases) {
        SCOPED_TRACE("stored pitch " + std::to_string(k.Pitch));
        auto model = StartupLattice();
        const IoResult result =
            LoadLayout(*model, LayoutImage(k.Pitch, k.Rows, k.Cols, StoredCell, {}), "pitch.mnt");
        ASSERT_TRUE(result) << result.Error;
        EXPECT_EQ(model->Pitch, k.Pitch);
        EXPECT_EQ(model->RowCount, k.Rows);
        EXPECT_EQ(model->ColCount, k.Cols);
        EXPECT_EQ(model->CoreLattice[k.Rows - 1][k.Cols - 1], StoredCell(k.Rows - 1, k.Cols - 1));
    }
}

TEST(LayoutLoad, StoredPresetIndexChoosesTheUraniumAndModeratorRows) {
    // Indices 0..3 name a slot of the tables held in memory (slot 3 and moderator slot 2 hold
    // zeros); a negative index or one of 4 and more keeps the rows stored in the file.
    struct Case {
        int Enrichment, Moderator;
    };
    // Cases give both indices a valid slot, both slots 0, the zero-filled slots, negative values,
    // 4 and 1000.
    const Case cases[] = {{1, 1}, {0, 0}, {3, 2}, {-1, 4}, {4, -1}, {2, 1000}};
    const ProbRow storedRows[4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {11, 12, 13, 14}, {15, 16, 17, 18}};
    for (const Case& k : cases) {
        SCOPED_TRACE("indices " + std::to_string(k.Enrichment) + ", " +
                     std::to_string(k.Moderator));
        auto source = StartupLattice();
        ParameterSet& set = source->Parameters.Set;
        set.FastProb[CellType::Uranium] = storedRows[0];
        set.SlowProb[CellType::Uranium] = storedRows[1];
        set.FastProb[CellType::Moderator] = storedRows[2];
        set.SlowProb[CellType::Moderator] = storedRows[3];
        set.EnrichmentIndex = k.Enrichment;
        set.ModeratorIndex = k.Moderator;

        auto target = StartupLattice();
        // A preset edited in memory is the one that counts, not the default of the slot.
        target->Parameters.EnrichmentPresets[1] = {{9000, 20, 900, 80}, {7000, 2500, 500, 0}};
        const PhysicsParameters& memory = target->Parameters;
        const IoResult result = LoadLayout(*target, SaveLayout(*source), "presets.mnt");
        ASSERT_TRUE(result) << result.Error;

        ParameterSet expected = set;
        // Same rule as the load: an index in 0..3 takes both rows from that memory slot, and any
        // other index keeps the rows stored in the file.
        if (k.Enrichment >= 0 && k.Enrichment < 4) {
            expected.FastProb[CellType::Uranium] = memory.EnrichmentPresets[k.Enrichment].Fast;
            expected.SlowProb[CellType::Uranium] = memory.EnrichmentPresets[k.Enrichment].Slow;
        }
        if (k.Moderator >= 0 && k.Moderator < 4) {
            expected.FastProb[CellType::Moderator] = memory.ModeratorPresets[k.Moderator].Fast;
            expected.SlowProb[CellType::Moderator] = memory.ModeratorPresets[k.Moderator].Slow;
        }
        EXPECT_EQ(target->Parameters.Set, expected);
    }
    // The rows the cases above expect from memory, spelled out for three of them.
    auto target = StartupLattice();
    target->Parameters.EnrichmentPresets[1] = {{9000, 20, 900, 80}, {7000, 2500, 500, 0}};
    auto source = StartupLattice();
    source->Parameters.Set.EnrichmentIndex = 1;
    source->Parameters.Set.ModeratorIndex = 2;
    ASSERT_TRUE(LoadLayout(*target, SaveLayout(*source), "presets.mnt"));
    EXPECT_EQ(target->Parameters.Set.FastProb[CellType::Uranium], (ProbRow{9000, 20, 900, 80}));
    EXPECT_EQ(target->Parameters.Set.SlowProb[CellType::Uranium], (ProbRow{7000, 2500, 500, 0}));
    // Moderator slot 2 holds zeros, so index 2 zeroes the moderator's slow row.
    EXPECT_EQ(target->Parameters.Set.SlowProb[CellType::Moderator], (ProbRow{0, 0, 0, 0}));
}

TEST_F(LayoutFiles, RefusedFileChangesNothingAndTheMessageNamesTheFile) {
    // A valid image of 7 x 10 cells at pitch 60, and the ways it can be spoilt.
    const auto valid = [] { return LayoutImage(60, 7, 10, StoredCell, {}); };
    // Each helper returns a function that builds a fresh valid image and spoils one thing, so the
    // cases share nothing.
    const auto withCellByte = [valid](int r, int c, std::size_t at, std::uint8_t value) {
        return [=] {
            Bytes image = valid();
            image[CellOffset(10, r, c) + at] = value;
            return image;
        };
    };
    const auto withCellReal = [valid](int r, int c, std::size_t at, double value) {
        return [=] {
            Bytes image = valid();
            Put(image, CellOffset(10, r, c) + at, value);
            return image;
        };
    };
    // Put writes value at the width of its own type, so a uint8_t changes one byte and an int32_t
    // four.
    const auto withTrailer = [valid](std::size_t at, auto value) {
        return [=] {
            Bytes image = valid();
            Put(image, TrailerOffset(7, 10) + at, value);
            return image;
        };
    };
    const auto sized = [](int rows, int cols) {
        return [=] { return LayoutImage(60, rows, cols, StoredCell, {}); };
    };
    const auto pitched = [](int pitch) {
        return [=] { return LayoutImage(pitch, 7, 10, StoredCell, {}); };
    };
    const auto withParameters = [](const std::function<void(ParameterSet&)>& change) {
        return [=] {
            Trailer trailer;
            change(trailer.Parameters);
            return LayoutImage(60, 7, 10, StoredCell, trailer);
        };
    };
    struct Case {
        const char* Name;
        // A null function means no file is written, so LoadLayoutFile meets a missing file.
        std::function<Bytes()> Image; // empty: no file at all
    };
    const Case cases[] = {
        {"truncated by one byte",
         [valid] {
             Bytes image = valid();
             image.pop_back();
             return image;
         }},
        {"one byte too long",
         [valid] {
             Bytes image = valid();
             image.push_back(0);
             return image;
         }},
        {"empty", [] { return Bytes{}; }},
        {"header only",
         [valid] {
             Bytes image = valid();
             image.resize(12);
             return image;
         }},
        {"more than the largest layout", [] { return Bytes(671 + 88 * 26 * 41 + 1, 0); }},
        {"column count of the size of another image",
         [valid] {
             Bytes image = valid();
             // With 11 columns the header asks for 77 cells, but the image holds 70, so its length
             // fails to match.
             Put(image, 8, std::int32_t{11});
             return image;
         }},
        {"no rows", sized(0, 10)},
        {"negative rows", sized(-1, 10)},
        {"27 rows", sized(27, 1)},
        {"no columns", sized(7, 0)},
        {"42 columns", sized(1, 42)},
        {"kind 7 in the last cell", withCellByte(6, 9, 44, 7)},
        {"kind 255 in the first cell", withCellByte(0, 0, 44, 255)},
        {"kind 7 in a stored cell the lattice would skip",
         [] {
             Bytes image = LayoutImage(20, 26, 41, StoredCell, {});
             image[CellOffset(41, 25, 40) + 44] = 7;
             return image;
         }},
        {"NaN fast count", withCellReal(3, 4, 48, NaN)},
        {"infinite slow count", withCellReal(3, 4, 56, Inf)},
        {"NaN energy", withCellReal(3, 4, 64, NaN)},
        {"infinite temperature", withCellReal(6, 9, 72, Inf)},
        {"minus infinite steam", withCellReal(0, 0, 80, -Inf)},
        // Finite, but beyond the range a run keeps its numbers in.
        {"fast count 1.5e308", withCellReal(3, 4, 48, 1.5e308)},
        {"slow count -2e300", withCellReal(6, 9, 56, -2e300)},
        {"energy 1e301", withCellReal(0, 0, 64, 1e301)},
        {"temperature 1e305", withCellReal(3, 4, 72, 1e305)},
        {"painting material 7", withTrailer(9, std::uint8_t{7})},
        {"painting material 9", withTrailer(9, std::uint8_t{9})},
        {"selected row 30", withTrailer(1, std::int32_t{30})},
        {"selected row 26", withTrailer(1, std::int32_t{26})},
        {"selected row -1", withTrailer(1, std::int32_t{-1})},
        {"selected column 41", withTrailer(5, std::int32_t{41})},
        {"selected column -1", withTrailer(5, std::int32_t{-1})},
        {"NaN first heat transfer", withTrailer(11 + 128, NaN)},
        {"infinite heat capacity", withTrailer(11 + 520 + 8, Inf)},
        {"infinite heat scale", withTrailer(11 + 624, -Inf)},
        {"pitch 19", pitched(19)},
        {"pitch 61", pitched(61)},
        {"pitch 1000", pitched(1000)},
        {"pitch 0", pitched(0)},
        {"pitch -7", pitched(-7)},
        {"heat scale 0", withParameters([](ParameterSet& p) { p.HeatScale = 0; })},
        {"moderator capacity 0",
         withParameters([](ParameterSet& p) { p.HeatCapacity[CellType::Moderator] = 0; })},
        {"fission yield 1001",
         withParameters([](ParameterSet& p) { p.FissionNeutronCount = 1001; })},
        {"source yield 1e308",
         withParameters([](ParameterSet& p) { p.SourceNeutronCount = 1e308; })},
        {"missing file", nullptr},
    };

    // The model is furnished at pitch 30 and then set back to pitch 20, so cells used only at
    // pitch 20 hold content too. A failing load must keep them.
    auto model = StartupLattice();
    model->ResizeLattice(30);
    const LayoutEditing editingBefore = Furnish(*model);
    LayoutEditing editing = editingBefore;
    model->ResizeLattice(20); // the cells beyond pitch 30 come back as they were
    model->SetCellKind({17, 26}, CellType::Source);
    // A full copy of the model, both arrays included, to compare against after every refused load.
    const auto before = std::make_unique<LatticeModel>(*model);
    const Bytes imageBefore = SaveLayout(*model, editing);
    {
        auto check = StartupLattice();
        // The unspoilt image must load, so each case below fails only because of the one thing it
        // spoils.
        ASSERT_TRUE(LoadLayout(*check, valid(), "valid.mnt")) << "the unspoilt image loads";
    }

    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        const std::string path = Folder.File(std::string(k.Name) + ".mnt");
        // Each case writes its own file, named after the case, so a file left over from one case
        // cannot affect another.
        if (k.Image)
            WriteBytes(path, k.Image());
        const IoResult result = LoadLayoutFile(path, *model, editing);
        EXPECT_FALSE(result);
        EXPECT_TRUE(Names(result, path)) << result.Error;
        // The message must hold more than the path and ": ".
        EXPECT_GT(result.Error.size(), path.size() + 2) << "a reason follows the name";

        // The same editing state is passed to every case, so it must still equal the original
        // after each refusal.
        EXPECT_EQ(editing, editingBefore);
        EXPECT_EQ(SaveLayout(*model, editing), imageBefore);
        // Both arrays are compared in full, cells out of use included, which SaveLayout would not
        // show.
        EXPECT_TRUE(model->CoreLattice == before->CoreLattice); // cells out of use too
        EXPECT_TRUE(model->NextLattice == before->NextLattice);
        EXPECT_EQ(model->Width, before->Width);
        EXPECT_EQ(model->Height, before->Height);
        EXPECT_EQ(model->Parameters.Set, before->Parameters.Set);
    }
}

// The run stops as out of range any number beyond 1e300: a layout holds such numbers only
// when damaged, and the largest a run allows still loads.
TEST(LayoutLoad, NumbersUpToTheRunsRangeLoadAndBeyondItAreRefused) {
    // 1e300 and its negative lie at the limit. 1.0000000000000002e300 lies just above it and must
    // be refused.
    for (const double value : {1e300, -1e300, 1.0000000000000002e300}) {
        SCOPED_TRACE(value);
        Bytes image = LayoutImage(60, 7, 10, StoredCell, {});
        // All four counters and reals of one cell are given the same value.
        for (const std::size_t at : {48, 56, 64, 72})
            Put(image, CellOffset(10, 2, 3) + at, value);
        auto model = StartupLattice();
        const IoResult result = LoadLayout(*model, image, "huge.mnt");
        if (std::fabs(value) <= NumberRangeLimit) {
            ASSERT_TRUE(result) << result.Error;
            EXPECT_EQ(model->CellPopulation({2, 3}, true), value);
            // The fast population and temperature read back exactly as stored.
            EXPECT_EQ(model->CellTemperature({2, 3}), value);
        } else {
            EXPECT_EQ(result.Error, "huge.mnt: damaged layout (cell 2, 3 holds a number beyond "
                                    "1e+300, more than a run allows)");
            // The lattice keeps its pitch of 20, so the refused image of pitch 60 did not resize
            // it.
            EXPECT_EQ(model->Pitch, 20);
        }
    }
}

// The neighbour table depends on the size alone: a load that keeps the size keeps it.
TEST(LayoutLoad, NeighbourTableIsBuiltOnlyWhenTheSizeChanges) {
    auto model = StartupLattice();
    const Bytes sameSize = SaveLayout(*model);
    // The number of builds so far is counted before the loads, so only the builds done by these
    // loads are measured.
    const long builds = model->NeighbourTableBuilds();
    ASSERT_TRUE(LoadLayout(*model, sameSize, "same.mnt"));
    // Two loads at the same size, so neither the first nor a repeat of it rebuilds the table.
    ASSERT_TRUE(LoadLayout(*model, sameSize, "same.mnt"));
    EXPECT_EQ(model->NeighbourTableBuilds(), builds);

    // Pitch 60 changes the size, so exactly one build follows.
    ASSERT_TRUE(LoadLayout(*model, LayoutImage(60, 7, 10, StoredCell, {}), "large.mnt"));
    EXPECT_EQ(model->NeighbourTableBuilds(), builds + 1);
}

TEST(LayoutLoad, RefusedImageMessageNamesTheGivenName) {
    auto model = StartupLattice();
    Bytes image = LayoutImage(60, 7, 10, StoredCell, {});
    // Kind 9 is outside the kinds a cell can take.
    image[CellOffset(10, 2, 2) + 44] = 9;
    const IoResult result = LoadLayout(*model, image, "harbour.mnt");
    EXPECT_FALSE(result);
    EXPECT_TRUE(Names(result, "harbour.mnt")) << result.Error;
    EXPECT_EQ(model->Pitch, 20);
}

TEST(LayoutLoad, PitchAndPhysicsRefusalsSayWhy) {
    Trailer unusable;
    unusable.Parameters.HeatScale = 0;
    Trailer runaway;
    runaway.Parameters.SourceNeutronCount = 5000;
    // Each image is refused for one reason, and the whole message is checked: file name, then the
    // reason with the value found and the allowed range.
    const std::pair<Bytes, std::string> cases[] = {
        {LayoutImage(1000, 7, 10, StoredCell, {}),
         "harbour.mnt: damaged layout (a cell pitch of 1000 pixels; it must be 20 to 60)"},
        {LayoutImage(60, 7, 10, StoredCell, unusable),
         "harbour.mnt: damaged layout (HeatScale is 0; it must be greater than 0)"},
        {LayoutImage(60, 7, 10, StoredCell, runaway),
         "harbour.mnt: damaged layout (the source neutron yield is 5000; it must be at most "
         "1000)"},
    };
    for (const auto& [image, message] : cases) {
        auto model = StartupLattice();
        EXPECT_EQ(LoadLayout(*model, image, "harbour.mnt").Error, message);
    }
}

} // namespace
} // namespace lattisim
