// libFuzzer target for the readers of the history file: HistoryFile::ReadAll and
// PlotSeries::BuildPlotData, which both read the file whole (each input is written to a scratch
// file first). For any bytes:
// - both take the file exactly when it is a whole number of 88-byte records;
// - every record decodes and encodes back to its very bytes (every bit is a field, NaN
//   included), and the records written as a history file read back as the same image;
// - for each quantity the plot holds one point per record, the very point a running plot
//   appends for that record (PlotSeries::TimePoint, bit for bit), x runs to the record count (at
//   least 10), and the y extents enclose every value that is not NaN; a refused file leaves an
//   empty plot.
//
// Build and run from the source root (clang with libFuzzer):
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DLATTISIM_FUZZ=ON \
//       -DLATTISIM_BUILD_TESTS=OFF -DLATTISIM_BUILD_BENCH=OFF
//   cmake --build build-fuzz -j2 --target history_reader_fuzz
//   mkdir -p fuzz-corpus/history && cp fuzz/seeds/history/* fuzz-corpus/history/
//   build-fuzz/bin/history_reader_fuzz -max_total_time=300 -timeout=5 -rss_limit_mb=2048 \
//       fuzz-corpus/history
// The seed is the history of 400 generations of the pile example:
//   build/bin/lattisim-cli run --layout examples/pile.mnt --seed 1 --generations 400 \
//       --history fuzz/seeds/history/pile-400.hist

#include "FuzzSupport.h"
#include "picture/PlotSeries.h"
#include "run/HistoryFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace lattisim;

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool Encloses(const PlotSeries& series, double v) {
    return std::isnan(v) || (series.DataYMin <= v && v <= series.DataYMax);
}

// The plot of one quantity against the records read.
bool PlotMatches(const PlotSeries& series, const std::vector<HistoryRecord>& records) {
    if (series.PlotData.size() != records.size() ||
        series.PointCount != static_cast<std::int32_t>(records.size()) ||
        series.DataXMax != std::max(10.0, static_cast<double>(records.size())))
        return false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PlotPoint expected = PlotSeries::TimePoint(records[i], series.Quantity);
        const PlotPoint& point = series.PlotData[i];
        if (!SameBits(point.Value1, expected.Value1) || !SameBits(point.Value2, expected.Value2) ||
            !Encloses(series, point.Value1) || !Encloses(series, point.Value2))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFile input("input.hist");
    static const fuzz::ScratchFile rewritten("rewritten.hist");
    if (!input.Write(data, size))
        return 0;

    const bool whole = size % HistoryRecord::Size == 0;
    std::vector<HistoryRecord> records;
    const IoResult read = HistoryFile(input.Path()).ReadAll(records);
    if (read.Ok != whole)
        std::abort();

    if (whole) {
        if (records.size() != size / HistoryRecord::Size)
            std::abort();
        std::uint8_t bytes[HistoryRecord::Size];
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].Encode(bytes);
            if (std::memcmp(bytes, data + i * HistoryRecord::Size, sizeof bytes) != 0)
                std::abort();
        }
        // Written again and read back in chunks, the records give the input's bytes.
        std::vector<std::uint8_t> image;
        const auto take = [&](std::span<const std::uint8_t> chunk) {
            if (chunk.size() % HistoryRecord::Size != 0)
                std::abort();
            image.insert(image.end(), chunk.begin(), chunk.end());
        };
        if (!WriteHistoryFile(rewritten.Path(), records) ||
            !ReadHistoryRecords(rewritten.Path(), take) || image.size() != size ||
            (size > 0 && std::memcmp(image.data(), data, size) != 0))
            std::abort();
    }

    static const auto model = StartupLattice();
    // The five quantities, and one beyond them that the plot takes as the last.
    for (int quantity = 0; quantity <= static_cast<int>(PlotQuantityKind::Detectors) + 1;
         ++quantity) {
        PlotSeries series;
        series.Quantity = static_cast<PlotQuantityKind>(quantity);
        const IoResult plotted = series.BuildPlotData(*model, input.Path());
        if (plotted.Ok != whole || (whole ? !PlotMatches(series, records)
                                          : series.PointCount != 0 || !series.PlotData.empty()))
            std::abort();
    }
    return 0;
}
