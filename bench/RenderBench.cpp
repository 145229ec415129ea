// A full repaint of the largest lattice, with five-digit neutron numbers in every cell: the
// same picture again, new numbers in every cell (as during a run), and every cell drawn anew
// (the display switching between neutrons and temperatures at each repaint).

#include "desktop/latticeview/LatticeView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <string>

namespace lattisim {
namespace {

void BM_FullRepaintOfTheLattice(benchmark::State& state) {
    Simulation simulation("");
    LatticeView grid(simulation);
    LatticeModel& model = simulation.Model();
    grid.Options.ShowTemperatures = state.range(0) == 1;
    for (int r = 0; r < model.RowCount; ++r)
        for (int c = 0; c < model.ColCount; ++c) {
            model.SetCellKind({r, c}, static_cast<CellType>((r + c) % 6));
            model.SetCellPopulation({r, c}, true, 12345 + r * c);
            model.SetCellPopulation({r, c}, false, 678 + r);
            model.CoreLattice[r][c].Temperature = 20 + 37 * ((r * 7 + c) % 60);
        }
    QImage image(grid.size(), QImage::Format_RGB32);
    // With changing numbers every repaint shows new neutron numbers, as during a run.
    const bool changing = state.range(1) == 1;
    const bool anew = state.range(1) == 2;
    for (auto _ : state) {
        if (anew)
            grid.Options.ShowTemperatures = !grid.Options.ShowTemperatures;
        if (changing) {
            state.PauseTiming();
            for (int r = 0; r < model.RowCount; ++r)
                for (int c = 0; c < model.ColCount; ++c) {
                    model.SetCellPopulation({r, c}, true, model.CoreLattice[r][c].FastCount + 7);
                    model.SetCellPopulation({r, c}, false, model.CoreLattice[r][c].SlowCount + 3);
                }
            state.ResumeTiming();
        }
        QPainter painter(&image);
        grid.render(&painter);
    }
    state.SetLabel(anew ? "every cell anew"
                        : std::string(grid.Options.ShowTemperatures ? "temperatures" : "neutron") +
                              (changing ? ", changing numbers" : ""));
}
BENCHMARK(BM_FullRepaintOfTheLattice)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lattisim

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
