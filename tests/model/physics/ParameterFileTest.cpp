// The 648-byte parameter image and .prb files: every field at its offset, refused files that
// leave the set as it was, and saves that never leave a half-written file behind.

#include "physics/ParameterFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace lattisim {
namespace {

using namespace test;

namespace fs = std::filesystem;

// The image of a fresh parameter set, typed in from the table of defaults.
Bytes DefaultImage() {
    Bytes image(648, 0);
    const std::uint16_t fast[7][4] = {
        {9993, 0, 5, 2},   {9460, 10, 500, 30}, {5400, 0, 100, 4500}, {8000, 0, 1500, 500},
        {9980, 0, 10, 10}, {9980, 0, 10, 10},   {9980, 0, 10, 10}};
    const std::uint16_t slow[7][4] = {{9990, 0, 10, 0},   {8295, 1205, 500, 0}, {9000, 0, 1000, 0},
                                      {1000, 0, 9000, 0}, {9950, 0, 50, 0},     {9900, 0, 100, 0},
                                      {9995, 0, 5, 0}};
    for (int k = 0; k < 7; ++k)
        for (int o = 0; o < 4; ++o) {
            Put(image, 0 + 2 * (4 * k + o), fast[k][o]);
            Put(image, 56 + 2 * (4 * k + o), slow[k][o]);
        }
    const std::uint16_t rodFast[4] = {8000, 0, 1500, 500};
    const std::uint16_t rodSlow[4] = {1000, 0, 9000, 0};
    for (int o = 0; o < 4; ++o) {
        Put(image, 112 + 2 * o, rodFast[o]);
        Put(image, 120 + 2 * o, rodSlow[o]);
    }
    const double heat[7][7] = {
        {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1},
        {0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1},
        {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1}, {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1},
        {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.8}};
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            Put(image, 128 + (7 * i + j) * 8, heat[i][j]);
    const double capacity[7] = {0.001, 0.7, 1.0, 0.5, 0.3, 0.3, 0.3};
    for (int k = 0; k < 7; ++k)
        Put(image, 520 + 8 * k, capacity[k]);
    Put(image, 576, 2.5);    // fission neutron count
    Put(image, 584, 2.0);    // fission heat
    Put(image, 592, 300.0);  // boiling point
    Put(image, 600, 1000.0); // boiling heat
    Put(image, 608, 0.2);    // cooling factor
    Put(image, 616, 500.0);  // source neutron count
    Put(image, 624, 0.001);  // heat scale
    // Both preset indices, the rod position and the padding are zero.
    return image;
}

// A set in which no two values are alike, so a field read from its neighbour's place shows, and
// the same set as an image built at the documented offsets.
ParameterSet DistinctSet() {
    ParameterSet set;
    for (int k = 0; k < 7; ++k)
        for (int o = 0; o < 4; ++o) {
            set.FastProb[k][o] = static_cast<std::uint16_t>(1000 + 10 * k + o);
            set.SlowProb[k][o] = static_cast<std::uint16_t>(2000 + 10 * k + o);
        }
    for (int o = 0; o < 4; ++o) {
        set.RodFastProb[o] = static_cast<std::uint16_t>(3000 + o);
        set.RodSlowProb[o] = static_cast<std::uint16_t>(0xF100 + o); // high byte set
    }
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            set.HeatTransfer[i][j] = i + j / 16.0; // not symmetric
    for (int k = 0; k < 7; ++k)
        set.HeatCapacity[k] = 0.25 + k;
    set.FissionNeutronCount = 2.43;
    set.FissionHeat = 3.5;
    set.BoilingPoint = 285.0;
    set.BoilingHeat = 1100.0;
    set.CoolingFactor = 0.35;
    set.SourceNeutronCount = 640.0;
    set.HeatScale = 0.002;
    set.EnrichmentIndex = -1;
    set.ModeratorIndex = 7;
    set.RodPosition = 65;
    set.Padding = 0xA1B2C3D4;
    return set;
}

Bytes DistinctImage() {
    Bytes image(648, 0);
    for (int k = 0; k < 7; ++k)
        for (int o = 0; o < 4; ++o) {
            Put(image, 2 * (4 * k + o), static_cast<std::uint16_t>(1000 + 10 * k + o));
            Put(image, 56 + 2 * (4 * k + o), static_cast<std::uint16_t>(2000 + 10 * k + o));
        }
    for (int o = 0; o < 4; ++o) {
        Put(image, 112 + 2 * o, static_cast<std::uint16_t>(3000 + o));
        Put(image, 120 + 2 * o, static_cast<std::uint16_t>(0xF100 + o));
    }
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            Put(image, 128 + (7 * i + j) * 8, i + j / 16.0);
    for (int k = 0; k < 7; ++k)
        Put(image, 520 + 8 * k, 0.25 + k);
    Put(image, 576, 2.43);
    Put(image, 584, 3.5);
    Put(image, 592, 285.0);
    Put(image, 600, 1100.0);
    Put(image, 608, 0.35);
    Put(image, 616, 640.0);
    Put(image, 624, 0.002);
    Put(image, 632, std::int32_t{-1});
    Put(image, 636, std::int32_t{7});
    Put(image, 640, std::int32_t{65});
    Put(image, 644, std::uint32_t{0xA1B2C3D4});
    return image;
}

Bytes Encoded(const ParameterSet& set) {
    Bytes image(paramrecord::Size, 0xAA); // whatever the writer leaves alone stays visible
    paramrecord::Encode(set, image.data());
    return image;
}

TEST(ParameterRecord, FreshSetEncodesToTheImageOfTheDefaultTable) {
    const PhysicsParameters fresh;
    const Bytes expected = DefaultImage();
    EXPECT_EQ(Encoded(fresh.Set), expected);
    EXPECT_EQ(Bytes(expected.end() - 4, expected.end()), Bytes(4, 0));
    EXPECT_EQ(paramrecord::Decode(expected.data()), fresh.Set);
}

TEST(ParameterRecord, EveryFieldSitsAtItsOffsetBothWays) {
    EXPECT_EQ(Encoded(DistinctSet()), DistinctImage());
    EXPECT_EQ(paramrecord::Decode(DistinctImage().data()), DistinctSet());
}

TEST(ParameterFile, SaveWritesExactlyTheImageAndLoadRestoresItWithThePadding) {
    TempFolder folder;
    const std::string path = folder.File("pile.prb");
    WriteBytes(path, Bytes(2000, 0x55)); // a longer file is replaced, not overwritten in part

    ASSERT_TRUE(SaveParameterFile(path, DistinctSet()));
    EXPECT_EQ(ReadBytes(path), DistinctImage());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"pile.prb"}); // no temporary left over

    PhysicsParameters loaded;
    const IoResult result = LoadParameterFile(path, loaded.Set);
    ASSERT_TRUE(result) << result.Error;
    EXPECT_EQ(loaded.Set, DistinctSet());
    EXPECT_EQ(loaded.Set.Padding, 0xA1B2C3D4u);
}

