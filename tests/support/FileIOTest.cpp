// Whole-file reads and the write that replaces a file only once the new content is complete.

#include "support/FileIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace lattisim {
namespace {

namespace fs = std::filesystem;

struct FileIOTest : ::testing::Test {
    fs::path Folder = fs::temp_directory_path() /
                      ("lattisim-fileio-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    FileIOTest() { fs::create_directories(Folder); }
    ~FileIOTest() override { fs::remove_all(Folder); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(FileIOTest, ReplacedFileKeepsItsPermissions) {
    const fs::path path = Folder / "lesson.mnt";
    std::ofstream(path) << "old";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteFileAtomically(path.string(), std::string("new content")));
    EXPECT_EQ(Read(path), "new content");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileIOTest, WritingThroughALinkReplacesTheFileAndKeepsTheLink) {
    const fs::path real = Folder / "real.prb";
    const fs::path link = Folder / "link.prb";
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    ASSERT_TRUE(WriteFileAtomically(link.string(), std::string("new")));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 2);
}

TEST_F(FileIOTest, ReadRefusesAFileLargerThanAllowed) {
    const fs::path path = Folder / "big";
    std::ofstream(path) << std::string(11, 'x');
    std::vector<std::uint8_t> bytes{1, 2, 3};
    const IoResult read = ReadWholeFile(path.string(), 10, bytes);
    EXPECT_FALSE(read.Ok);
    EXPECT_NE(read.Error.find(path.string()), std::string::npos);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    ASSERT_TRUE(ReadWholeFile(path.string(), 11, bytes));
    EXPECT_EQ(bytes.size(), 11u);
}

} // namespace
} // namespace lattisim
