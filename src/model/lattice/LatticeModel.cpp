/*
 * Holds the pile's current and next lattices and the edits made to cells between generations.
 * Construction and resizing fit the row and column counts to a pitch, rebuild the neighbour table
 * only when that size changes, and copy edited current cells into the next lattice so both agree
 * before a generation begins. The cell setters keep heat content, temperature and fill colour
 * consistent: the heat content is heat capacity times temperature over HeatScale, and the colour
 * steps along the material's ramp with temperature.
 */
#include "lattice/LatticeModel.h"

#include "lattice/ColourTable.h"

#include <algorithm>
#include <cmath>

namespace lattisim {

namespace {
// A cell's fill colour steps one entry along its colour ramp every two degrees.
constexpr double DegreesPerRampEntry = 2;
} // namespace

LatticeModel::LatticeModel(int width, int height) : NominalWidth(width), NominalHeight(height) {
    FitToPitch(MinPitch);
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            // InitCell fills the current cell completely; copying it afterwards gives the next
            // lattice the same populations and temperature.
            InitCell({r, c});
            NextLattice[r][c] = CoreLattice[r][c];
        }
}

void LatticeModel::FitToPitch(int pitch) {
    Pitch = std::clamp(pitch, MinPitch, MaxPitch);
    // The arrays are fixed; an area larger than they hold shows only the cells they have.
    ColCount = std::clamp(NominalWidth / Pitch + 1, 1, MaxLatticeCols);
    RowCount = std::clamp(NominalHeight / Pitch + 1, 1, MaxLatticeRows);
    // The outer row and column lie just outside the drawn area.
    Width = (ColCount - 1) * Pitch;
    Height = (RowCount - 1) * Pitch;
    // The table depends on the size alone: a new pitch that keeps it (a layout loaded into a
    // lattice of its size) keeps the table.
    if (NeighbourIndex_.Rows != RowCount || NeighbourIndex_.Cols != ColCount)
        BuildNeighbourTable();
}

double LatticeModel::CellPopulation(const CellPos& pos, bool fast) const {
    const Cell& cell = At(CoreLattice, pos);
    return fast ? cell.FastCount : cell.SlowCount;
}

// The order is left, right, above, below, and an absent neighbour has row -1. The outer row and
// column are never named as a right or lower neighbour, but they do name their own left and upper
// neighbours.
std::array<CellPos, 4> LatticeModel::Neighbours(const CellPos& pos) const {
    const int r = pos.Row;
    const int c = pos.Col;
    constexpr CellPos None{-1, 0};
    return {
        c > 0 ? CellPos{r, c - 1} : None,
        c < ColCount - 2 ? CellPos{r, c + 1} : None,
        r > 0 ? CellPos{r - 1, c} : None,
        r < RowCount - 2 ? CellPos{r + 1, c} : None,
    };
}

std::array<Point, 4> LatticeModel::CellOutline(int x, int y) const {
    // Integer division snaps the point down to its cell: at pitch 20, x = 47 gives a left edge of
    // 40.
    const int left = x / Pitch * Pitch;
    const int top = y / Pitch * Pitch;
    return {Point{left, top}, Point{left + Pitch, top}, Point{left + Pitch, top + Pitch},
            Point{left, top + Pitch}};
}

void LatticeModel::InitCell(const CellPos& pos) {
    Cell& cell = At(CoreLattice, pos);
    cell.Corners = CellOutline(pos.Col * Pitch, pos.Row * Pitch);
    // This runs first so the heat content and colour set below use the Empty material.
    SetCellKind(pos, CellType::Empty);
    cell.InitMark = 1;
    cell.BorderStyle = 0;
    cell.BorderColor = 0;
    cell.FastCount = 0;
    cell.SlowCount = 0;
    const ParameterSet& p = Parameters.Set;
    SetCellTemperature(pos, CoolantTemperature);
    SetCellEnergy(pos, CoolantTemperature * p.HeatCapacity[CellType::Empty] / p.HeatScale);
}

