// The history of a run: the 88-byte record, the history file and its CSV export.

#include "lattice/LatticeModel.h"
#include "lattice/RunState.h"
#include "run/HistoryFile.h"
#include "run/HistoryRecord.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace lattisim {
namespace {

using namespace test;

namespace fs = std::filesystem;

// Writes the bit pattern of value at offset at, lowest byte first. bytes.at throws instead of
// writing past the end.
void PutF64(Bytes& bytes, std::size_t at, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < 8; ++i)
        bytes.at(at + i) = static_cast<std::uint8_t>(bits >> (8 * i));
}

// A record whose eleven values all differ, numbered from first.
HistoryRecord Numbered(double first) {
    // Every field gets a different offset, from 6e-6 to 5e6, and HeatRemoved is negated. No two
    // fields share a value, so a field read from the wrong place shows up.
    HistoryRecord record;
    record.Time = first;
    record.FastTotal = first + 1.5;
    record.SlowTotal = first + 2.25;
    record.HeatProduced = first + 3.125;
    record.HeatRemoved = -(first + 4);
    record.MaxUraniumTemp = first + 5e6;
    record.MinUraniumTemp = first + 6e-6;
    record.MaxModeratorTemp = first + 7;
    record.MaxSteamPercent = first + 8;
    record.FastDetected = first + 9;
    record.SlowDetected = first + 10;
    return record;
}

// The image of Numbered(first): eleven doubles at 0, 8, ..., 80 in the order of the file.
Bytes NumberedImage(double first) {
    // The order here has to follow the fields of Numbered as the file lays them out.
    const double values[11] = {first,        first + 1.5, first + 2.25, first + 3.125,
                               -(first + 4), first + 5e6, first + 6e-6, first + 7,
                               first + 8,    first + 9,   first + 10};
    // 88 bytes hold eleven doubles of 8 bytes each.
    Bytes image(88, 0);
    for (int i = 0; i < 11; ++i)
        PutF64(image, 8 * i, values[i]);
    return image;
}

Bytes Concatenated(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(HistoryRecordImage, ElevenDoublesInFileOrder) {
    // The buffer is filled with 0xAA first, so any byte Encode skipped would differ from the
    // expected image.
    Bytes written(88, 0xAA);
    Numbered(0.5).Encode(written.data());
    EXPECT_EQ(written, NumberedImage(0.5));
    EXPECT_EQ(HistoryRecord::Decode(NumberedImage(0.5).data()), Numbered(0.5));
}

TEST(HistoryRecordImage, BuiltFromTheLatticeInUseWithDetectorCountsRoundedHalfToEven) {
    auto model = StartupLattice();
    model->SetCellPopulation({15, 20}, true, 1000.0); // falls out of use at pitch 60
    model->ResizeLattice(60);
    // After resizing, the cells in use hold fast populations of 10.25 and 5.0, summed as 15.25,
    // and a slow population of 3.0 at (1, 1).
    model->SetCellPopulation({1, 1}, true, 10.25);
    model->SetCellPopulation({6, 9}, true, 5.0);
    model->SetCellPopulation({1, 1}, false, 3.0);
    model->FissionHeat = 123.5;
    model->MaxUraniumTemperature = 350.0;
    model->MinUraniumTemperature = 25.0;
    model->MaxModeratorTemperature = 301.0;
    // The steam fraction of 0.375 is recorded as 37.5 percent.
    model->MaxSteamFraction = 0.375;
    RunState run;
    run.SimTime = 4.2;
    run.RemovedHeat = 7.5;

    struct Case {
        double Fast, Slow, FastRounded, SlowRounded;
    };
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, 0.5 to 0, 1.5 to 2 and -2.5 to -2.
    // 2.4999 is below the half and rounds to 2.
    const Case cases[] = {{2.5, 3.5, 2, 4}, {0.5, 1.5, 0, 2}, {-2.5, 2.4999, -2, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.Fast) + " and " + std::to_string(k.Slow) + " detected");
        model->FastDetected = k.Fast;
        model->SlowDetected = k.Slow;
        const HistoryRecord record = BuildHistoryRecord(*model, run);
        // Time and removed heat come from the run state, and every other value comes from the
        // model.
        const std::array<double, 11> expected = {
            4.2, 15.25, 3.0, 123.5, 7.5, 350.0, 25.0, 301.0, 37.5, k.FastRounded, k.SlowRounded};
        EXPECT_EQ(record.Values(), expected);
    }
}

