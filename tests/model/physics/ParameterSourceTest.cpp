// The parameter editor's words live in the text catalogue: no string literal of its sources
// (the model in model/physics/ and the widgets in desktop/parameters/) holds a letter beyond ASCII,
// as the Hungarian captions once did.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One finding: the 1-based line the literal starts on and the literal's full text with its quotes.
struct Literal {
    int Line = 0;
    std::string Text;
};

// The string and character literals of a C++ source that hold a byte beyond ASCII. Comments
// are skipped; escapes and raw strings are followed far enough to find where a literal ends.
std::vector<Literal> NonAsciiLiterals(std::string_view source) {
    std::vector<Literal> found;
    // Each branch below must count the newlines it jumps over, or later findings get wrong line
    // numbers.
    int line = 1;
    std::size_t i = 0;
    // Records a literal at most once, however many non-ASCII bytes it holds, under the line it
    // starts on. It then adds the newlines inside the literal, which raw strings can hold.
    const auto take = [&](std::size_t begin, std::size_t end) {
        const std::string_view text = source.substr(begin, end - begin);
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x80) {
                found.push_back({line, std::string(text)});
                break;
            }
        for (char c : text)
            line += c == '\n';
    };
    while (i < source.size()) {
        const std::string_view rest = source.substr(i);
        if (rest.starts_with("//")) {
            // Stops on the newline itself, not past it, so the last branch counts it; with no
            // newline, npos is cut to the end.
            i = std::min(source.find('\n', i), source.size());
        } else if (rest.starts_with("/*")) {
            // An unterminated block comment runs to the end: npos is cut to size − 2, and the + 2
            // lands on size.
            const std::size_t end = std::min(source.find("*/", i + 2), source.size() - 2) + 2;
            for (std::size_t k = i; k < end; ++k)
                line += source[k] == '\n';
            i = end;
        } else if (rest.starts_with("R\"")) {
            // A raw string closes with ")", its delimiter and a quote. For R"x( the close is )x",
            // so a ")" followed by a quote inside the string does not end it, as the "raw string"
            // case checks.
            const std::size_t open = source.find('(', i);
            const std::string close = ")" + std::string(source.substr(i + 2, open - i - 2)) + "\"";
            const std::size_t end = std::min(source.find(close, open), source.size());
            take(i, std::min(end + close.size(), source.size()));
            i = end + close.size();
        } else if (rest.front() == '"' || rest.front() == '\'') {
            // The same quote character ends the literal. A backslash skips the next byte, so an
            // escaped quote does not end it, and a newline ends it too, so an unclosed literal
            // cannot swallow the rest of the file.
            std::size_t k = i + 1;
            while (k < source.size() && source[k] != rest.front() && source[k] != '\n')
                k += source[k] == '\\' ? 2 : 1;
            take(i, std::min(k + 1, source.size()));
            i = k + 1;
        } else {
            // Any other byte is code; only its newlines matter to the count.
            line += rest.front() == '\n';
            ++i;
        }
    }
    return found;
}

// The "quote inside a comment" case depends on comments being tried first: otherwise the
// apostrophe in "don't" would open a character literal.
TEST(ParameterSources, TheScanFindsLiteralsAndSkipsComments) {
    struct Case {
        const char* Name;
        const char* Source;
        std::vector<int> Lines; // of the literals found
    };
    const Case cases[] = {
        {"accented literal", "a;\nf(\"G\xC5\x91z\");\n", {2}},
        {"accented character", "char c = '\xC3\xA9';", {1}},
        {"raw string", "auto s = R\"x(\n\")\xC3\xA1)x\";", {1}},
        {"after an escaped quote", "s = \"\\\"\" + \"\xC3\xBC\";", {1}},
        {"comments only", "// G\xC5\x91z\n/* \"\xC3\xA1\" */ int a;", {}},
        {"plain literals", "s = \"Invalid data:\"; c = '\\'';", {}},
        {"quote inside a comment", "// don't\ns = \"\xC3\xA1\";", {2}},
    };
    for (const Case& c : cases) {
        std::vector<int> lines;
        for (const Literal& literal : NonAsciiLiterals(c.Source))
            lines.push_back(literal.Line);
        EXPECT_EQ(lines, c.Lines) << c.Name;
    }
}

// Reads every .h and .cpp under both folders byte for byte, adding one failure per offending
// literal with its file and line. Counting files keeps a wrong LATTISIM_SOURCE_DIR from passing
// with nothing scanned.
TEST(ParameterSources, NoLiteralHoldsALetterBeyondAscii) {
    int files = 0;
    for (const char* folder : {"model/physics", "desktop/parameters"})
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(LATTISIM_SOURCE_DIR) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp")
                continue;
            ++files;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string source{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
            for (const Literal& literal : NonAsciiLiterals(source))
                ADD_FAILURE() << entry.path().string() << ":" << literal.Line << ": "
                              << literal.Text;
        }
    EXPECT_GT(files, 0) << "no sources under " << LATTISIM_SOURCE_DIR;
}

} // namespace
