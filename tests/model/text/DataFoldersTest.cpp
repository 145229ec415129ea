// The search for the data folder and the choice of the catalogue's language.

#include "text/DataFolders.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace lattisim {
namespace {

using namespace test;
namespace fs = std::filesystem;

// A prefix laid out like an installation: prefix/bin/lattisim, and data folders that the
// tests fill with a catalogue where they want one.
struct DataFoldersTest : ::testing::Test {
    // Each test gets a fresh prefix of its own, so a catalogue placed by one test never reaches
    // another, and the fixture points every location of the environment inside it.
    TempFolder Prefix{"data-folders"};
    StartupEnvironment Environment;

    // Only bin is created; home, data-home, dirs-a and dirs-b are named but not made, so a
    // candidate folder exists on disk only where a test creates it.
    DataFoldersTest() {
        fs::create_directories(Prefix.Path() / "bin");
        Environment.ExecutablePath = Prefix.File("bin/lattisim");
        Environment.Home = Prefix.File("home");
        Environment.XdgDataHome = Prefix.File("data-home");
        // A colon-separated list of two absolute folders, which become the last two candidates in
        // list order.
        Environment.XdgDataDirs = Prefix.File("dirs-a") + ":" + Prefix.File("dirs-b");
    }
    // The trailing slash matches the form in which DataFolderCandidates and FindDataFolder give
    // folders, so the expectations compare exact strings.
    std::string Folder(const std::string& name) const { return Prefix.File(name) + "/"; }
    // These tests check only where a catalogue file is, so its three bytes of content do not
    // matter.
    void PutCatalogue(const std::string& folder) const {
        fs::create_directories(folder);
        WriteBytes(folder + CatalogFileName, Bytes{'[', 'G', ']'});
    }
};

// The expected order is the executable's own folder, then share/lattisim beside bin's parent
// folder, then the XDG data home, then each XDG data folder in list order, each with lattisim
// appended.
TEST_F(DataFoldersTest, CandidatesFollowTheBuildTheInstallAndTheXdgOrder) {
    EXPECT_EQ(DataFolderCandidates(Environment),
              (std::vector<std::string>{Folder("bin"), Folder("share/lattisim"),
                                        Folder("data-home/lattisim"), Folder("dirs-a/lattisim"),
                                        Folder("dirs-b/lattisim")}));
}

// An empty or relative value counts as unset: the data home falls back to Home/.local/share, and
// the data folders fall back to /usr/local/share and then /usr/share.
TEST_F(DataFoldersTest, UnsetOrRelativeXdgFoldersFallBackToTheDefaults) {
    for (const char* value : {"", "relative/share"}) {
        SCOPED_TRACE(value);
        Environment.XdgDataHome = value;
        Environment.XdgDataDirs = value;
        EXPECT_EQ(DataFolderCandidates(Environment),
                  (std::vector<std::string>{Folder("bin"), Folder("share/lattisim"),
                                            Folder("home/.local/share/lattisim"),
                                            "/usr/local/share/lattisim/", "/usr/share/lattisim/"}));
    }
    // Relative entries of a list are skipped, the absolute ones kept.
    Environment.XdgDataDirs = "rel::" + Prefix.File("dirs-b") + ":";
    // From "rel::dirs-b:" the relative "rel" and the two empty entries are dropped, so the list is
    // bin, share, the home fallback (the loop left XdgDataHome relative) and dirs-b: 4 candidates.
    EXPECT_EQ(DataFolderCandidates(Environment).back(), Folder("dirs-b/lattisim"));
    EXPECT_EQ(DataFolderCandidates(Environment).size(), 4u);
}

// Catalogues are placed from the last candidate towards the first, so each one placed earlier in
// the order takes over from the one found before it.
TEST_F(DataFoldersTest, FindsTheFirstFolderHoldingTheCatalogue) {
    EXPECT_FALSE(FindDataFolder(Environment));
    // A folder without the catalogue does not count.
    fs::create_directories(Prefix.Path() / "dirs-a" / "lattisim");
    PutCatalogue(Folder("dirs-b/lattisim"));
    EXPECT_EQ(FindDataFolder(Environment), Folder("dirs-b/lattisim"));
    PutCatalogue(Folder("data-home/lattisim"));
    EXPECT_EQ(FindDataFolder(Environment), Folder("data-home/lattisim"));
    PutCatalogue(Folder("share/lattisim"));
    EXPECT_EQ(FindDataFolder(Environment), Folder("share/lattisim"));
    PutCatalogue(Folder("bin"));
    EXPECT_EQ(FindDataFolder(Environment), Folder("bin"));
}

// The first variable that is not empty wins, and its language part is cut at '_', '.' or '@' and
// lowercased: "de_DE@euro" gives "de" and "C" gives "c". With all three empty the result is "en".
TEST_F(DataFoldersTest, LocaleLanguageTakesLcAllThenLcMessagesThenLang) {
    struct Case {
        const char* LcAll;
        const char* LcMessages;
        const char* Lang;
        const char* Language;
    };
    const Case cases[] = {
        {"", "", "", "en"},
        {"", "", "hu_HU.UTF-8", "hu"},
        {"", "HU_hu", "en_GB.UTF-8", "hu"},
        {"C", "hu_HU.UTF-8", "hu_HU.UTF-8", "c"},
        {"de_DE@euro", "", "hu", "de"},
    };
    for (const Case& c : cases) {
        Environment.LcAll = c.LcAll;
        Environment.LcMessages = c.LcMessages;
        Environment.Lang = c.Lang;
        EXPECT_EQ(LocaleLanguage(Environment), c.Language)
            << c.LcAll << " / " << c.LcMessages << " / " << c.Lang;
    }
}

// An explicit code must name an installed lang/<code>/ catalogue or it is refused with an error.
// The locale's language falls back to the base folder without any error.
TEST_F(DataFoldersTest, LanguageComesFromTheCommandLineElseAnInstalledLocaleElseEnglish) {
    const std::string data = Folder("share/lattisim");
    PutCatalogue(data);
    Environment.Lang = "hu_HU.UTF-8";
    // Hungarian not installed: the locale falls back to English, --lang hu is refused.
    EXPECT_EQ(ChooseLanguage(data, "", Environment).Folder, data);
    const LanguageChoice refused = ChooseLanguage(data, "hu", Environment);
    EXPECT_TRUE(refused.Folder.empty());
    EXPECT_NE(refused.Error.find("'hu'"), std::string::npos) << refused.Error;

    PutCatalogue(data + "lang/hu/");
    EXPECT_EQ(ChooseLanguage(data, "", Environment).Folder, data + "lang/hu/");
    EXPECT_EQ(ChooseLanguage(data, "en", Environment).Folder, data);
    Environment.Lang = "en_US.UTF-8";
    EXPECT_EQ(ChooseLanguage(data, "hu", Environment).Folder, data + "lang/hu/");
    EXPECT_EQ(ChooseLanguage(data, "", Environment).Folder, data);
    // A code that is not one, or names no installed catalogue, is refused with a reason.
    for (const char* code : {"xx", "../hu", "lang/hu"}) {
        // "xx" names nothing that is installed, and the other two codes hold path parts. Each one
        // is refused, and its error quotes the code.
        const LanguageChoice choice = ChooseLanguage(data, code, Environment);
        EXPECT_TRUE(choice.Folder.empty()) << code;
        EXPECT_NE(choice.Error.find(code), std::string::npos) << choice.Error;
    }
}

} // namespace
} // namespace lattisim
