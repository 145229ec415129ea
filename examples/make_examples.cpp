// Writes the example layouts a teacher can open: build the target make_examples and run it
// with the folder to write into.
//
// Every pile fills rows 3..14, columns 4..22 of the 28 x 19 lattice, with a neutron source
// just left of it and a detector to its right and one above it; the source-only layout has
// moderator alone there.

#include "lattice/LatticeModel.h"
#include "lattice/LayoutFile.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

using namespace lattisim;

namespace {

constexpr int Top = 3;
constexpr int Left = 4;
constexpr int Bottom = 14;
constexpr int Right = 22;

// Enrichment and moderator presets, in the order of the preset tables.
constexpr int NaturalUranium = 0;
constexpr int ThreePercent = 1;
constexpr int PureU235 = 2;
constexpr int LightWater = 0;
constexpr int HeavyWater = 1;

void Fill(LatticeModel& model, int top, int left, int bottom, int right, CellType kind) {
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            model.SetCellKind({r, c}, kind);
}

// Fuel and moderator alternating like the squares of a chessboard.
void Checkerboard(LatticeModel& model) {
    for (int r = Top; r <= Bottom; ++r)
        for (int c = Left; c <= Right; ++c)
            model.SetCellKind({r, c}, (r + c) % 2 == 0 ? CellType::Uranium : CellType::Moderator);
}

void SourceAndDetectors(LatticeModel& model) {
    model.SetCellKind({8, Left - 1}, CellType::Source);
    model.SetCellKind({8, Right + 1}, CellType::Detector);
    model.SetCellKind({Top - 1, 13}, CellType::Detector);
}

// Natural uranium in light water: every fission gives back too few neutron for the next
// one, so the pile only multiplies what the source brings. The populations level off at a
// height the source holds up, and the pile stays cold.
std::unique_ptr<LatticeModel> Subcritical() {
    std::unique_ptr<LatticeModel> lattice = StartupLattice();
    LatticeModel& model = *lattice;
    Checkerboard(model);
    SourceAndDetectors(model);
    model.Parameters.ApplyEnrichmentPreset(NaturalUranium);
    model.Parameters.ApplyModeratorPreset(LightWater);
    return lattice;
}

// The subcritical pile with light water in place of its fuel: the same source and detectors
// around a pool of moderator. With nothing to multiply them, the source's neutrons are
// absorbed within a few cells of it: the totals stay below every pile's, and the detectors,
// where the piles have theirs, count next to nothing.
std::unique_ptr<LatticeModel> SourceOnly() {
    std::unique_ptr<LatticeModel> lattice = StartupLattice();
    LatticeModel& model = *lattice;
    Fill(model, Top, Left, Bottom, Right, CellType::Moderator);
    SourceAndDetectors(model);
    model.Parameters.ApplyEnrichmentPreset(NaturalUranium);
    model.Parameters.ApplyModeratorPreset(LightWater);
    return lattice;
}

// 3% fuel in heavy water with three columns of absorber, the rod fully in: subcritical.
// Near 18.5% it becomes critical; pulled right out it heats up until the hot moderator slows
// down too few neutron and the feedback holds it at some 280 degrees.
std::unique_ptr<LatticeModel> Pile() {
    std::unique_ptr<LatticeModel> lattice = StartupLattice();
    LatticeModel& model = *lattice;
    Checkerboard(model);
    for (int r = Top; r <= Bottom; ++r)
        for (int c : {8, 13, 18})
            model.SetCellKind({r, c}, CellType::Absorber);
    SourceAndDetectors(model);
    model.Parameters.ApplyEnrichmentPreset(ThreePercent);
    model.Parameters.ApplyModeratorPreset(HeavyWater);
    model.Parameters.SetRodPosition(100);
    return lattice;
}

// The same fuel as the pile without its absorber, and the temperature feedback off: nothing
// stops the growth and the fuel melts. With the feedback on it settles at some 320 degrees.
std::unique_ptr<LatticeModel> Runaway() {
    std::unique_ptr<LatticeModel> lattice = StartupLattice();
    LatticeModel& model = *lattice;
    model.TemperatureFeedback = false;
    Checkerboard(model);
    SourceAndDetectors(model);
    model.Parameters.ApplyEnrichmentPreset(ThreePercent);
    model.Parameters.ApplyModeratorPreset(HeavyWater);
    model.Parameters.SetRodPosition(0);
    return lattice;
}

// A block of pure U-235 with light-water channels, each channel cell walled in by fuel, and
// the cooling cut to a twentieth of its usual strength. The pure fuel multiplies on fast
// neutron alone, so nothing holds it; the channels boil, and one boils dry before the fuel
// gets anywhere near melting. At full cooling a channel cannot boil dry: the fuel would
// melt long before.
std::unique_ptr<LatticeModel> BoilDry() {
    std::unique_ptr<LatticeModel> lattice = StartupLattice();
    LatticeModel& model = *lattice;
    model.TemperatureFeedback = false;
    for (int r = Top; r <= Bottom; ++r)
        for (int c = Left; c <= Right; ++c)
            model.SetCellKind({r, c},
                              r % 3 == 0 && c % 3 == 0 ? CellType::Moderator : CellType::Uranium);
    SourceAndDetectors(model);
    model.Parameters.ApplyEnrichmentPreset(PureU235);
    model.Parameters.ApplyModeratorPreset(LightWater);
    model.Parameters.SetRodPosition(0);
    model.Parameters.Set.CoolingFactor = 0.01;
    return lattice;
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    const std::pair<const char*, std::function<std::unique_ptr<LatticeModel>()>> examples[] = {
        {"subcritical.mnt", Subcritical}, {"source-only.mnt", SourceOnly}, {"pile.mnt", Pile},
        {"runaway.mnt", Runaway},         {"boil-dry.mnt", BoilDry},
    };
    for (const auto& [name, build] : examples) {
        const std::unique_ptr<LatticeModel> model = build();
        const std::string path = folder + "/" + name;
        if (IoResult saved = SaveLayoutFile(path, *model); !saved) {
            std::fprintf(stderr, "%s\n", saved.Error.c_str());
            return 1;
        }
        std::printf("wrote %s\n", path.c_str());
    }
    return 0;
}