class HistoryFiles : public ::testing::Test {
protected:
    TempFolder Folder;
};

TEST_F(HistoryFiles, OpenTruncatesAppendIsReadableAtOnceAndCloseEndsAppending) {
    const std::string path = Folder.File("Ndata.dta");
    WriteBytes(path, Bytes(100, 0x33)); // left over from an earlier run
    HistoryFile file(path);
    ASSERT_TRUE(file.Open());
    EXPECT_TRUE(file.IsOpen());
    // Open empties a file that already holds bytes.
    EXPECT_EQ(fs::file_size(path), 0u);

    for (double first : {0.0, 100.0, 200.0})
        ASSERT_TRUE(file.Append(Numbered(first)));
    // Still open: every record is already in the file.
    EXPECT_EQ(ReadBytes(path),
              Concatenated({NumberedImage(0), NumberedImage(100), NumberedImage(200)}));
    // ReadAll works while the file is still open for appending.
    std::vector<HistoryRecord> records;
    ASSERT_TRUE(file.ReadAll(records));
    EXPECT_EQ(records, (std::vector<HistoryRecord>{Numbered(0), Numbered(100), Numbered(200)}));

    file.Close();
    EXPECT_FALSE(file.IsOpen());
    // After Close, Append fails, and the file keeps its three records, 264 bytes.
    const IoResult closed = file.Append(Numbered(300));
    EXPECT_FALSE(closed);
    EXPECT_TRUE(Names(closed, path)) << closed.Error;
    EXPECT_EQ(fs::file_size(path), 3u * 88);

    ASSERT_TRUE(file.Open()); // a new run starts a fresh history
    ASSERT_TRUE(file.ReadAll(records));
    EXPECT_TRUE(records.empty());
    ASSERT_TRUE(file.Append(Numbered(400)));
    EXPECT_EQ(ReadBytes(path), NumberedImage(400));
}

// A disk that filled up leaves part of a record at the end: the whole records before it are
// read, and the reader says that the last one was cut. A missing file is refused.
TEST_F(HistoryFiles, ReadAllTakesTheWholeRecordsBeforeACutOneAndRefusesAMissingFile) {
    // Each extra length is short of a record's 88 bytes, so two whole records remain before it.
    for (const std::size_t extra : {1, 40, 87}) {
        SCOPED_TRACE(extra);
        const std::string partial = Folder.File("partial.dta");
        Bytes image = Concatenated({NumberedImage(1), NumberedImage(2)});
        image.resize(image.size() + extra, 0x55);
        WriteBytes(partial, image);
        // The vector starts with a stale record, which shows that ReadAll replaces its contents.
        std::vector<HistoryRecord> records{Numbered(-1)};
        bool cut = false;
        const IoResult result = HistoryFile(partial).ReadAll(records, &cut);
        ASSERT_TRUE(result) << result.Error;
        EXPECT_TRUE(cut);
        EXPECT_EQ(records, (std::vector<HistoryRecord>{Numbered(1), Numbered(2)}));
        // ReadFrom(1, ...) skips the first record and still reports the cut tail.
        ASSERT_TRUE(HistoryFile(partial).ReadFrom(1, records, &cut));
        EXPECT_TRUE(cut);
        EXPECT_EQ(records, std::vector<HistoryRecord>{Numbered(2)});
    }
    const std::string whole = Folder.File("whole.dta");
    WriteBytes(whole, NumberedImage(3));
    std::vector<HistoryRecord> records;
    // cut starts true, which shows that a file of whole records sets it back to false.
    bool cut = true;
    ASSERT_TRUE(HistoryFile(whole).ReadAll(records, &cut));
    EXPECT_FALSE(cut);
    EXPECT_EQ(records, std::vector<HistoryRecord>{Numbered(3)});

    const std::string missing = Folder.File("missing.dta");
    records = {Numbered(-1)};
    const IoResult result = HistoryFile(missing).ReadAll(records);
    EXPECT_FALSE(result);
    EXPECT_TRUE(Names(result, missing)) << result.Error;
    // On failure the vector keeps what it held.
    EXPECT_EQ(records, std::vector<HistoryRecord>{Numbered(-1)});
}

