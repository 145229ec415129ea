// A full repaint of the largest lattice, with five-digit neutron numbers in every cell.

#include "core/ui/LatticeView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace lattisim {
namespace {

void BM_FullRepaintOfTheLattice(benchmark::State& state) {
    Simulation simulation("");
    LatticeView grid(simulation);
    LatticeModel& model = simulation.Model();
    model.ShowTemperatures = state.range(0) == 1;
    for (int r = 0; r < model.RowCount; ++r)
        for (int c = 0; c < model.ColCount; ++c) {
            model.SetCellKind({r, c}, static_cast<CellType>((r + c) % 6));
            model.SetCellPopulation({r, c}, true, 12345 + r * c);
            model.SetCellPopulation({r, c}, false, 678 + r);
            model.CoreLattice[r][c].Temperature = 20 + 37 * ((r * 7 + c) % 60);
        }
    QImage image(grid.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        grid.render(&painter);
    }
    state.SetLabel(model.ShowTemperatures ? "temperatures" : "neutron");
}
BENCHMARK(BM_FullRepaintOfTheLattice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
