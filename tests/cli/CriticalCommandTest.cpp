// lattisim-cli critical on the shipped examples, its refusals, and a run on either side of the
// position it finds.

#include "cli/Runner.h"
#include "lattice/LatticeModel.h"
#include "physics/ParameterFile.h"

#include "TestFiles.h"
#include "lattice/LayoutFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace lattisim {
namespace {

using namespace test;

std::string Example(const std::string& name) {
    return std::string(LATTISIM_EXAMPLES_DIR) + "/" + name;
}

struct CommandResult {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

CommandResult RunCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    CommandResult result;
    result.Exit = cli::Main(args, out, err);
    result.Out = out.str();
    result.Err = err.str();
    return result;
}

// The number after a word of the output line, or NaN.
double Field(const std::string& line, const std::string& word) {
    const auto at = line.find(" " + word + " ");
    if (at == std::string::npos)
        return NaN;
    return std::strtod(line.c_str() + at + word.size() + 2, nullptr);
}

struct ExampleCase {
    const char* Layout;
    const char* Opening; // how the output line begins
};

TEST(CriticalCommand, EachExampleGetsItsAnswer) {
    const ExampleCase cases[] = {
        {"pile.mnt", "critical rod "},
        {"subcritical.mnt", "subcritical even with the rod out: "},
        {"runaway.mnt", "supercritical even with the rod fully in: "},
        {"boil-dry.mnt", "supercritical even with the rod fully in: "},
    };
    for (const ExampleCase& c : cases) {
        SCOPED_TRACE(c.Layout);
        const CommandResult result = RunCli({"critical", "--layout", Example(c.Layout)});
        EXPECT_EQ(result.Exit, cli::ExitCompleted) << result.Err;
        EXPECT_EQ(result.Err, "");
        const std::vector<std::string> lines = Lines(result.Out);
        ASSERT_EQ(lines.size(), 1u) << result.Out;
        const std::string& line = lines[0];
        EXPECT_TRUE(line.starts_with(c.Opening)) << line;
        const double out = Field(line, "growth-out");
        const double in = Field(line, "growth-in");
        // The rod can only hold the growth back.
        EXPECT_GE(out, in) << line;
        if (line.starts_with("subcritical")) {
            EXPECT_LT(out, 1) << line;
        }
        if (line.starts_with("supercritical")) {
            EXPECT_GT(in, 1) << line;
        }
        if (!line.starts_with("critical"))
            continue;
        const double position = Field(line, "rod");
        EXPECT_GT(position, 0);
        EXPECT_LT(position, 100);
        EXPECT_GT(out, 1) << line;
        EXPECT_LT(in, 1) << line;
        EXPECT_EQ(Field(line, "growth-at-critical"), 1.0) << line;
    }
}

// Without a cell that fissions no rod position can make the lattice critical: the command
// says so instead of a growth factor that means nothing.
TEST(CriticalCommand, LatticeWithoutFuelHasNothingToMakeCritical) {
    TempFolder folder("critical");
    auto sourceAndWater = StartupLattice();
    for (int c = 5; c < 15; ++c)
        sourceAndWater->SetCellKind({8, c}, CellType::Moderator);
    sourceAndWater->SetCellKind({8, 10}, CellType::Source);
    sourceAndWater->SetCellKind({9, 10}, CellType::Absorber);
    const std::string layout = folder.File("no-fuel.mnt");
    ASSERT_TRUE(SaveLayoutFile(layout, *sourceAndWater));
    const std::vector<std::string> cases[] = {{"critical"},
                                              {"critical", "--layout", layout},
                                              {"critical", "--layout", Example("source-only.mnt")}};
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args.back());
        const CommandResult result = RunCli(args);
        EXPECT_EQ(result.Exit, cli::ExitCompleted);
        EXPECT_EQ(result.Out, "no fuel in the lattice: there is nothing to make critical\n");
        EXPECT_EQ(result.Err, "");
    }
}

TEST(CriticalCommand, BadInputIsRefused) {
    TempFolder folder("critical");
    WriteBytes(folder.File("short.prb"), Bytes(10, 0));
    const std::vector<std::vector<std::string>> cases = {
        {"critical", "--rod", "5"},
        {"critical", "--layout"},
        {"critical", "--layout", "--params", "x.prb"},
        {"critical", "--layout", Example("pile.mnt"), "--layout", Example("pile.mnt")},
        {"critical", "--layout", folder.File("missing.mnt")},
        {"critical", "--params", folder.File("short.prb")},
        {"critical", "extra"},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args.back());
        const CommandResult result = RunCli(args);
        EXPECT_EQ(result.Exit, cli::ExitRefused);
        EXPECT_EQ(result.Out, "");
        EXPECT_TRUE(result.Err.starts_with("lattisim-cli: ")) << result.Err;
    }
}