TEST_F(HistoryFiles, ReadAllTakesRecordsAcrossChunksInOrder) {
    std::vector<HistoryRecord> written;
    // HistoryChunkRecords + 3 records make the read cross a chunk boundary.
    for (std::size_t i = 0; i < HistoryChunkRecords + 3; ++i)
        written.push_back(Numbered(static_cast<double>(i)));
    const std::string path = Folder.File("long.dta");
    ASSERT_TRUE(WriteHistoryFile(path, written));
    std::vector<HistoryRecord> records;
    ASSERT_TRUE(HistoryFile(path).ReadAll(records));
    EXPECT_EQ(records, written);
}

// Sparse files: their size costs no disk, and the reader looks at nothing but the size.
TEST_F(HistoryFiles, FileTooLargeIsRefusedFromItsSizeAlone) {
    struct Case {
        const char* Name;
        std::uintmax_t Size;
        std::string Reason;
    };
    const std::string limit = std::to_string(MaxHistoryFileSize);
    const Case cases[] = {
        {"two GiB", std::uintmax_t(2) << 30,
         "is too large (2147483648 bytes; at most " + limit + ")"},
        {"one byte over the limit", MaxHistoryFileSize + 1,
         "is too large (" + std::to_string(MaxHistoryFileSize + 1) + " bytes; at most " + limit +
             ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = Folder.File(std::string(c.Name) + ".dta");
        WriteBytes(path, NumberedImage(1));
        fs::resize_file(path, c.Size);
        // The callback counts the chunks handed over. Zero means the size alone refused the file,
        // before any read.
        int chunks = 0;
        const IoResult result =
            ReadHistoryRecords(path, [&](std::span<const std::uint8_t>) { ++chunks; });
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Error, "the history file " + path + " " + c.Reason);
        EXPECT_EQ(chunks, 0);
        std::vector<HistoryRecord> records{Numbered(-1)};
        // ReadAll gives the same error and leaves the vector as it was.
        EXPECT_EQ(HistoryFile(path).ReadAll(records).Error, result.Error);
        EXPECT_EQ(records, std::vector<HistoryRecord>{Numbered(-1)});
    }
}

// A pipe has no size to look at: it is read to its end and judged by what came.
TEST_F(HistoryFiles, PipeIsReadToItsEnd) {
    const std::string path = Folder.File("pipe.dta");
    // Opening a named pipe for writing blocks until a reader opens it. The writer therefore runs
    // on its own thread while ReadAll reads here.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
    for (const bool partial : {false, true}) {
        SCOPED_TRACE(partial ? "ending in a partial record" : "whole records");
        std::thread writer([&] {
            Bytes image = Concatenated({NumberedImage(1), NumberedImage(2)});
            if (partial)
                image.resize(image.size() + 40, 0);
            WriteBytes(path, image);
        });
        std::vector<HistoryRecord> records;
        // cut starts opposite to the expected result, so each case shows it being set.
        bool cut = !partial;
        const IoResult result = HistoryFile(path).ReadAll(records, &cut);
        writer.join();
        ASSERT_TRUE(result) << result.Error;
        EXPECT_EQ(records, (std::vector<HistoryRecord>{Numbered(1), Numbered(2)}));
        EXPECT_EQ(cut, partial);
    }
}

TEST_F(HistoryFiles, EraseClosesAndRemovesAndOpenInAMissingFolderFails) {
    const std::string path = Folder.File("Ndata.dta");
    HistoryFile file(path);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Append(Numbered(1)));
    // Erase both closes the file and deletes it.
    file.Erase();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(fs::exists(path));

    // The folder "nowhere" is never created, so Open cannot make the file.
    const std::string nowhere = Folder.File("nowhere") + "/Ndata.dta";
    HistoryFile lost(nowhere);
    const IoResult result = lost.Open();
    EXPECT_FALSE(result);
    EXPECT_FALSE(lost.IsOpen());
    EXPECT_TRUE(Names(result, nowhere)) << result.Error;
}

// A link planted under the history's name must not have another file emptied or written.
TEST_F(HistoryFiles, OpenNeverFollowsALink) {
    const std::string victim = Folder.File("someone-elses.txt");
    WriteBytes(victim, {'k', 'e', 'e', 'p'});
    const std::string path = Folder.File("Ndata.dta");
    // The history path is now a link to the victim file.
    fs::create_symlink(victim, path);
    HistoryFile file(path);
    const IoResult opened = file.Open();
    EXPECT_FALSE(opened);
    // ELOOP is the system's error when the last part of a path is a link that is not followed.
    EXPECT_EQ(opened.Error, "cannot create the history file " + path + ": " + std::strerror(ELOOP));
    const HistoryRecord kept[] = {Numbered(1)};
    // Restore on the unopened file also fails, and the victim keeps its four bytes.
    EXPECT_FALSE(file.Restore(0, kept, false));
    EXPECT_EQ(ReadText(victim), "keep");
}

