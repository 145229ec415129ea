// Writes the example layouts a teacher can open: build the target make_examples and run it
// with the folder to write into.

#include "core/LatticeModel.h"

#include <cstdio>
#include <functional>
#include <string>

using namespace lattisim;

namespace {

LatticeModel NewLattice() {
    LatticeModel model(540, 365);
    model.TBack = true;
    model.MaxU = model.MinU = model.MaxM = 20.0;
    return model;
}

void Fill(LatticeModel& model, int top, int left, int bottom, int right, CellType kind) {
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            model.SetCellKind({r, c}, kind);
}

// Fuel of 3% U-235 in a checkerboard with heavy water, a column of absorber for the control
// rod, a neutron source to start it and two detectors. With the rod half in it settles at a
// steady power; pulled out it runs hotter until the feedback holds it.
LatticeModel Pile() {
    LatticeModel model = NewLattice();
    for (int r = 3; r <= 14; ++r)
        for (int c = 4; c <= 22; ++c)
            model.SetCellKind({r, c}, (r + c) % 2 == 0 ? ctUranium : ctModerator);
    for (int r = 3; r <= 14; ++r)
        for (int c : {8, 13, 18})
            model.SetCellKind({r, c}, ctAbsorber);
    model.SetCellKind({8, 3}, ctSource);
    model.SetCellKind({8, 23}, ctDetector);
    model.SetCellKind({2, 13}, ctDetector);
    model.Parameters.ApplyEnrichmentPreset(1);
    model.Parameters.ApplyModeratorPreset(1);
    model.Parameters.SetRodPosition(40);
    return model;
}

// A source in a moderator pool without fuel: the neutron die away, the ratio stays below 1.
LatticeModel SourceOnly() {
    LatticeModel model = NewLattice();
    Fill(model, 4, 6, 13, 20, ctModerator);
    model.SetCellKind({8, 13}, ctSource);
    model.SetCellKind({8, 17}, ctDetector);
    model.SetCellKind({8, 21}, ctDetector);
    return model;
}

// Highly enriched fuel packed tight with no absorber: the pile runs away.
LatticeModel Runaway() {
    LatticeModel model = NewLattice();
    for (int r = 3; r <= 14; ++r)
        for (int c = 4; c <= 22; ++c)
            model.SetCellKind({r, c}, (r + c) % 2 == 0 ? ctUranium : ctModerator);
    model.SetCellKind({8, 3}, ctSource);
    model.SetCellKind({8, 23}, ctDetector);
    model.Parameters.ApplyEnrichmentPreset(2);
    model.Parameters.SetRodPosition(0);
    return model;
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    const std::pair<const char*, std::function<LatticeModel()>> examples[] = {
        {"pile.mnt", Pile},
        {"source-only.mnt", SourceOnly},
        {"runaway.mnt", Runaway},
    };
    for (const auto& [name, build] : examples) {
        const LatticeModel model = build();
        const std::string path = folder + "/" + name;
        if (IoResult saved = model.SaveLayoutFile(path); !saved) {
            std::fprintf(stderr, "%s\n", saved.Error.c_str());
            return 1;
        }
        std::printf("wrote %s\n", path.c_str());
    }
    return 0;
}
