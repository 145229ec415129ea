// The numbers a generation works on. The cells in use are copied out of the lattices into flat
// arrays (index Row * ColCount + Col), the passes of a generation run over those, and both
// lattices are written once at the end.

#pragma once

#include "lattice/Cell.h"
#include "text/PortableConversions.h"

#include <array>
#include <cstdint>

namespace lattisim {

inline constexpr int MaxLatticeCells = MaxLatticeRows * MaxLatticeCols;
inline constexpr std::int16_t NoNeighbour = -1;

// The flat indices of the four neighbours of every cell in use, in the order of
// LatticeModel::Neighbours; built when the lattice changes size.
struct NeighbourTable {
    std::int32_t Rows = 0; // the size the table was built for
    std::int32_t Cols = 0;
    std::array<std::array<std::int16_t, 4>, MaxLatticeCells> Index{};
    // The same with the cell itself for an absent neighbour: through the lattice edge a cell
    // exchanges heat with a copy of itself.
    std::array<std::array<std::int16_t, 4>, MaxLatticeCells> PeerOrSelf{};
    // Whether the cell has all four neighbours, as every cell away from the edges has.
    std::array<bool, MaxLatticeCells> AllPresent{};
    // Where the flows a cell receives stand among the flows of all cells (direction *
    // MaxLatticeCells + cell), from above, from the left, from the right and from below; NoFlow
    // where that neighbour does not name the cell.
    std::array<std::array<std::int16_t, 4>, MaxLatticeCells> Incoming{};
    static constexpr std::int16_t NoFlow = MaxLatticeCells * 4;
    // Whether any neighbour names the cell (the corner of the outer row and column has none).
    std::array<bool, MaxLatticeCells> Receives{};
    // The flows towards an absent neighbour (direction * MaxLatticeCells + cell), with their
    // cells: through the lattice edge a cell exchanges with a copy of itself.
    std::array<std::int16_t, 4 * MaxLatticeCells> AbsentFlow{};
    std::array<std::int16_t, 4 * MaxLatticeCells> AbsentFlowCell{};
    std::int32_t AbsentFlowCount = 0;
    // How each row receives its flows between its first and its last column, where every cell
    // hears from its left and right neighbours: RowIrregular where that does not hold (a row
    // of fewer than three cells) or the row hears from above alone, otherwise RowFromAbove and
    // RowFromBelow added up for the vertical neighbours that name the cells of the row.
    std::array<std::uint8_t, MaxLatticeRows> RowShape{};
    static constexpr std::uint8_t RowFromAbove = 1;
    static constexpr std::uint8_t RowFromBelow = 2;
    static constexpr std::uint8_t RowIrregular = 4;
};
static_assert(4 * (MaxLatticeCells + 1) <= 32767, "flat flow indices must fit the tables");

// The flows and conductances of the cells are kept direction by direction, so that the flows of
// one direction stand side by side as the cells do.
constexpr int FlowIndex(int direction, int cell) {
    return direction * MaxLatticeCells + cell;
}

// Whether the conductances of a cell come from the table of materials: no steam content (not
// even -0) in the moderator family.
inline bool IsPlain(CellType kind, double steam) {
    return !IsModeratorFamily(kind) || BitCast<std::uint64_t>(steam) == 0;
}

struct GenerationWorkspace {
    // The current lattice as the generation began.
    std::array<CellType, MaxLatticeCells> Kind{};
    std::array<double, MaxLatticeCells> Fast{};
    std::array<double, MaxLatticeCells> Slow{};
    std::array<double, MaxLatticeCells> Energy{};
    std::array<double, MaxLatticeCells> Temperature{};
    std::array<double, MaxLatticeCells> Steam{};
    // Whether every cell is plain: then every conductance comes from PlainConductance.
    bool AllPlain = false;
    // Whether every cell is at rest: one finite temperature throughout, no steam.
    bool AllAtRest = false;
    // The conductance of every cell towards its four neighbours as the materials alone make it
    // (at FlowIndex; an absent neighbour counts as empty), for plain pairs. It depends
    // on the materials and the parameters only, and is found again when either has changed:
    // ConductanceKinds and ConductanceTable hold what it was found from.
    std::array<double, 4 * MaxLatticeCells> PlainConductance{};
    std::array<CellType, MaxLatticeCells> ConductanceKinds{};
    ByMaterial<ByMaterial<double>> ConductanceTable{};
    bool ConductanceFound = false; // cleared when the lattice changes size

    // The cells that hold neutron to move or are sources, in order.
    std::array<std::int16_t, MaxLatticeCells> Active{};
    int ActiveCount = 0;

    // The next lattice as the generation builds it.
    std::array<CellType, MaxLatticeCells> NextKind{};
    std::array<double, MaxLatticeCells> NextFast{};
    std::array<double, MaxLatticeCells> NextSlow{};
    std::array<double, MaxLatticeCells> NextEnergy{};
    // The heat flows of the cells towards their four neighbours, as the heat exchange found
    // them (at FlowIndex); the entries after the last direction's hold flows of -0 (NoFlow),
    // for the neighbours that do not name a cell.
    std::array<double, 4 * (MaxLatticeCells + 1)> Flow{};
};

} // namespace lattisim
