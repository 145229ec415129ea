// Start-up: the program, cache and data folders, the new history file, the captions.

#include "text/Startup.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lattisim {
namespace {

using namespace test;
namespace fs = std::filesystem;

struct StartupTest : ::testing::Test {
    TempFolder Folder{"startup"};
    StartupEnvironment Environment;
    StartupState State;

    StartupTest() {
        fs::create_directories(Folder.Path() / "bin");
        Environment.ExecutablePath = Folder.File("bin/lattisim");
        Environment.XdgCacheHome = Folder.File("cache");
        Environment.Home = Folder.File("home");
    }
    void WriteCatalogue(const std::string& lines) {
        const std::string text = "[General]\n" + lines;
        WriteBytes(Folder.File("bin/Lattisim.ini"), Bytes(text.begin(), text.end()));
    }
    IoResult Start() {
        Catalog texts(CatalogPath(Environment));
        return RunStartup(Environment, texts, State);
    }
    static unsigned Mode(const std::string& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 0777;
    }
};

TEST_F(StartupTest, WithoutCatalogueUsesThePrivateFolderInTheCache) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(State.ProgramDir, Folder.File("bin") + "/");
    EXPECT_EQ(State.WindowsDir, Folder.File("cache"));
    EXPECT_EQ(State.DataDir, Folder.File("cache/M_Pile"));
    EXPECT_EQ(State.HistoryFileName, Folder.File("cache/M_Pile/Ndata.dta"));
    EXPECT_EQ(fs::file_size(State.HistoryFileName), 0u);
    EXPECT_EQ(Mode(State.DataDir), 0700u);
    EXPECT_EQ(Mode(Folder.File("cache")), 0700u);
    EXPECT_EQ(State.RowCaption, "None");
    EXPECT_EQ(State.ColumnCaption, "None");
}

TEST_F(StartupTest, CacheFolderFallsBackToHomeWhenUnsetOrRelative) {
    for (const char* cache : {"", "relative/cache"}) {
        Environment.XdgCacheHome = cache;
        ASSERT_TRUE(Start());
        EXPECT_EQ(State.DataDir, Folder.File("home/.cache/M_Pile")) << cache;
    }
}

TEST_F(StartupTest, EntryHundredNamesAFolderThatIsCreatedWithItsParents) {
    WriteCatalogue("S0034=Row\nS0035=Column\nS0100=" + Folder.File("lessons\\week 3\\data") + "\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(State.DataDir, Folder.File("lessons/week 3/data"));
    EXPECT_TRUE(fs::exists(State.DataDir + "/Ndata.dta"));
    EXPECT_EQ(State.RowCaption, "Row");
    EXPECT_EQ(State.ColumnCaption, "Column");
}

TEST_F(StartupTest, AFolderThatCannotBeMadeGivesWayToTheDefault) {
    WriteBytes(Folder.File("plain-file"), Bytes{1});
    WriteCatalogue("S0100=" + Folder.File("plain-file/data") + "\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(State.DataDir, Folder.File("cache/M_Pile"));
}

TEST_F(StartupTest, StartingTruncatesAnOldHistory) {
    fs::create_directories(Folder.File("cache/M_Pile"));
    WriteBytes(Folder.File("cache/M_Pile/Ndata.dta"), Bytes(88 * 3, 7));
    ASSERT_TRUE(Start());
    EXPECT_EQ(fs::file_size(State.HistoryFileName), 0u);
}

TEST_F(StartupTest, NoHistoryFileIsAnErrorThatSaysWhere) {
    WriteBytes(Folder.File("cache"), Bytes{1}); // the cache folder cannot exist
    const IoResult started = Start();
    EXPECT_FALSE(started.Ok);
    EXPECT_NE(started.Error.find("Ndata.dta"), std::string::npos) << started.Error;
}

} // namespace
} // namespace lattisim
