// The Hungarian texts keep to the terms the glossary at the head of the Hungarian catalogue
// chose: no variant it rules out appears in the catalogue, in the description or in the
// examples' descriptions, whatever its suffix or case.

#include "TestFiles.h"
#include "documents/RtfReader.h"
#include "text/Catalog.h"
#include "text/ExampleIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lattisim {
namespace {

using namespace test;

// Hungarian's accented letters and the plain ones they fold to.
const std::pair<char32_t, char> Accented[] = {
    {U'á', 'a'}, {U'Á', 'a'}, {U'é', 'e'}, {U'É', 'e'}, {U'í', 'i'}, {U'Í', 'i'},
    {U'ó', 'o'}, {U'Ó', 'o'}, {U'ö', 'o'}, {U'Ö', 'o'}, {U'ő', 'o'}, {U'Ő', 'o'},
    {U'ú', 'u'}, {U'Ú', 'u'}, {U'ü', 'u'}, {U'Ü', 'u'}, {U'ű', 'u'}, {U'Ű', 'u'},
};

// The text in lower case without accents, each letter one character; anything that is not a
// letter becomes a blank. "Esélye" and "ESÉLYE" both read "eselye", and a vowel that a suffix
// shortens ("rúd", "rudak") reads the same.
std::string Folded(std::string_view utf8) {
    std::string folded;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        char32_t c = byte;
        std::size_t length = 1;
        if (byte >= 0xF0)
            length = 4, c = byte & 0x07;
        else if (byte >= 0xE0)
            length = 3, c = byte & 0x0F;
        else if (byte >= 0xC0)
            length = 2, c = byte & 0x1F;
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (c < 0x80) {
            const char ascii = static_cast<char>(c);
            if (ascii >= 'A' && ascii <= 'Z')
                folded += static_cast<char>(ascii - 'A' + 'a');
            else
                folded += ascii >= 'a' && ascii <= 'z' ? ascii : ' ';
            continue;
        }
        const auto plain = std::find_if(std::begin(Accented), std::end(Accented),
                                        [c](const auto& letter) { return letter.first == c; });
        folded += plain != std::end(Accented) ? plain->second : ' ';
    }
    return folded;
}

// A variant the glossary rules out, folded. Most are caught at the start of a word, with any
// suffix after them; those that also hide inside compounds ("neutronnemzedék") anywhere.
struct Variant {
    const char* Folded;
    bool InsideWords;
};

// kontroll rúd (rúdja, rudak), abszorbens or abszorber, urán rúd, esély (esélye, eséllyel),
// nemzedék, üzemzavar.
const Variant RuledOut[] = {
    {"kontroll rud", false}, {"kontrollrud", false}, {"abszorb", true},
    {"uran rud", false},     {"uranrud", false},     {"esely", false},
    {"eselly", false},       {"nemzedek", true},     {"uzemzavar", true},
};

// The ruled-out variants in a text, as they are folded.
std::vector<std::string> RuledOutIn(std::string_view text) {
    const std::string folded = Folded(text);
    std::vector<std::string> found;
    for (const Variant& variant : RuledOut) {
        for (std::size_t at = folded.find(variant.Folded); at != std::string::npos;
             at = folded.find(variant.Folded, at + 1)) {
            if (variant.InsideWords || at == 0 || folded[at - 1] == ' ') {
                found.emplace_back(variant.Folded);
                break;
            }
        }
    }
    return found;
}

// The start of a text, cut between characters.
std::string Opening(const std::string& text) {
    std::size_t end = std::min<std::size_t>(text.size(), 60);
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return text.substr(0, end);
}

// "where: variants" for every text that holds one.
struct Findings {
    std::string Report;
    void Check(const std::string& where, std::string_view text) {
        const std::vector<std::string> found = RuledOutIn(text);
        if (found.empty())
            return;
        Report += where + ":";
        for (const std::string& variant : found)
            Report += " \"" + variant + "\"";
        Report += "\n";
    }
};

TEST(HungarianTerms, FindsTheRuledOutVariantsWithSuffixesAndInCompounds) {
    const std::pair<const char*, bool> cases[] = {
        {"annak esélye, hogy", true},
        {"Egyforma ESÉLLYEL kerül", true},
        {"minden neutronnemzedékben", true},
        {"Nemzedékenkénti sokszorozási tényező", true},
        {"Urán rúd", true},
        {"két urán rudat", true},
        {"Kontroll rúd", true},
        {"a kontrollrudak", true},
        {"Abszorbensek", true},
        {"1. üzemzavar", true},
        {"a valószínűsége, generációnként", false},
        {"Szabályozórúd", false},
        {"Urán, rúdhelyzet", false},
        {"n-elnyelő, neutronelnyelő, Elnyelődés", false},
        {"Reaktorbaleset", false},
    };
    for (const auto& [text, ruledOut] : cases)
        EXPECT_EQ(!RuledOutIn(text).empty(), ruledOut) << text;
}

TEST(HungarianTerms, CatalogueKeepsToTheGlossary) {
    const std::string path = std::string(LATTISIM_DATA_DIR) + "/lang/hu/Lattisim.ini";
    const auto entries = ReadIniSection(ReadText(path), "General");
    ASSERT_GT(entries.size(), 300u) << path;
    Findings findings;
    for (const auto& [key, value] : entries)
        findings.Check(key, DecodeCatalogLine(value));
    EXPECT_EQ(findings.Report, "");
}

TEST(HungarianTerms, DescriptionKeepsToTheGlossary) {
    const std::string path = std::string(LATTISIM_DATA_DIR) + "/lang/hu/Lattisim.rtf";
    const RtfDocument document = ReadRtf(ReadText(path));
    ASSERT_GT(document.Paragraphs.size(), 50u) << path;
    Findings findings;
    for (const RtfParagraph& paragraph : document.Paragraphs) {
        const std::string text = paragraph.Text();
        findings.Check("\"" + Opening(text) + "...\"", text);
    }
    for (const RtfParagraph& note : document.Notes)
        findings.Check("a note", note.Text());
    EXPECT_EQ(findings.Report, "");
}

TEST(HungarianTerms, ExampleDescriptionsKeepToTheGlossary) {
    const std::string path = std::string(LATTISIM_EXAMPLES_DIR) + "/examples.ini";
    const auto index = ParseExampleIndex(ReadText(path));
    ASSERT_TRUE(index) << path;
    Findings findings;
    int described = 0;
    for (const IndexedExample& example : *index) {
        const auto hungarian = example.Descriptions.find("hu");
        if (hungarian == example.Descriptions.end())
            continue;
        ++described;
        findings.Check(example.FileName, hungarian->second);
    }
    EXPECT_EQ(described, static_cast<int>(index->size()));
    EXPECT_EQ(findings.Report, "");
}

} // namespace
} // namespace lattisim
