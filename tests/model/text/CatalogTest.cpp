// The text catalogue: keys, the way an initialisation file is read, old encodings, and the
// two catalogue files the program ships.

#include "text/Catalog.h"
#include "TestFiles.h"
#include "text/CatalogEntries.h"
#include "text/MessageText.h"

#include <gtest/gtest.h>

namespace lattisim {
namespace {

using namespace test;

TEST(CatalogKey, IsSAndFourDigits) {
    const std::pair<int, const char*> cases[] = {{1, "S0001"},   {7, "S0007"},   {34, "S0034"},
                                                 {100, "S0100"}, {300, "S0300"}, {9999, "S9999"}};
    for (const auto& [n, key] : cases)
        EXPECT_EQ(CatalogKey(n), key) << n;
}

TEST(IniSection, ReadsLikeAWindowsInitialisationFile) {
    const std::string text = "\xEF\xBB\xBF; a comment=not a key\r\n"
                             "S0001=outside any section\r\n"
                             "[other]\r\n"
                             "S0002=other section\r\n"
                             "  [ gEnErAl ]  \r\n"
                             "s0002 =  Cancel  \r\n"
                             "S0003=\"  quoted, with = and | inside  \"\r\n"
                             "S0004='single'\r\n"
                             "S0005=\"unbalanced\r\n"
                             "S0002=second of two equal keys\r\n"
                             "no equals sign here\r\n"
                             "S0006=\r\n"
                             "[General]\n"
                             "S0007=a later section of the same name\n";
    const auto entries = ReadIniSection(text, "General");
    EXPECT_EQ(entries.count("s0001"), 0u);
    EXPECT_EQ(entries.at("s0002"), "Cancel");
    EXPECT_EQ(entries.at("s0003"), "  quoted, with = and | inside  ");
    EXPECT_EQ(entries.at("s0004"), "single");
    EXPECT_EQ(entries.at("s0005"), "\"unbalanced");
    EXPECT_EQ(entries.at("s0006"), "");
    EXPECT_EQ(entries.at("s0007"), "a later section of the same name");
}

TEST(IniSection, ALineThatIsNotUtf8IsReadAsCentralEuropean) {
    // "Gőz fűtés" as an old editor saved it (Windows-1250), and as UTF-8.
    const std::string old = "[General]\nS0001=G\xF5z f\xFBt\xE9s \x8A\n";
    const std::string utf8 = "[General]\nS0001=G\xC5\x91z f\xC5\xB1t\xC3\xA9s\n";
    EXPECT_EQ(ReadIniSection(old, "General").at("s0001"),
              "G\xC5\x91z f\xC5\xB1t\xC3\xA9s \xC5\xA0");
    EXPECT_EQ(ReadIniSection(utf8, "General").at("s0001"), "G\xC5\x91z f\xC5\xB1t\xC3\xA9s");
    // A byte the code page does not define becomes the replacement character.
    EXPECT_EQ(DecodeCatalogLine("a\x81"), "a\xEF\xBF\xBD");
    // Overlong forms and lone continuation bytes are not UTF-8.
    EXPECT_EQ(DecodeCatalogLine("\xC0\xAF"), "\xC5\x94\xC5\xBB");
}

TEST(Catalog, MissingFileSectionOrKeyGivesNone) {
    TempFolder folder("catalog");
    Catalog missing(folder.File("Lattisim.ini"));
    EXPECT_EQ(missing.CatalogText(1), "None");

    WriteBytes(folder.File("other.ini"),
               Bytes{'[', 'X', ']', '\n', 'S', '0', '0', '0', '1', '=', 'a', '\n'});
    Catalog noSection(folder.File("other.ini"));
    EXPECT_EQ(noSection.CatalogText(1), "None");
}

TEST(Catalog, OpensTheFileOnceAtTheFirstLookup) {
    TempFolder folder("catalog");
    const std::string path = folder.File("Lattisim.ini");
    Catalog texts(path);
    const std::string first = "[General]\nS0040=Continue\n";
    WriteBytes(path, Bytes(first.begin(), first.end())); // written before the first lookup
    EXPECT_EQ(texts.CatalogText(40), "Continue");
    const std::string changed = "[General]\nS0040=Changed\nS0041=Stop\n";
    WriteBytes(path, Bytes(changed.begin(), changed.end()));
    EXPECT_EQ(texts.CatalogText(40), "Continue");
    EXPECT_EQ(texts.CatalogText(41), "None");
}

// Every entry the program uses is in both shipped catalogues, and entry 100 is in neither,
// so the default data folder is used.
TEST(Catalog, ShippedCataloguesHoldEveryEntry) {
    for (const char* file : {"Lattisim.ini", "lang/hu/Lattisim.ini"}) {
        SCOPED_TRACE(file);
        Catalog texts(std::string(LATTISIM_DATA_DIR) + "/" + file);
        for (int entry : catalog::AllCaptionEntries) {
            const std::string text = texts.CatalogText(entry);
            EXPECT_NE(text, "None") << "entry " << entry;
        }
        EXPECT_EQ(texts.CatalogText(catalog::DataDirectory), "None");
    }
}

TEST(Catalog, HungarianCatalogueHasItsAccents) {
    const Bytes bytes = ReadBytes(std::string(LATTISIM_DATA_DIR) + "/lang/hu/Lattisim.ini");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("\xC5\x91"), std::string::npos); // ő
    EXPECT_NE(text.find("\xC5\xB1"), std::string::npos); // ű
    EXPECT_EQ(text.find("\xC3\xB5"), std::string::npos); // no õ standing in for ő
    EXPECT_EQ(DecodeCatalogLine(text), text);            // valid UTF-8 throughout
}

// The catalogue says how its language writes a fraction: English and the runner's built-in
// words the point, Hungarian the comma.
TEST(Catalog, EachLanguageNamesItsDecimalMark) {
    Catalog english(std::string(LATTISIM_DATA_DIR) + "/Lattisim.ini");
    Catalog hungarian(std::string(LATTISIM_DATA_DIR) + "/lang/hu/Lattisim.ini");
    Catalog missing(std::string(LATTISIM_DATA_DIR) + "/no-such-catalogue.ini");
    EXPECT_EQ(DecimalMarkOf(english), DecimalMark::Point);
    EXPECT_EQ(DecimalMarkOf(hungarian), DecimalMark::Comma);
    EXPECT_EQ(DecimalMarkOf(CatalogWords(hungarian)), DecimalMark::Comma);
    EXPECT_EQ(DecimalMarkOf(BuiltInEnglishText), DecimalMark::Point);
    EXPECT_EQ(DecimalMarkOf(missing), DecimalMark::Point);
}

} // namespace
} // namespace lattisim