TEST_F(HistoryFiles, WriteHistoryFileWritesTheRecordsAsOneWholeFile) {
    const std::string path = Folder.File("export.dta");
    // The 1000 old bytes are replaced by exactly the two records.
    WriteBytes(path, Bytes(1000, 0x44));
    ASSERT_TRUE(WriteHistoryFile(path, {Numbered(7), Numbered(8)}));
    EXPECT_EQ(ReadBytes(path), Concatenated({NumberedImage(7), NumberedImage(8)}));

    // An empty list leaves an empty file.
    ASSERT_TRUE(WriteHistoryFile(path, {}));
    EXPECT_EQ(fs::file_size(path), 0u);

    const std::string nowhere = Folder.File("nowhere") + "/export.dta";
    const IoResult result = WriteHistoryFile(nowhere, {Numbered(7)});
    EXPECT_FALSE(result);
    EXPECT_TRUE(Names(result, nowhere)) << result.Error;
}

// The dialogs show these messages as they are: the operation, the file and the system's reason.
TEST_F(HistoryFiles, FailureMessagesGiveTheFileAndTheSystemReason) {
    const std::string nowhere = Folder.File("nowhere") + "/Ndata.dta";
    HistoryFile lost(nowhere);
    EXPECT_EQ(lost.Open().Error,
              "cannot create the history file " + nowhere + ": " + std::strerror(ENOENT));
    std::vector<HistoryRecord> records;
    EXPECT_EQ(lost.ReadAll(records).Error,
              "the history file: cannot open " + nowhere + ": " + std::strerror(ENOENT));

    // Opening /dev/full succeeds, but every write to it fails with ENOSPC, so this shows the
    // append's write error reaching the caller.
    HistoryFile full("/dev/full");
    ASSERT_TRUE(full.Open());
    EXPECT_EQ(full.Append(Numbered(1)).Error,
              std::string("cannot write the history file /dev/full: ") + std::strerror(ENOSPC));
}

TEST(HistoryCsvExport, HeaderAndSeventeenSignificantDigits) {
    const std::string header =
        "time,fast_total,slow_total,heat_produced,heat_removed,max_uranium_temp,"
        "min_uranium_temp,max_moderator_temp,max_steam_percent,fast_detected,slow_detected";
    // With no records the text is the header line alone, ending in a newline.
    EXPECT_EQ(HistoryCsv({}), header + "\n");

    const double third = 1.0 / 3;
    const double sum = 0.1 + 0.2;
    const HistoryRecord tricky = HistoryRecord::FromValues(
        {0.1, 0.0, -0.0, 20.0, 2.5, -7.0, third, sum, 1e300, 5e-324, 123456789.0});
    const std::string text = HistoryCsv({tricky, Numbered(0.1)});
    ASSERT_EQ(text.back(), '\n');
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], header);
    // Each value is printed with seventeen significant digits and no trailing zeros. 0.1 becomes
    // 0.10000000000000001, whole values such as 20 lose the decimal point, -0 keeps its sign, and
    // the smallest subnormal keeps its exponent.
    EXPECT_EQ(lines[1], "0.10000000000000001,0,-0,20,2.5,-7,0.33333333333333331,"
                        "0.30000000000000004,1.0000000000000001e+300,4.9406564584124654e-324,"
                        "123456789");

    // Every number reads back to the same double.
    std::istringstream fields(lines[2]);
    // Numbered(0.1) holds values such as 0.1 + 5e6 that binary cannot hold exactly. Each field
    // parsed back with strtod must still give the same double, and there must be exactly eleven
    // fields.
    const auto expected = Numbered(0.1).Values();
    std::size_t i = 0;
    for (std::string field; std::getline(fields, field, ','); ++i) {
        ASSERT_LT(i, expected.size());
        EXPECT_EQ(std::strtod(field.c_str(), nullptr), expected[i]) << field;
    }
    EXPECT_EQ(i, expected.size());
}

} // namespace
} // namespace lattisim
