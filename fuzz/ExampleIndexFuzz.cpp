// libFuzzer target for the reader of the examples' index, ParseExampleIndex. For any bytes it
// either refuses the text or gives sections that:
// - name plain files, each once: no folder part, never "." or "..";
// - hold descriptions that are valid UTF-8 without surrounding blanks, under lower-case
//   language codes;
// and a byte-order mark in front, a comment at the end, or a section added at the end changes
// nothing but that added section.
//
// Build and run from the source root (clang with libFuzzer):
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DLATTISIM_FUZZ=ON \
//       -DLATTISIM_BUILD_TESTS=OFF -DLATTISIM_BUILD_BENCH=OFF
//   cmake --build build-fuzz -j2 --target example_index_fuzz
//   mkdir -p fuzz-corpus/examples && cp examples/examples.ini fuzz-corpus/examples/
//   build-fuzz/bin/example_index_fuzz -max_total_time=300 -timeout=5 -rss_limit_mb=2048 \
//       fuzz-corpus/examples

#include "FuzzSupport.h"
#include "text/ExampleIndex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using lattisim::IndexedExample;
using Index = std::optional<std::vector<IndexedExample>>;

bool Same(const Index& a, const Index& b) {
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    if (a->size() != b->size())
        return false;
    for (std::size_t i = 0; i < a->size(); ++i)
        if ((*a)[i].FileName != (*b)[i].FileName || (*a)[i].Descriptions != (*b)[i].Descriptions)
            return false;
    return true;
}

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lattisim;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Index index = ParseExampleIndex(text);

    if (index) {
        std::set<std::string> names;
        for (const IndexedExample& example : *index) {
            const std::string& name = example.FileName;
            if (name.empty() || name == "." || name == ".." ||
                name.find_first_of("/\\") != std::string::npos || !names.insert(name).second)
                std::abort();
            for (const auto& [language, description] : example.Descriptions) {
                for (char c : language)
                    if (c >= 'A' && c <= 'Z')
                        std::abort();
                if (!fuzz::StrictUtf8(description))
                    std::abort();
                if (!description.empty() &&
                    (Blank(description.front()) || Blank(description.back())))
                    std::abort();
            }
        }
    }

    if (!text.starts_with("\xEF\xBB\xBF") && !Same(ParseExampleIndex("\xEF\xBB\xBF" + text), index))
        std::abort();
    if (!Same(ParseExampleIndex(text + "\n; a comment\n"), index))
        std::abort();
    if (index && text.find("fuzz-added.mnt") == std::string::npos) {
        Index longer = index;
        longer->push_back({"fuzz-added.mnt", {{"en", "Added"}}});
        if (!Same(ParseExampleIndex(text + "\n[fuzz-added.mnt]\nEN = Added\n"), longer))
            std::abort();
    }
    return 0;
}
