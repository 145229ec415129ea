// Whole-file reads and the write that replaces a file only once the new content is complete.

#include "text/FileIO.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/fs.h>
#include <map>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace lattisim {
namespace {

using namespace test;

namespace fs = std::filesystem;

struct FileIOTest : ::testing::Test {
    TempFolder Folder{"fileio"};
};

TEST_F(FileIOTest, ReplacedFileKeepsItsPermissions) {
    const fs::path path = Folder.File("lesson.mnt");
    std::ofstream(path) << "old";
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
    ASSERT_TRUE(WriteFileAtomically(link.string(), std::string("new")));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadText(real), "new");
    EXPECT_EQ(Folder.Names().size(), 2u);
}

TEST_F(FileIOTest, ReadRefusesAFileLargerThanAllowed) {
    const std::string path = Folder.File("big");
    std::ofstream(path) << std::string(11, 'x');
    std::vector<std::uint8_t> bytes{1, 2, 3};
    const IoResult read = ReadWholeFile(path, 10, bytes);
    EXPECT_FALSE(read.Ok);
    EXPECT_NE(read.Error.find(path), std::string::npos);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    ASSERT_TRUE(ReadWholeFile(path, 11, bytes));
    EXPECT_EQ(bytes.size(), 11u);
}

// The dialogs show these messages as they are: the operation, the file and the system's reason.
TEST_F(FileIOTest, FailureMessagesGiveTheFileAndTheSystemReason) {
    const std::string missing = Folder.File("missing.mnt");
    const std::string intoMissing = Folder.File("nowhere") + "/pile.mnt";
    const std::string full = Folder.File("full.mnt");
    const std::string folder = Folder.Path().string();
    Catalog hungarian(std::string(LATTISIM_DATA_DIR) + "/lang/hu/Lattisim.ini");
    std::vector<std::uint8_t> bytes;
    struct Case {
        const char* Name;
        std::function<IoResult()> Action;
        std::string English;
        std::string Hungarian;
    };
    const Case cases[] = {
        {"read a missing file", [&] { return ReadWholeFile(missing, 10, bytes); },
         "cannot open " + missing + ": " + std::strerror(ENOENT),
         "a(z) " + missing + " fájl nem nyitható meg: Nincs ilyen fájl vagy mappa"},
        {"read a folder", [&] { return ReadWholeFile(folder, 10, bytes); },
         "cannot read " + folder + ": it is a folder",
         "a(z) " + folder + " nem olvasható: ez egy mappa"},
        {"write into a missing folder",
         [&] { return WriteFileAtomically(intoMissing, std::string("x")); },
         "cannot write " + intoMissing + ": " + std::strerror(ENOENT),
         "a(z) " + intoMissing + " fájl nem írható: Nincs ilyen fájl vagy mappa"},
        {"write onto a full disk",
         [&] {
             return WithFileSizeLimit(
                 4, [&] { return WriteFileAtomically(full, std::string("too long")); });
         },
         "cannot write " + full + ": " + std::strerror(EFBIG),
         "a(z) " + full + " fájl nem írható: Túl nagy fájl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const IoResult result = c.Action();
        EXPECT_EQ(result.Error, c.English);
        EXPECT_EQ(result.ErrorIn(BuiltInEnglishText), c.English);
        EXPECT_EQ(result.ErrorIn(CatalogWords(hungarian)), c.Hungarian);
    }
}

// The reasons the catalogue holds are, in English, the system's own words; in Hungarian they
// are Hungarian; a reason it does not hold is the system's.
TEST_F(FileIOTest, SystemReasonsAreTheSystemsInEnglishAndTranslatedInHungarian) {
    Catalog hungarian(std::string(LATTISIM_DATA_DIR) + "/lang/hu/Lattisim.ini");
    for (int error : {ENOENT, EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EISDIR, ENOTDIR, EEXIST, ELOOP,
                      ENAMETOOLONG, EFBIG, EIO, EMFILE, EBADF, ETXTBSY}) {
        SCOPED_TRACE(error);
        EXPECT_EQ(SystemReasonText(error, BuiltInEnglishText), std::strerror(error));
        EXPECT_NE(SystemReasonText(error, CatalogWords(hungarian)), std::strerror(error));
    }
    EXPECT_EQ(SystemReasonText(EPIPE, CatalogWords(hungarian)), std::strerror(EPIPE));
}

// What a save does to each kind of target: a regular file is replaced whole, anything else
// that is not a folder is written into and stays what it was.
TEST_F(FileIOTest, EachKindOfTargetIsWrittenAsItShouldBe) {
    const fs::path folder = Folder.Path();
    struct Case {
        const char* Name;
        std::function<fs::path()> Make; // makes the target, returns the path to save to
        std::function<void(const fs::path&, const IoResult&)> Check;
    };
    const auto savedAsRegularFile = [](const fs::path& path, const IoResult& result) {
        ASSERT_TRUE(result) << result.Error;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(ReadText(path.string()), "new content");
    };
    const Case cases[] = {
        {"a new file", [&] { return folder / "new.mnt"; }, savedAsRegularFile},
        {"a name of 255 bytes", [&] { return folder / std::string(251, 'n').append(".mnt"); },
         savedAsRegularFile},
        {"a path at the system's length limit",
         [&] {
             // Nested folders of long names up to PATH_MAX - 1 bytes for the whole path.
             fs::path path = folder;
             while (path.string().size() + 1 + 255 + 1 + 10 < PATH_MAX)
                 fs::create_directory(path /= std::string(255, 'd'));
             return path / std::string(PATH_MAX - 2 - path.string().size(), 'f');
         },
         [](const fs::path& path, const IoResult& result) {
             ASSERT_EQ(path.string().size(), PATH_MAX - 1u);
             ASSERT_TRUE(result) << result.Error;
             EXPECT_EQ(ReadText(path.string()), "new content");
         }},
        {"a dangling link",
         [&] {
             fs::create_symlink("target.mnt", folder / "link.mnt");
             return folder / "link.mnt";
         },
         [&](const fs::path& path, const IoResult& result) {
             ASSERT_TRUE(result) << result.Error;
             EXPECT_TRUE(fs::is_symlink(path));
             EXPECT_EQ(ReadText((folder / "target.mnt").string()), "new content");
         }},
        {"a link loop",
         [&] {
             fs::create_symlink("b.mnt", folder / "a.mnt");
             fs::create_symlink("a.mnt", folder / "b.mnt");
             return folder / "a.mnt";
         },
         [&](const fs::path& path, const IoResult& result) {
             EXPECT_EQ(result.Error, "cannot write " + path.string() + ": " + std::strerror(ELOOP));
             EXPECT_TRUE(fs::is_symlink(path));
         }},
        {"a read-only file",
         [&] {
             const fs::path path = folder / "kept.mnt";
             std::ofstream(path) << "old";
             fs::permissions(path, fs::perms::owner_read | fs::perms::group_read |
                                       fs::perms::others_read);
             return path;
         },
         [&](const fs::path& path, const IoResult& result) {
             EXPECT_EQ(result.Error,
                       "cannot write " + path.string() + ": " + std::strerror(EACCES));
             EXPECT_EQ(ReadText(path.string()), "old");
             EXPECT_EQ(fs::status(path).permissions(),
                       fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         }},
        {"a folder",
         [&] {
             fs::create_directory(folder / "lessons");
             return folder / "lessons";
         },
         [&](const fs::path& path, const IoResult& result) {
             EXPECT_EQ(result.Error, "cannot write " + path.string() + ": it is a folder");
             EXPECT_TRUE(fs::is_directory(path));
         }},
        {"a pipe with a reader",
         [&] {
             const fs::path path = folder / "pipe";
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             return path;
         },
         [&](const fs::path& path, const IoResult& result) {
             EXPECT_TRUE(result) << result.Error;
             EXPECT_TRUE(fs::is_fifo(fs::symlink_status(path)));
         }},
        {"a socket",
         [&] {
             const fs::path path = folder / "socket";
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
             EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
             return path;
         },
         [&](const fs::path& path, const IoResult& result) {
             // Nothing can be written into a socket file; it must not be replaced either.
             EXPECT_FALSE(result);
             EXPECT_TRUE(Names(result, path.string()));
             EXPECT_TRUE(fs::is_socket(fs::symlink_status(path)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path path = c.Make();
        // A pipe needs a reader at the other end while it is written.
        std::string piped;
        std::thread reader;
        if (fs::is_fifo(fs::symlink_status(path)))
            reader = std::thread([&] { piped = ReadText(path.string()); });
        c.Check(path, WriteFileAtomically(path.string(), std::string("new content")));
        if (reader.joinable()) {
            reader.join();
            EXPECT_EQ(piped, "new content");
        }
    }
    // No temporary file is left behind, whatever happened.
    for (const std::string& name : Folder.Names())
        EXPECT_FALSE(name.starts_with(".")) << name;
}

// Everything under a folder: each path with its file content, or a mark for a folder.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        contents[fs::relative(entry.path(), folder).string()] =
            entry.is_directory() ? "(folder)" : ReadText(entry.path().string());
    return contents;
}

// A save that fails says why and leaves everything as it was: the older file whole, a folder
// with its contents, no folder made on the way and no temporary file.
TEST_F(FileIOTest, FailedSaveLeavesEverythingAsItWas) {
    struct Case {
        const char* Name;
        std::function<fs::path(const fs::path&)> Make; // the target in the given folder
        rlim_t DiskRoom;                               // bytes a file may grow to; 0: no limit
        std::string Reason;
    };
    const Case cases[] = {
        {"the disk fills up over an older file",
         [](const fs::path& in) {
             std::ofstream(in / "old.mnt") << "old content";
             return in / "old.mnt";
         },
         4096, std::strerror(EFBIG)},
        {"into a missing folder", [](const fs::path& in) { return in / "nowhere" / "pile.mnt"; }, 0,
         std::strerror(ENOENT)},
        {"onto a folder",
         [](const fs::path& in) {
             fs::create_directory(in / "taken.mnt");
             std::ofstream(in / "taken.mnt" / "inside") << "kept";
             return in / "taken.mnt";
         },
         0, "it is a folder"},
    };
    const std::string content(10000, 'n');
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path in = Folder.Path() / std::to_string(++number);
        fs::create_directory(in);
        const fs::path path = c.Make(in);
        const auto before = Contents(in);
        const auto save = [&] { return WriteFileAtomically(path.string(), content); };
        const IoResult result = c.DiskRoom > 0 ? WithFileSizeLimit(c.DiskRoom, save) : save();
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Error, "cannot write " + path.string() + ": " + c.Reason);
        EXPECT_EQ(Contents(in), before);
    }
}

// A device node is written into, never replaced; the node made here is a null device like
// the system's, which only the superuser may make.
TEST_F(FileIOTest, ADeviceStaysADevice) {
    const fs::path path = Folder.File("null");
    if (::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node: " << std::strerror(errno);
    ASSERT_TRUE(WriteFileAtomically(path.string(), std::string("discarded")));
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(path)));
}

// The superuser's save of another user's file keeps that user as its owner.
TEST_F(FileIOTest, ReplacedFileKeepsItsOwnerWhereItMay) {
    const fs::path path = Folder.File("pupil.mnt");
    std::ofstream(path) << "old";
    if (::chown(path.c_str(), 12345, 12345) != 0)
        GTEST_SKIP() << "cannot give a file away: " << std::strerror(errno);
    ASSERT_TRUE(WriteFileAtomically(path.string(), std::string("new")));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 12345u);
    EXPECT_EQ(info.st_gid, 12345u);
    EXPECT_EQ(ReadText(path.string()), "new");
}

TEST_F(FileIOTest, AnAbandonedWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path path = Folder.File("lesson.mnt");
    std::ofstream(path) << "old";
    {
        FileWriter writer;
        ASSERT_TRUE(writer.Open(path.string()));
        ASSERT_TRUE(writer.Write("half of it"));
    }
    EXPECT_EQ(ReadText(path.string()), "old");
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"lesson.mnt"});
}

