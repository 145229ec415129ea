// Start-up: the program, cache and data folders, the new history file, the captions.

#include "text/Startup.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // DataDir/Ndata-PID-xxxxxx.dta with this process's number.
    static bool IsHistoryOfThisRun(const std::string& path, const std::string& folder) {
        const std::string start = folder + "/Ndata-" + std::to_string(::getpid()) + "-";
        return path.starts_with(start) && path.ends_with(".dta") &&
               path.size() == start.size() + 6 + 4;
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
    EXPECT_TRUE(IsHistoryOfThisRun(State.HistoryFileName, Folder.File("cache/M_Pile")))
        << State.HistoryFileName;
    EXPECT_EQ(fs::file_size(State.HistoryFileName), 0u);
    EXPECT_EQ(Mode(State.HistoryFileName), 0600u);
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
    EXPECT_TRUE(IsHistoryOfThisRun(State.HistoryFileName, State.DataDir));
    EXPECT_TRUE(fs::exists(State.HistoryFileName));
    EXPECT_EQ(State.RowCaption, "Row");
    EXPECT_EQ(State.ColumnCaption, "Column");
}

TEST_F(StartupTest, AFolderThatCannotBeMadeGivesWayToTheDefault) {
    WriteBytes(Folder.File("plain-file"), Bytes{1});
    WriteCatalogue("S0100=" + Folder.File("plain-file/data") + "\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(State.DataDir, Folder.File("cache/M_Pile"));
}

// Two windows at once: each writes its own history, and closing one leaves the other's.
TEST_F(StartupTest, EachStartHasAHistoryFileOfItsOwnRemovedAtTheEnd) {
    fs::create_directories(Folder.File("cache/M_Pile"));
    WriteBytes(Folder.File("cache/M_Pile/Ndata.dta"), Bytes(88, 7)); // an older program's
    ASSERT_TRUE(Start());
    StartupState first = State;
    WriteBytes(first.HistoryFileName, Bytes(88 * 3, 7));
    ASSERT_TRUE(Start());
    EXPECT_NE(State.HistoryFileName, first.HistoryFileName);
    EXPECT_EQ(fs::file_size(first.HistoryFileName), 88u * 3) << "the first window's records";
    EXPECT_EQ(fs::file_size(State.HistoryFileName), 0u);

    const std::string second = State.HistoryFileName;
    State = StartupState{}; // the second window closes
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(fs::file_size(first.HistoryFileName), 88u * 3);
    const std::string firstName = first.HistoryFileName;
    first = StartupState{};
    EXPECT_FALSE(fs::exists(firstName));
    EXPECT_TRUE(fs::exists(Folder.File("cache/M_Pile/Ndata.dta"))) << "not one of ours";
}

// A window that crashed left its history behind: the next start removes it once its program is
// gone and nobody holds its lock, and leaves every other file alone.
TEST_F(StartupTest, HistoriesLeftByProgramsThatAreGoneAreRemoved) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0); // its number now names no process
    const std::string dead = std::to_string(child);
    const std::string folder = Folder.File("cache/M_Pile");
    fs::create_directories(folder);
    const std::string leftOver = folder + "/Ndata-" + dead + "-abcdef.dta";
    const std::string locked = folder + "/Ndata-" + dead + "-ghijkl.dta";
    const std::string living = folder + "/Ndata-" + std::to_string(::getpid()) + "-mnopqr.dta";
    const std::string others[] = {folder + "/Ndata-" + dead + ".dta", folder + "/notes.txt"};
    for (const std::string& path : {leftOver, locked, living, others[0], others[1]})
        WriteBytes(path, Bytes(88, 1));
    // Whoever holds the lock still writes there, whatever the number in the name says.
    const int held = ::open(locked.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(Start());
    ::close(held);
    EXPECT_FALSE(fs::exists(leftOver));
    for (const std::string& path : {locked, living, others[0], others[1]})
        EXPECT_TRUE(fs::exists(path)) << path;
}

// In a folder others may write, a file or link planted under the history's name could make
// the program write over somebody else's file: such a folder is refused, and the history is
// never opened through a link.
TEST_F(StartupTest, CacheFolderOthersMayWriteOrOwnIsRefused) {
    const std::string folder = Folder.File("cache/M_Pile");
    fs::create_directories(folder);
    for (const unsigned mode : {0770u, 0702u, 0777u}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        const IoResult started = Start();
        EXPECT_FALSE(started);
        EXPECT_EQ(started.Error, "Other users may write into the cache folder " + folder +
                                     ", so the program will not keep its history there. Make "
                                     "it writable by you alone (chmod go-w).");
        EXPECT_TRUE(fs::is_empty(folder));
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_TRUE(Start()) << "readable by others, writable by the user alone";
    State = StartupState{};

    // The catalogue's own words, with the folder.
    WriteCatalogue("S0902=Nobody else may write into %1.\n");
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    Catalog texts(CatalogPath(Environment));
    EXPECT_EQ(Start().ErrorIn(CatalogWords(texts)), "Nobody else may write into " + folder + ".");
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);

    if (::geteuid() == 0) { // only the superuser can give the folder away
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        WriteCatalogue("S0901=%1 is not yours.\n");
        Catalog owned(CatalogPath(Environment));
        EXPECT_EQ(Start().ErrorIn(CatalogWords(owned)), folder + " is not yours.");
    }
}

TEST_F(StartupTest, NoHistoryFileIsAnErrorThatSaysWhere) {
    WriteBytes(Folder.File("cache"), Bytes{1}); // the cache folder cannot exist
    const IoResult started = Start();
    EXPECT_FALSE(started.Ok);
    EXPECT_NE(started.Error.find(Folder.File("cache/M_Pile")), std::string::npos) << started.Error;
}

} // namespace
} // namespace lattisim
