// libFuzzer target for the text catalogue's reader, ReadIniSection: the in-memory parse that
// Catalog::CatalogText runs over the file's bytes, so every lookup returns one of the values
// checked here. For any bytes:
// - every value is valid UTF-8 and decoding it again leaves it as it is;
// - every key is stored in lower case; an entry added in a later section of the same name is
//   found under the lookup key of its number, unless an earlier one of that number wins;
// - the section name matches without regard to case or surrounding blanks;
// - a byte-order mark in front of the text changes nothing.
//
// Build and run from the source root (clang with libFuzzer):
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DLATTISIM_FUZZ=ON \
//       -DLATTISIM_BUILD_TESTS=OFF -DLATTISIM_BUILD_BENCH=OFF
//   cmake --build build-fuzz -j2 --target catalog_reader_fuzz
//   mkdir -p fuzz-corpus/catalog
//   cp data/Lattisim.ini fuzz-corpus/catalog/en.ini
//   cp data/lang/hu/Lattisim.ini fuzz-corpus/catalog/hu.ini
//   build-fuzz/bin/catalog_reader_fuzz -max_total_time=300 -timeout=5 -rss_limit_mb=2048 \
//       fuzz-corpus/catalog

#include "FuzzSupport.h"
#include "text/Catalog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lattisim;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::map<std::string, std::string> entries = ReadIniSection(text, "General");

    for (const auto& [key, value] : entries) {
        if (!fuzz::StrictUtf8(value) || DecodeCatalogLine(value) != value)
            std::abort();
        for (char c : key)
            if (c >= 'A' && c <= 'Z')
                std::abort();
    }
    // An entry added in a section of the same name further on is found under the lookup key of
    // its number, unless the text already held that entry: the first of two equal keys counts.
    std::string lookupKey = CatalogKey(7);
    lookupKey[0] = 's'; // keys are stored in lower case
    auto expected = entries;
    expected.emplace(lookupKey, " Added entry ");
    if (ReadIniSection(std::string(text) + "\n[ general ]\nS0007 = \" Added entry \"\n",
                       "General") != expected)
        std::abort();

    if (ReadIniSection(text, " GENERAL ") != entries)
        std::abort();
    if (!text.starts_with("\xEF\xBB\xBF") &&
        ReadIniSection("\xEF\xBB\xBF" + std::string(text), "General") != entries)
        std::abort();
    return 0;
}
