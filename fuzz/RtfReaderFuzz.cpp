// libFuzzer target for the description reader: any bytes must be read without a crash, a
// hang or undefined behaviour, and must give HTML that is valid UTF-8 with every tag the
// reader opens closed again.
//
// Build and run from the source root (clang with libFuzzer):
//   clang++ -g -O1 -std=c++20 -fsanitize=fuzzer,address,undefined -I src/model \
//       fuzz/RtfReaderFuzz.cpp src/model/documents/*.cpp src/model/text/TextEncoding.cpp \
//       -o rtf_reader_fuzz
//   mkdir -p fuzz-corpus && cp data/Lattisim.rtf data/lang/hu/Lattisim.rtf fuzz/seeds/rtf/* \
//       fuzz-corpus/
//   ./rtf_reader_fuzz -max_total_time=300 -timeout=5 fuzz-corpus
// or configure a clang build with -DLATTISIM_FUZZ=ON and build the target rtf_reader_fuzz.

#include "documents/RtfReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        if (c >= 0xF8 || (c >= 0x80 && c < 0xC0) || i + length > s.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

std::size_t Count(std::string_view s, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string_view::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const lattisim::RtfDocument document = lattisim::ReadRtf(input);
    const std::string html = lattisim::RtfToHtml(document);
    if (!ValidUtf8(html))
        std::abort();
    // Text never opens a tag of its own: every "<" of the document is escaped.
    if (Count(html, "<span") != Count(html, "</span>") ||
        Count(html, "<p ") + Count(html, "<p>") != Count(html, "</p>") ||
        Count(html, "<a ") != Count(html, "</a>") ||
        Count(html, "<table ") != Count(html, "</table>") ||
        Count(html, "<tr>") != Count(html, "</tr>") || Count(html, "<td") != Count(html, "</td>"))
        std::abort();
    return 0;
}