TEST(CriticalCommand, ParameterFileReplacesThePhysicsOfTheLayout) {
    // The pile with natural uranium in light water instead of 3% in heavy water: even with the
    // rod out it cannot go critical.
    auto pile = StartupLattice();
    ASSERT_TRUE(LoadLayoutFile(Example("pile.mnt"), *pile));
    PhysicsParameters natural = pile->Parameters;
    natural.ApplyEnrichmentPreset(0);
    natural.ApplyModeratorPreset(0);
    TempFolder folder("critical");
    const std::string params = folder.File("natural.prb");
    ASSERT_TRUE(SaveParameterFile(params, natural.Set));

    const CommandResult result =
        RunCli({"critical", "--layout", Example("pile.mnt"), "--params=" + params});
    EXPECT_EQ(result.Exit, cli::ExitCompleted) << result.Err;
    EXPECT_TRUE(result.Out.starts_with("subcritical even with the rod out: ")) << result.Out;
}

struct RunRecords {
    int Exit = -1;
    std::vector<double> Totals;       // fast and slow neutrons, one record every 20 generations
    std::vector<double> ModeratorMax; // the hottest moderator cell
};

RunRecords RunPile(const TempFolder& folder, int rod, int generations) {
    const std::string csv = folder.File("pile.csv");
    const CommandResult result =
        RunCli({"run", "--layout", Example("pile.mnt"), "--start", "--feedback", "off", "--rod",
                std::to_string(rod), "--seed", "1", "--generations", std::to_string(generations),
                "--csv", csv});
    RunRecords records;
    records.Exit = result.Exit;
    const std::vector<std::string> lines = Lines(ReadText(csv));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<double> fields;
        std::istringstream in(lines[i]);
        for (std::string field; std::getline(in, field, ',');)
            fields.push_back(std::strtod(field.c_str(), nullptr));
        // time, fast_total, slow_total, ..., max_moderator_temp is the eighth column
        records.Totals.push_back(fields.at(1) + fields.at(2));
        records.ModeratorMax.push_back(fields.at(7));
    }
    return records;
}

// The position means what it says: 10 points further out the pile started from cold grows
// record after record, by a thousand and more, until its moderator reaches the boiling point
// (steam, not the rod, then holds it); 10 points further in the source holds it at a level.
TEST(CriticalCommand, RunsEitherSideOfThePositionGrowOrLevelOff) {
    const CommandResult critical = RunCli({"critical", "--layout", Example("pile.mnt")});
    ASSERT_TRUE(critical.Out.starts_with("critical rod ")) << critical.Out;
    const double position = Field(" " + critical.Out, "critical rod");
    ASSERT_GE(position - 10, 0);
    ASSERT_LE(position + 10, 100);
    TempFolder folder("critical");

    const RunRecords out = RunPile(folder, static_cast<int>(std::floor(position - 10)), 2000);
    ASSERT_GE(out.Totals.size(), 10u);
    std::size_t cold = 1;
    while (cold < out.Totals.size() && out.ModeratorMax[cold] < 300)
        ++cold;
    ASSERT_GE(cold, 10u) << "the moderator boiled at once";
    for (std::size_t i = 2; i < cold; ++i)
        EXPECT_GT(out.Totals[i], out.Totals[i - 1]) << "record " << i;
    EXPECT_GT(out.Totals[cold - 1], 1000 * out.Totals[1]);

    const RunRecords in = RunPile(folder, static_cast<int>(std::ceil(position + 10)), 2000);
    EXPECT_EQ(in.Exit, cli::ExitCompleted);
    const std::size_t n = in.Totals.size();
    ASSERT_GE(n, 40u);
    // The mean of the last ten records agrees with the ten before, and no record of the second
    // half stands out.
    auto mean = [&](std::size_t from) {
        double sum = 0;
        for (std::size_t i = from; i < from + 10; ++i)
            sum += in.Totals[i];
        return sum / 10;
    };
    const double level = mean(n - 10);
    EXPECT_NEAR(mean(n - 20) / level, 1.0, 0.03) << level;
    for (std::size_t i = n / 2; i < n; ++i)
        EXPECT_LT(in.Totals[i], 1.1 * level) << "record " << i;
    EXPECT_LT(in.ModeratorMax.back(), 30);
}

} // namespace
} // namespace lattisim