TEST(ParameterFile, IntegerFieldsThatLookLikeNaNBitsAreNotRefused) {
    // Only the reals are checked: probabilities, indices and the padding may hold any bits,
    // also the pattern of a NaN when eight of their bytes are read together.
    TempFolder folder;
    ParameterSet set = PhysicsParameters().Set;
    set.FastProb[CellType::Empty] = {1, 0, 5, 0x7FF8}; // bytes 0..7 read as a double: NaN
    set.RodPosition = 0;
    set.Padding = 0x7FF80000; // bytes 640..647 read as a double: NaN
    Bytes image = DefaultImage();
    Put(image, 0, std::uint16_t{1});
    Put(image, 6, std::uint16_t{0x7FF8});
    Put(image, 644, std::uint32_t{0x7FF80000});
    const std::string path = folder.File("odd.prb");
    WriteBytes(path, image);

    ParameterSet loaded;
    const IoResult result = LoadParameterFile(path, loaded);
    ASSERT_TRUE(result) << result.Error;
    EXPECT_EQ(loaded, set);
}

// The distinct image cut to, or padded with zeros to, the given size.
Bytes Resized(std::size_t size) {
    Bytes image = DistinctImage();
    image.resize(size, 0);
    return image;
}

TEST(ParameterFile, RefusedFileLeavesTheSetAsItWasAndNamesTheFile) {
    struct Case {
        const char* Name;
        std::function<Bytes()> Image; // empty: no file at all
    };
    const auto withReal = [](std::size_t at, double value) {
        return [at, value] {
            Bytes image = DistinctImage();
            Put(image, at, value);
            return image;
        };
    };
    const Case cases[] = {
        {"ten bytes", [] { return Resized(10); }},
        {"empty", [] { return Bytes{}; }},
        {"one byte short", [] { return Resized(647); }},
        {"one byte too long", [] { return Resized(649); }},
        {"two images",
         [] {
             Bytes image = DistinctImage();
             image.insert(image.end(), image.begin(), image.end());
             return image;
         }},
        {"NaN first heat transfer", withReal(128, NaN)},
        {"infinite heat capacity", withReal(520 + 8 * 3, -Inf)},
        {"NaN fission neutron count", withReal(576, NaN)},
        {"infinite heat scale", withReal(624, Inf)},
        {"missing file", nullptr},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = folder.File(std::string(c.Name) + ".prb");
        if (c.Image)
            WriteBytes(path, c.Image());
        PhysicsParameters target;
        target.SetRodPosition(37);
        target.Set.CoolingFactor = 0.9;
        target.Set.Padding = 0x01020304;
        const ParameterSet before = target.Set;

        const IoResult result = LoadParameterFile(path, target.Set);
        EXPECT_FALSE(result);
        EXPECT_TRUE(Names(result, path)) << result.Error;
        EXPECT_EQ(target.Set, before);
    }
}

