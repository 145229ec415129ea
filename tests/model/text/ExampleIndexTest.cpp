// The index of the example layouts: its form, the language of the descriptions, layouts it
// names that are not there, a damaged or missing index, and the index shipped in examples/.

#include "text/ExampleIndex.h"
#include "text/Catalog.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace lattisim {
namespace {

using namespace test;
namespace fs = std::filesystem;

// A BOM, comments and blank lines are skipped. Section names and language keys are trimmed, and
// keys are lowercased ("HU" becomes "hu"). A value is everything after the first '=', so "en = A
// pile = a working one" keeps "A pile = a working one". The first of two equal keys is kept, a
// section without descriptions still counts, and the last line needs no newline.
TEST(ExampleIndex, SectionsKeepTheirOrderAndTheirDescriptionsByLanguage) {
    const auto index = ParseExampleIndex("\xEF\xBB\xBF; a comment\r\n"
                                         "\r\n"
                                         "[ pile.mnt ]\r\n"
                                         "en = A pile = a working one\r\n"
                                         "HU=Egy zóna\r\n"
                                         "hu = ignored, the first counts\r\n"
                                         "[boil-dry.mnt]\n"
                                         "pt-br =\n"
                                         "[empty.mnt]");
    ASSERT_TRUE(index);
    ASSERT_EQ(index->size(), 3u);
    EXPECT_EQ((*index)[0].FileName, "pile.mnt");
    EXPECT_EQ((*index)[0].Descriptions, (std::map<std::string, std::string>{
                                            {"en", "A pile = a working one"}, {"hu", "Egy zóna"}}));
    EXPECT_EQ((*index)[1].FileName, "boil-dry.mnt");
    EXPECT_EQ((*index)[1].Descriptions, (std::map<std::string, std::string>{{"pt-br", ""}}));
    EXPECT_EQ((*index)[2].FileName, "empty.mnt");
    EXPECT_TRUE((*index)[2].Descriptions.empty());
    // A text of nothing but comments gives an index that is present but empty, which is not the
    // same as a refused index.
    EXPECT_TRUE(ParseExampleIndex("; nothing but comments\n\n")->empty());
}

// A single bad line refuses the whole index instead of keeping its good sections. Names must be
// plain file names, each named once, and keys must be language codes.
TEST(ExampleIndex, DamagedIndexIsRefusedWhole) {
    const struct {
        const char* Label;
        std::string Text;
    } cases[] = {
        {"stray text", "[a.mnt]\nen=A\njust some words\n"},
        {"description before any section", "en=A\n[a.mnt]\n"},
        {"unclosed section", "[a.mnt\nen=A\n"},
        {"empty name", "[]\nen=A\n"},
        {"name with a folder", "[lessons/a.mnt]\nen=A\n"},
        {"name leading out", "[../a.mnt]\nen=A\n"},
        {"parent folder", "[..]\nen=A\n"},
        {"backslash", "[lessons\\a.mnt]\nen=A\n"},
        {"file named twice", "[a.mnt]\nen=A\n[b.mnt]\n[a.mnt]\nen=B\n"},
        {"no language", "[a.mnt]\n=A\n"},
        {"not a language code", "[a.mnt]\ne n=A\n"},
        {"not UTF-8", "[a.mnt]\nhu=\xE1rv\xEDzt\xFBr\xF5\n"},
        {"binary", std::string("[a.mnt]\n\0\x01\x02", 11)},
    };
    // The binary case is built with an explicit length of 11 (8 bytes of header plus 3), so its
    // NUL byte stays in the text instead of ending the string.
    for (const auto& c : cases)
        EXPECT_FALSE(ParseExampleIndex(c.Text)) << c.Label;
}

// Three layout files of ten zero bytes; these tests depend only on whether a layout file is
// present.
struct ExampleFolderTest : ::testing::Test {
    TempFolder Folder{"examples"};

