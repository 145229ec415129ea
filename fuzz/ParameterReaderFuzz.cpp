// libFuzzer target for the parameter-file reader, LoadParameterFile (it reads from a path, so
// each input is written to a scratch file first). For any bytes:
// - the file is taken exactly when it holds 648 bytes whose reals are all finite (the
//   exponent test here is written apart from the reader's) and whose physics passes the
//   model's check;
// - a refused file leaves the target set as it was and the message starts with the path;
// - a taken file encodes back to the very bytes read (every bit of the image is a field), and
//   saving the set and loading that file gives the same image again.
//
// Build and run from the source root (clang with libFuzzer):
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DLATTISIM_FUZZ=ON \
//       -DLATTISIM_BUILD_TESTS=OFF -DLATTISIM_BUILD_BENCH=OFF
//   cmake --build build-fuzz -j2 --target parameter_reader_fuzz
//   mkdir -p fuzz-corpus/parameters && cp fuzz/seeds/parameters/* fuzz-corpus/parameters/
//   build-fuzz/bin/parameter_reader_fuzz -max_total_time=300 -timeout=5 -rss_limit_mb=2048 \
//       fuzz-corpus/parameters
// The seeds are the parameter sets of the example layouts, cut from their last 648 bytes.

#include "FuzzSupport.h"
#include "physics/ParameterFile.h"
#include "physics/ParameterSet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using namespace lattisim;
using Image = std::array<std::uint8_t, paramrecord::Size>;

Image Encoded(const ParameterSet& set) {
    Image image{};
    paramrecord::Encode(set, image.data());
    return image;
}

// The reals run from the heat-transfer table to the preset indices; a real is finite unless
// all eleven exponent bits are set.
bool AllRealsFinite(const std::uint8_t* image) {
    for (std::size_t at = paramrecord::HeatTransferOffset; at < paramrecord::EnrichmentIndexOffset;
         at += 8)
        if ((image[at + 7] & 0x7F) == 0x7F && (image[at + 6] & 0xF0) == 0xF0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFile input("input.prb");
    static const fuzz::ScratchFile resaved("resaved.prb");
    if (!input.Write(data, size))
        return 0;

    ParameterSet target;
    target.RodPosition = 37; // a set that differs from the default, so a reset would show
    const Image before = Encoded(target);
    const IoResult loaded = LoadParameterFile(input.Path(), target);

    bool sound = size == paramrecord::Size && AllRealsFinite(data);
    if (sound) {
        sound = !CheckPhysics(paramrecord::Decode(data));
    }
    if (loaded.Ok != sound)
        std::abort();
    if (!loaded) {
        if (Encoded(target) != before || !loaded.Error.starts_with(input.Path()))
            std::abort();
        return 0;
    }

    const Image image = Encoded(target);
    if (std::memcmp(image.data(), data, size) != 0)
        std::abort();
    ParameterSet reread;
    if (!SaveParameterFile(resaved.Path(), target) || !LoadParameterFile(resaved.Path(), reread) ||
        Encoded(reread) != image)
        std::abort();
    return 0;
}