void LatticeModel::SetCellKind(const CellPos& pos, CellType kind) {
    const ParameterSet& p = Parameters.Set;
    Cell& cell = At(CoreLattice, pos);
    cell.FillColor = CellColourTable()[kind][0];
    cell.Kind = kind;
    // The temperature stays; the heat content follows the new material.
    cell.Energy = cell.Temperature * p.HeatCapacity[kind] / p.HeatScale;
    if (IsModeratorFamily(kind))
        SetTemperatureWithBoiling(CoreLattice, pos, cell.Temperature);
    else
        cell.SteamFraction = 0;
    At(NextLattice, pos) = cell;
}

void LatticeModel::SetCellPopulation(const CellPos& pos, bool fast, double n) {
    Cell& cell = At(CoreLattice, pos);
    (fast ? cell.FastCount : cell.SlowCount) = n;
}

void LatticeModel::SetCellTemperature(const CellPos& pos, double t) {
    const ParameterSet& p = Parameters.Set;
    Cell& cell = At(CoreLattice, pos);
    cell.Temperature = t;
    cell.Energy = p.HeatCapacity[cell.Kind] * t / p.HeatScale;
    // Only ever called with 20 degrees (entry 10); the limits keep any other value in the ramp.
    const double index =
        std::clamp(std::trunc(t / DegreesPerRampEntry), 0.0, ColourRampLength - 1.0);
    // std::clamp passes a NaN through unchanged, so a NaN temperature is sent to the ramp's first
    // entry here.
    cell.FillColor = CellColourTable()[cell.Kind][std::isnan(index) ? 0 : static_cast<int>(index)];
}

void LatticeModel::SetCellEnergy(const CellPos& pos, double e) {
    const ParameterSet& p = Parameters.Set;
    Cell& cell = At(CoreLattice, pos);
    cell.Energy = e;
    // SetCellTemperature recomputes the heat content from this temperature, so the stored energy
    // is derived back from the temperature.
    SetCellTemperature(pos, e * p.HeatScale / p.HeatCapacity[cell.Kind]);
}

double LatticeModel::NeutronTotal(bool fast) const {
    double total = 0;
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c)
            total += fast ? CoreLattice[r][c].FastCount : CoreLattice[r][c].SlowCount;
    return total;
}

void LatticeModel::ResetForStart() {
    const ParameterSet& p = Parameters.Set;
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            // Populations and heat content are reset in both lattices, but the temperature is
            // reset only in the current one. Kinds and steam are left unchanged.
            for (LatticeArray* lattice : {&CoreLattice, &NextLattice}) {
                Cell& cell = (*lattice)[r][c];
                cell.FastCount = 0;
                cell.SlowCount = 0;
                cell.Energy = p.HeatCapacity[cell.Kind] * CoolantTemperature / p.HeatScale;
            }
            CoreLattice[r][c].Temperature = CoolantTemperature;
        }
    DetectedTotal = 0;
}

void LatticeModel::ResizeLattice(int pitch) {
    FitToPitch(pitch);
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            // The outlines follow the new pitch, and each cell is copied so the next lattice
            // carries the same outline.
            CoreLattice[r][c].Corners = CellOutline(c * Pitch, r * Pitch);
            NextLattice[r][c] = CoreLattice[r][c];
        }
}

void LatticeModel::ClearLattice() {
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c)
            InitCell({r, c});
}

std::unique_ptr<LatticeModel> StartupLattice() {
    auto model = std::make_unique<LatticeModel>(StartupLatticeWidth, StartupLatticeHeight);
    model->TemperatureFeedback = true;
    // The temperature extremes start at the coolant temperature, matching the temperature every
    // cell has just after construction.
    model->MaxUraniumTemperature = CoolantTemperature;
    model->MinUraniumTemperature = CoolantTemperature;
    model->MaxModeratorTemperature = CoolantTemperature;
    return model;
}

} // namespace lattisim