    ExampleFolderTest() {
        for (const char* name : {"pile.mnt", "runaway.mnt", "bare.mnt"})
            WriteBytes(Folder.File(name), Bytes(10, 0));
    }
    void WriteIndex(const std::string& text) {
        WriteBytes(Folder.File(ExampleIndexName), Bytes(text.begin(), text.end()));
    }
    // A trailing slash is added here, while the shipped test passes its folder without one, so
    // both forms of the folder are exercised.
    std::vector<Example> Read(const std::string& language) {
        return ReadExamples(Folder.Path().string() + "/", language);
    }
};

// The language's description, else the English one, else none.
TEST_F(ExampleFolderTest, DescriptionsAreInTheLanguageElseInEnglish) {
    WriteIndex("[pile.mnt]\nen=A working pile\nhu=Működő zóna\n"
               "[runaway.mnt]\nen=It melts\nhu=\n"
               "[bare.mnt]\nhu=Csak magyarul\n");
    // The language is trimmed and lowercased, as " HU " shows. Runaway's empty Hungarian counts as
    // no description and falls back to English. Bare has no English, so any language other than
    // Hungarian gets "". For "de": pile gives "A working pile", runaway gives "It melts", bare
    // gives "".
    const struct {
        const char* Language;
        std::vector<std::string> Descriptions;
    } cases[] = {
        {"hu", {"Működő zóna", "It melts", "Csak magyarul"}},
        {" HU ", {"Működő zóna", "It melts", "Csak magyarul"}},
        {"en", {"A working pile", "It melts", ""}},
        {"de", {"A working pile", "It melts", ""}},
        {MissingText, {"A working pile", "It melts", ""}}, // a catalogue without its language
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        const std::vector<Example> examples = Read(c.Language);
        ASSERT_EQ(examples.size(), 3u);
        for (std::size_t i = 0; i < examples.size(); ++i)
            EXPECT_EQ(examples[i].Description, c.Descriptions[i]) << i;
    }
    // The title is the file name without ".mnt", and the path is the folder joined with the file
    // name.
    const std::vector<Example> examples = Read("en");
    EXPECT_EQ(examples[0].Title, "pile");
    EXPECT_EQ(examples[0].Path, Folder.File("pile.mnt"));
    EXPECT_EQ(examples[2].Title, "bare");
}

// The menu offers only what can be loaded: a layout that is not there, or a folder in its
// place, is left out and the others keep their order.
TEST_F(ExampleFolderTest, LayoutsThatAreNotThereAreLeftOut) {
    // folder.mnt is a folder and gone.mnt is never made, so only runaway and pile remain, still in
    // index order.
    fs::create_directory(Folder.Path() / "folder.mnt");
    WriteIndex("[runaway.mnt]\nen=R\n[gone.mnt]\nen=G\n[folder.mnt]\nen=F\n[pile.mnt]\nen=P\n");
    std::vector<std::string> titles;
    for (const Example& example : Read("en"))
        titles.push_back(example.Title);
    EXPECT_EQ(titles, (std::vector<std::string>{"runaway", "pile"}));
}

// Each broken state gives an empty list and not an error, and these states include a folder that
// does not exist at all.
TEST_F(ExampleFolderTest, MissingOrDamagedIndexGivesNoExamples) {
    EXPECT_TRUE(Read("en").empty()) << "no index";
    WriteIndex("[pile.mnt]\nen=P\nthis line is damaged\n");
    EXPECT_TRUE(Read("en").empty()) << "damaged index";
    fs::remove(Folder.File(ExampleIndexName));
    fs::create_directory(Folder.File(ExampleIndexName));
    EXPECT_TRUE(Read("en").empty()) << "a folder in the index's place";
    EXPECT_TRUE(ReadExamples(Folder.File("no such folder"), "en").empty());
}

// The shipped index names every shipped layout and no other, with a description in English and
// a different one in Hungarian.
TEST(ShippedExamples, IndexDescribesEveryLayoutInBothLanguages) {
    const std::string folder = LATTISIM_EXAMPLES_DIR;
    std::set<std::string> layouts;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".mnt")
            layouts.insert(entry.path().stem().string());
    ASSERT_FALSE(layouts.empty());

    // The index is parsed directly, so a damaged index fails here with its own message and does
    // not pass unnoticed as an empty list.
    const auto index = ParseExampleIndex(ReadText(folder + "/" + ExampleIndexName));
    ASSERT_TRUE(index) << "the shipped index is damaged";
    // Together with the check of listed at the end, equal sizes mean that the index names no
    // layout that is absent and that every shipped layout is listed.
    EXPECT_EQ(index->size(), layouts.size()) << "the index names a layout that is not shipped";

    const std::vector<Example> english = ReadExamples(folder, "en");
    const std::vector<Example> hungarian = ReadExamples(folder, "hu");
    std::set<std::string> listed;
    // Both lists keep the index order, so entry i is the same layout in each. A missing Hungarian
    // description would fall back to English and fail the inequality below.
    ASSERT_EQ(english.size(), hungarian.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
        SCOPED_TRACE(english[i].Title);
        listed.insert(english[i].Title);
        EXPECT_FALSE(english[i].Description.empty());
        EXPECT_FALSE(hungarian[i].Description.empty());
        EXPECT_NE(english[i].Description, hungarian[i].Description);
    }
    EXPECT_EQ(listed, layouts);
}

} // namespace
} // namespace lattisim
