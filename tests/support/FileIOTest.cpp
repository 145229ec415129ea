// Whole-file reads and the write that replaces a file only once the new content is complete.

#include "support/FileIO.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace lattisim {
namespace {

using namespace test;

namespace fs = std::filesystem;

// gtest builds the fixture anew for each test, so each test gets its own TempFolder.
struct FileIOTest : ::testing::Test {
    TempFolder Folder{"fileio"};
};

TEST_F(FileIOTest, ReplacedFileKeepsItsPermissions) {
    const fs::path path = Folder.File("lesson.mnt");
    std::ofstream(path) << "old";
    // Others' read permission is dropped, which a file created with the usual default permissions
    // would have. If the replacement lost the old mode, the comparison below would fail.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteFileAtomically(path.string(), std::string("new content")));
    EXPECT_EQ(ReadText(path), "new content");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileIOTest, WritingThroughALinkReplacesTheFileAndKeepsTheLink) {
    const fs::path real = Folder.File("real.prb");
    const fs::path link = Folder.File("link.prb");
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    // The write goes through the link, so its target must be the file that gets replaced.
    ASSERT_TRUE(WriteFileAtomically(link.string(), std::string("new")));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadText(real), "new");
    // Exactly the target and the link remain, so no temporary file is left beside them.
    EXPECT_EQ(Folder.Names().size(), 2u);
}

TEST_F(FileIOTest, ReadRefusesAFileLargerThanAllowed) {
    const std::string path = Folder.File("big");
    std::ofstream(path) << std::string(11, 'x');
    std::vector<std::uint8_t> bytes{1, 2, 3};
    // The file is 11 bytes and the limit is 10, so the read is refused. The message must name the
    // file, and the buffer must keep its old contents.
    const IoResult read = ReadWholeFile(path, 10, bytes);
    EXPECT_FALSE(read.Ok);
    EXPECT_NE(read.Error.find(path), std::string::npos);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    // The limit is inclusive: a limit equal to the size, 11, reads all the bytes.
    ASSERT_TRUE(ReadWholeFile(path, 11, bytes));
    EXPECT_EQ(bytes.size(), 11u);
}

// The dialogs show these messages as they are: the operation, the file and the system's reason.
TEST_F(FileIOTest, FailureMessagesGiveTheFileAndTheSystemReason) {
    const std::string missing = Folder.File("missing.mnt");
    // The parent folder does not exist, so creating any file there fails with ENOENT.
    const std::string intoMissing = Folder.File("nowhere") + "/pile.mnt";
    const std::string full = Folder.File("full.mnt");
    const std::string folder = Folder.Path().string();
    std::vector<std::uint8_t> bytes;
    struct Case {
        const char* Name;
        std::function<IoResult()> Action;
        std::string Expected;
    };
    const Case cases[] = {
        {"read a missing file", [&] { return ReadWholeFile(missing, 10, bytes); },
         "cannot open " + missing + ": " + std::strerror(ENOENT)},
        {"read a folder", [&] { return ReadWholeFile(folder, 10, bytes); },
         "cannot read " + folder + ": it is a folder"},
        {"write into a missing folder",
         [&] { return WriteFileAtomically(intoMissing, std::string("x")); },
         "cannot write " + intoMissing + ": " + std::strerror(ENOENT)},
        {"write onto a full disk",
         [&] {
             // The helper caps the file size at 4 bytes while the write runs. The 8-byte content
             // then fails with EFBIG, standing in for a full disk.
             return WithFileSizeLimit(
                 4, [&] { return WriteFileAtomically(full, std::string("too long")); });
         },
         "cannot write " + full + ": " + std::strerror(EFBIG)},
    };
    for (const Case& c : cases) {
        // The trace names the failing case, because all four cases share one expectation line.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Action().Error, c.Expected);
    }
}

} // namespace
} // namespace lattisim
