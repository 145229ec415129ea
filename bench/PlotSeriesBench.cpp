// Rebuilding the time functions from a long history: 100 000 records, hours of running.

#include "picture/PlotSeries.h"
#include "run/HistoryFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace lattisim {
namespace {

// Writes a made-up history of range(0) records to a temporary file, then times how long
// BuildPlotData takes to read the uranium series back from it.
void BM_RebuildTimeFunctionsFromLongHistory(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    // The process id in the name keeps two runs at once from sharing one temporary file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("lattisim-bench-history-" + std::to_string(::getpid()) + ".dta"))
                                 .string();
    std::vector<HistoryRecord> history(records);
    for (std::size_t i = 0; i < records; ++i)
        history[i] = HistoryRecord::FromValues(
            {i * 4.0, 1e5 + i, 2e5 - i, 3.0, 4.0, 300.0 + i % 7, 20.0, 280.0, 12.5, 17.0, 9.0});
    // If the file cannot be written, the case is reported as an error and gives no timing.
    if (!WriteHistoryFile(path, history)) {
        state.SkipWithError("cannot write the history");
        return;
    }
    LatticeModel model(540, 365);
    PlotSeries series;
    series.Quantity = PlotQuantityKind::Uranium;
    for (auto _ : state)
        benchmark::DoNotOptimize(series.BuildPlotData(model, path).Ok);
    // Counting each record as an item makes the reported rate records read per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records));
    std::filesystem::remove(path);
}
BENCHMARK(BM_RebuildTimeFunctionsFromLongHistory)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lattisim