// A folder in which no file may be made or renamed, while the files in it stay writable: made
// immutable for the superuser, whom permissions do not stop, and read-only for anybody else.
class FrozenFolder {
public:
    explicit FrozenFolder(const fs::path& path) : Path_(path) {
        if (::geteuid() != 0) {
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec);
            Frozen_ = true;
            return;
        }
        Fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (Fd_ >= 0 && ::ioctl(Fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            Frozen_ = ::ioctl(Fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~FrozenFolder() {
        if (::geteuid() != 0) {
            fs::permissions(Path_, fs::perms::owner_all);
        } else if (Fd_ >= 0) {
            int flags = 0;
            if (::ioctl(Fd_, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(Fd_, FS_IOC_SETFLAGS, &flags);
            }
            ::close(Fd_);
        }
    }
    FrozenFolder(const FrozenFolder&) = delete;
    FrozenFolder& operator=(const FrozenFolder&) = delete;
    bool Frozen() const { return Frozen_; }

private:
    fs::path Path_;
    int Fd_ = -1;
    bool Frozen_ = false;
};

// A writable file in a folder the user may not write cannot be replaced by a renamed
// temporary file: it is written in place, longer or shorter than before.
TEST_F(FileIOTest, WritableFileInAReadOnlyFolderIsWrittenInPlace) {
    const fs::path folder = Folder.Path() / "handouts";
    fs::create_directory(folder);
    const fs::path path = folder / "pile.mnt";
    std::ofstream(path) << "the old content of the file";
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    FrozenFolder frozen(folder);
    if (!frozen.Frozen())
        GTEST_SKIP() << "cannot make a folder read-only here";
    for (const std::string& content : {std::string(10000, 'n'), std::string("short")}) {
        SCOPED_TRACE(content.size());
        const IoResult saved = WriteFileAtomically(path.string(), content);
        ASSERT_TRUE(saved) << saved.Error;
        EXPECT_EQ(ReadText(path.string()), content);
    }
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // A disk too full for the longer content leaves the old file as it was: whether the
    // staging file or the file itself runs out of room.
    for (const rlim_t room : {rlim_t(6000), rlim_t(12000)}) {
        SCOPED_TRACE(room);
        FileWriter writer;
        ASSERT_TRUE(writer.Open(path.string()));
        const std::string content(11000, 'x');
        const IoResult result = WithFileSizeLimit(room, [&] {
            if (IoResult written = writer.Write(content); !written)
                return written;
            return WithFileSizeLimit(4000, [&] { return writer.Commit(); });
        });
        EXPECT_EQ(result.Error, "cannot write " + path.string() + ": " + std::strerror(EFBIG));
        EXPECT_EQ(ReadText(path.string()), "short");
    }
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"handouts"});
}

// A file with several names is one file: a save through any of them shows under all, and the
// file keeps the extended attributes the user gave it.
TEST_F(FileIOTest, HardLinksAndExtendedAttributesAreKept) {
    const fs::path path = Folder.File("pile.mnt");
    const fs::path other = Folder.File("copy-for-class.mnt");
    std::ofstream(path) << "old content";
    fs::create_hard_link(path, other);
    ASSERT_TRUE(WriteFileAtomically(path.string(), std::string("the new, longer content")));
    EXPECT_EQ(ReadText(other.string()), "the new, longer content");
    ASSERT_TRUE(WriteFileAtomically(other.string(), std::string("short")));
    EXPECT_EQ(ReadText(path.string()), "short");
    EXPECT_EQ(fs::hard_link_count(path), 2u);

    const fs::path tagged = Folder.File("tagged.mnt");
    std::ofstream(tagged) << "old";
    const char value[] = "week 3";
    if (::setxattr(tagged.c_str(), "user.lesson", value, sizeof value - 1, 0) != 0)
        GTEST_SKIP() << "no extended attributes here: " << std::strerror(errno);
    ASSERT_TRUE(WriteFileAtomically(tagged.string(), std::string("new")));
    char read[32] = {};
    EXPECT_EQ(::getxattr(tagged.c_str(), "user.lesson", read, sizeof read),
              static_cast<ssize_t>(sizeof value - 1));
    EXPECT_STREQ(read, value);
    EXPECT_EQ(ReadText(tagged.string()), "new");
}

} // namespace
} // namespace lattisim
