// Speed of one generation on the full main-window lattice (19 x 28 cells), and of a layout
// save and load, and a load alone. Each case restores its starting lattice every 20 generations,
// outside the timing, so that the populations stay on the path the case is about.

#include "lattice/LatticeModel.h"
#include "lattice/LayoutFile.h"
#include "run/SimulationDriver.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace lattisim {
namespace {

constexpr int RestoreEvery = 20;

// A checkerboard of fuel and moderator with a few absorbers, detectors and sources, every
// cell holding the given populations.
void FillPile(LatticeModel& model, double fast, double slow) {
    for (int r = 0; r < model.RowCount; ++r)
        for (int c = 0; c < model.ColCount; ++c) {
            CellType kind = (r + c) % 2 == 0 ? CellType::Uranium : CellType::Moderator;
            if (r % 6 == 3 && c % 7 == 3)
                kind = CellType::Absorber;
            else if (r % 9 == 5 && c % 11 == 5)
                kind = CellType::Detector;
            else if (r == 9 && c == 1)
                kind = CellType::Source;
            model.SetCellKind({r, c}, kind);
            model.SetCellPopulation({r, c}, true, fast);
            model.SetCellPopulation({r, c}, false, slow);
        }
    model.Parameters.SetRodPosition(40);
}

void RunGenerations(benchmark::State& state, LatticeModel& model) {
    const LatticeModel start = model;
    RandomGenerator random(12345);
    RunState run;
    int sinceRestore = 0;
    for (auto _ : state) {
        if (sinceRestore == RestoreEvery) {
            state.PauseTiming();
            model = start;
            run = RunState{};
            sinceRestore = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(model.GenerationStep(run, random));
        ++sinceRestore;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GenerationEmptyLattice(benchmark::State& state) {
    auto model = StartupLattice();
    RunGenerations(state, *model);
}
BENCHMARK(BM_GenerationEmptyLattice);

// Populations far above the threshold: the expected-value path.
void BM_GenerationLargePopulations(benchmark::State& state) {
    auto model = StartupLattice();
    FillPile(*model, 20000, 8000);
    RunGenerations(state, *model);
}
BENCHMARK(BM_GenerationLargePopulations);
BENCHMARK(BM_GenerationLargePopulations)->Iterations(5 * RestoreEvery); // for counting instructions

// Populations at or below the threshold: every neutron is drawn on its own.
void BM_GenerationSmallPopulations(benchmark::State& state) {
    auto model = StartupLattice();
    FillPile(*model, 40, 40);
    model->Parameters.Set.SourceNeutronCount = 40;
    RunGenerations(state, *model);
}
BENCHMARK(BM_GenerationSmallPopulations);

// Both paths side by side: the left half of the columns far above the threshold, the right
// half drawn neutron by neutron. The large side spreads slowly enough that the pile stays mixed
// between two restores.
void BM_GenerationMixedPopulations(benchmark::State& state) {
    auto model = StartupLattice();
    FillPile(*model, 10, 10);
    for (int r = 0; r < model->RowCount; ++r)
        for (int c = 0; c < model->ColCount / 2; ++c) {
            model->SetCellPopulation({r, c}, true, 2000);
            model->SetCellPopulation({r, c}, false, 800);
        }
    RunGenerations(state, *model);
}
BENCHMARK(BM_GenerationMixedPopulations);
// A fixed count of generations, for counting instructions: under
//   valgrind --tool=callgrind --toggle-collect='lattisim::LatticeModel::GenerationStep*'
//       lattisim_bench --benchmark_filter=Mixed.*iterations
// the collected total divided by this count is the cost of one generation.
BENCHMARK(BM_GenerationMixedPopulations)->Iterations(5 * RestoreEvery);

// Mixed piles of other weights, for counting instructions: the first columns far above the
// threshold, the next ones drawn neutron by neutron, the rest empty. Arguments: the count of
// columns of each.
void BM_GenerationMixedPiles(benchmark::State& state) {
    auto model = StartupLattice();
    FillPile(*model, 0, 0);
    const auto large = static_cast<int>(state.range(0));
    const auto drawn = static_cast<int>(state.range(1));
    for (int r = 0; r < model->RowCount; ++r)
        for (int c = 0; c < large + drawn; ++c) {
            model->SetCellPopulation({r, c}, true, c < large ? 2000 : 10);
            model->SetCellPopulation({r, c}, false, c < large ? 800 : 10);
        }
    RunGenerations(state, *model);
}
BENCHMARK(BM_GenerationMixedPiles)
    ->Args({14, 14})
    ->Args({21, 7})
    ->Args({14, 7})
    ->Args({7, 7})
    ->Args({10, 4})
    ->Iterations(5 * RestoreEvery);

void BM_LayoutSaveLoadInMemory(benchmark::State& state) {
    auto model = StartupLattice();
    FillPile(*model, 20000, 8000);
    auto other = StartupLattice();
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes = SaveLayout(*model);
        benchmark::DoNotOptimize(LoadLayout(*other, bytes, "bench").Ok);
    }
}
BENCHMARK(BM_LayoutSaveLoadInMemory);

// Loading alone into a lattice of the layout's size, as the runner and the window do; the
// fixed count is for counting instructions (valgrind --tool=callgrind).
void BM_LayoutLoadInMemory(benchmark::State& state) {
    auto model = StartupLattice();
    FillPile(*model, 20000, 8000);
    const std::vector<std::uint8_t> bytes = SaveLayout(*model);
    auto other = StartupLattice();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadLayout(*other, bytes, "bench").Ok);
}
BENCHMARK(BM_LayoutLoadInMemory);
BENCHMARK(BM_LayoutLoadInMemory)->Iterations(100);

void BM_LayoutSaveLoadFile(benchmark::State& state) {
    auto model = StartupLattice();
    FillPile(*model, 20000, 8000);
    auto other = StartupLattice();
    const std::string path =
        (std::filesystem::temp_directory_path() / "lattisim-bench-layout.mnt").string();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveLayoutFile(path, *model).Ok);
        benchmark::DoNotOptimize(LoadLayoutFile(path, *other).Ok);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LayoutSaveLoadFile);

} // namespace
} // namespace lattisim

BENCHMARK_MAIN();