// A whole, finite image whose values break a physics rule would give a run of NaN, or a false
// failure in its first generation: the runner's --params and the editor's Load refuse it.
TEST(ParameterFile, SetThatBreaksAPhysicsRuleIsRefusedWithTheReason) {
    struct Case {
        const char* Name;
        std::size_t At;
        double Value;
        const char* Reason;
    };
    const Case cases[] = {
        {"heat scale 0", 624, 0.0, "HeatScale is 0; it must be greater than 0"},
        {"uranium capacity negative", 520 + 8, -0.7,
         "the heat capacity of Uranium is -0.7; it must be greater than 0"},
        {"fission yield 1001", 576, 1001.0,
         "the fission neutron yield is 1001; it must be at most 1000"},
        {"source yield 1e308", 616, 1e308,
         "the source neutron yield is 1E308; it must be at most 1000"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Bytes image = DistinctImage();
        Put(image, c.At, c.Value);
        const std::string path = folder.File(std::string(c.Name) + ".prb");
        WriteBytes(path, image);
        ParameterSet target = PhysicsParameters().Set;
        const IoResult result = LoadParameterFile(path, target);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Error, path + ": " + c.Reason);
        EXPECT_EQ(target, PhysicsParameters().Set);
    }
    // The editor's Load says it in its catalogue's words, its numbers with their decimal comma.
    Catalog hungarian(std::string(LATTISIM_DATA_DIR) + "/lang/hu/Lattisim.ini");
    Bytes refused = DistinctImage();
    Put(refused, 520 + 8, -0.7);
    const std::string refusedPath = folder.File("hungarian.prb");
    WriteBytes(refusedPath, refused);
    ParameterSet unchanged = PhysicsParameters().Set;
    EXPECT_EQ(LoadParameterFile(refusedPath, unchanged).ErrorIn(CatalogWords(hungarian)),
              refusedPath + ": Urán hőkapacitása: -0,7, pedig nagyobbnak kell lennie 0-nál");

    // Both yields at the limit load.
    Bytes image = DistinctImage();
    Put(image, 576, 1000.0);
    Put(image, 616, 1000.0);
    const std::string path = folder.File("limit.prb");
    WriteBytes(path, image);
    ParameterSet target;
    const IoResult result = LoadParameterFile(path, target);
    ASSERT_TRUE(result) << result.Error;
    EXPECT_EQ(target.SourceNeutronCount, 1000.0);
}

TEST(ParameterFile, AFolderIsNotAParameterFile) {
    TempFolder folder;
    fs::create_directory(folder.File("sub.prb"));
    ParameterSet target = DistinctSet();
    const IoResult result = LoadParameterFile(folder.File("sub.prb"), target);
    EXPECT_FALSE(result);
    EXPECT_TRUE(Names(result, folder.File("sub.prb"))) << result.Error;
    EXPECT_EQ(target, DistinctSet());
}

} // namespace
} // namespace lattisim
