// libFuzzer target for the layout reader, LatticeModel::LoadLayout. For any bytes:
// - a refused image leaves the model as it was (its saved image does not change) and the
//   message starts with the file's name;
// - after a load, the model's saved image has the size of its lattice, holds every stored cell
//   in use field by field (reserved bytes are written as zero), and loads into a fresh model
//   that saves the very same image again.
//
// Build and run from the source root (clang with libFuzzer):
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DLATTISIM_FUZZ=ON \
//       -DLATTISIM_BUILD_TESTS=OFF -DLATTISIM_BUILD_BENCH=OFF
//   cmake --build build-fuzz -j2 --target layout_reader_fuzz
//   mkdir -p fuzz-corpus/layout && cp examples/*.mnt fuzz/seeds/layout/* fuzz-corpus/layout/
//   build-fuzz/bin/layout_reader_fuzz -max_total_time=300 -timeout=5 -rss_limit_mb=2048 \
//       fuzz-corpus/layout
// The examples all hold 19 x 28 cells at the smallest pitch, and a mutation seldom makes
// another consistent size, so two seeds at pitch 60 come beside them: pile.mnt loaded into a
// model of the window's area and into one 200 x 600 pixels, resized to pitch 60 and saved
// (7 x 10 and 11 x 4 cells; the second has more rows and fewer columns than the startup model
// takes at that pitch, so loading it skips stored rows and keeps the model's own columns).

#include "lattice/LatticeModel.h"
#include "lattice/LayoutFile.h"
#include "text/LittleEndian.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

using namespace lattisim;

// The bytes of a cell record that the writer fills with zero whatever was read.
bool ReservedCellByte(std::size_t offset) {
    return (offset > cellrecord::BorderStyleOffset && offset < cellrecord::FillColorOffset) ||
           (offset > cellrecord::InitMarkOffset && offset < cellrecord::FastCountOffset);
}

// Every stored cell that lies inside the loaded lattice comes back from the saved image.
bool CellsKept(std::span<const std::uint8_t> input, const std::vector<std::uint8_t>& saved,
               const LatticeModel& model) {
    const std::int32_t rows = le::GetI32(input.data() + layoutfile::RowCountOffset);
    const std::int32_t cols = le::GetI32(input.data() + layoutfile::ColCountOffset);
    for (int r = 0; r < std::min(rows, model.RowCount); ++r)
        for (int c = 0; c < std::min(cols, model.ColCount); ++c) {
            const std::uint8_t* read =
                input.data() + layoutfile::CellsOffset + cellrecord::Size * (r * cols + c);
            const std::uint8_t* written = saved.data() + layoutfile::CellsOffset +
                                          cellrecord::Size * (r * model.ColCount + c);
            for (std::size_t i = 0; i < cellrecord::Size; ++i)
                if (written[i] != (ReservedCellByte(i) ? 0 : read[i]))
                    return false;
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const auto model = StartupLattice();
    const std::vector<std::uint8_t> before = SaveLayout(*model);

    const IoResult loaded = LoadLayout(*model, input, "fuzz.mnt");
    if (!loaded) {
        if (SaveLayout(*model) != before || !loaded.Error.starts_with("fuzz.mnt: "))
            std::abort();
        return 0;
    }

    const std::vector<std::uint8_t> saved = SaveLayout(*model);
    if (saved.size() != layoutfile::SizeFor(model->RowCount, model->ColCount) ||
        !CellsKept(input, saved, *model))
        std::abort();
    const auto again = StartupLattice();
    if (!LoadLayout(*again, saved, "saved.mnt") || SaveLayout(*again) != saved)
        std::abort();
    return 0;
}
