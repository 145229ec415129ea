// The numbers a generation works on. The cells in use are copied out of the lattices into flat
// arrays (index Row * ColCount + Col), the passes of a generation run over those, and both
// lattices are written once at the end.

#pragma once

#include "core/Cell.h"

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
};
static_assert(MaxLatticeCells <= 32767, "flat indices must fit the table's entries");

struct GenerationWorkspace {
    // The current lattice as the generation began.
    std::array<CellType, MaxLatticeCells> Kind{};
    std::array<double, MaxLatticeCells> Fast{};
    std::array<double, MaxLatticeCells> Slow{};
    std::array<double, MaxLatticeCells> Temperature{};
    std::array<double, MaxLatticeCells> Steam{};
    // Whether the conductances of the cell come from the table of materials: true unless the
    // cell belongs to the moderator family and holds some steam (or a steam content of -0).
    std::array<bool, MaxLatticeCells> PlainConductance{};
    // The bits of the temperature of a cell with plain conductances and a finite temperature,
    // otherwise Restless: cells at rest with each other have equal keys.
    std::array<std::uint64_t, MaxLatticeCells> RestKey{};
    static constexpr std::uint64_t Restless = 0x7FF8000000000000u; // a NaN: no finite bits

    // Whether a heat content of -0 was loaded.
    bool NegativeZeroEnergy = false;

    // The next lattice as the generation builds it.
    std::array<CellType, MaxLatticeCells> NextKind{};
    std::array<double, MaxLatticeCells> NextFast{};
    std::array<double, MaxLatticeCells> NextSlow{};
    std::array<double, MaxLatticeCells> NextEnergy{};
    std::array<double, MaxLatticeCells> NextTemperature{};
    std::array<double, MaxLatticeCells> NextSteam{};
};

} // namespace lattisim
