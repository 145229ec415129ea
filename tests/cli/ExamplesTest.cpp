// The example layouts shipped in examples/, run through the runner as a teacher would run
// them: each must behave as its name says, with its stored settings and with the rod or the
// feedback switched the way its description suggests.

#include "cli/Runner.h"
#include "lattice/LatticeModel.h"

#include "TestFiles.h"
#include "lattice/LayoutFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace lattisim {
namespace {

using namespace test;

std::string Example(const std::string& name) {
    return std::string(LATTISIM_EXAMPLES_DIR) + "/" + name;
}

struct ExampleRun {
    int Exit = -1;
    int Failure = -1; // the failure code of the summary line
    std::string Out;
    std::string Err;
    std::vector<std::string> Columns;      // the CSV header
    std::vector<std::vector<double>> Rows; // one every 20 generations

    std::vector<double> Series(const std::string& column) const {
        const auto at = std::find(Columns.begin(), Columns.end(), column);
        EXPECT_NE(at, Columns.end()) << "no CSV column " << column;
        std::vector<double> values;
        if (at == Columns.end())
            return values;
        const auto index = static_cast<std::size_t>(at - Columns.begin());
        for (const auto& row : Rows)
            values.push_back(row.at(index));
        return values;
    }
};

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    return fields;
}

// Runs the runner on a layout with the given flags, writing the CSV and the final state
// into the folder.
ExampleRun RunLayout(const TempFolder& folder, const std::string& layout, int generations,
                     const std::vector<std::string>& flags, const std::string& finalState) {
    const std::string csv = folder.File("history.csv");
    std::vector<std::string> args = {
        "run",   "--layout", layout,   "--seed",  "1", "--generations", std::to_string(generations),
        "--csv", csv,        "--save", finalState};
    args.insert(args.end(), flags.begin(), flags.end());
    std::ostringstream out;
    std::ostringstream err;
    ExampleRun run;
    run.Exit = cli::Main(args, out, err);
    run.Out = out.str();
    run.Err = err.str();
    if (const auto at = run.Out.find(" failure "); at != std::string::npos)
        run.Failure = std::atoi(run.Out.c_str() + at + 9);
    const std::vector<std::string> lines = Lines(ReadText(csv));
    if (!lines.empty())
        run.Columns = SplitCsv(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<double> row;
        for (const std::string& field : SplitCsv(lines[i]))
            row.push_back(std::strtod(field.c_str(), nullptr));
        run.Rows.push_back(row);
    }
    return run;
}

std::unique_ptr<LatticeModel> Load(const std::string& path) {
    auto model = std::make_unique<LatticeModel>(540, 365);
    const IoResult loaded = LoadLayoutFile(path, *model);
    EXPECT_TRUE(loaded) << loaded.Error;
    return model;
}

double HottestUranium(const LatticeModel& model) {
    double hottest = 0;
    for (int r = 0; r < model.RowCount; ++r)
        for (int c = 0; c < model.ColCount; ++c)
            if (model.CellKind({r, c}) == CellType::Uranium)
                hottest = std::max(hottest, model.CellTemperature({r, c}));
    return hottest;
}

double Mean(const std::vector<double>& values, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += values[i];
    return sum / static_cast<double>(to - from);
}

double NeutronTotal(const LatticeModel& model) {
    return model.NeutronTotal(true) + model.NeutronTotal(false);
}

// The state of a layout with every source cell emptied; false when it had none.
bool RemoveSources(const std::string& from, const std::string& to) {
    auto model = Load(from);
    bool found = false;
    for (int r = 0; r < model->RowCount; ++r)
        for (int c = 0; c < model->ColCount; ++c)
            if (model->CellKind({r, c}) == CellType::Source) {
                model->SetCellKind({r, c}, CellType::Empty);
                found = true;
            }
    const IoResult saved = SaveLayoutFile(to, *model);
    EXPECT_TRUE(saved) << saved.Error;
    return found;
}

constexpr double NoBound = std::numeric_limits<double>::infinity();
// Records compared at the end of a run to tell a level from a growth: 5 records, 100
// generations, then the 5 before them.
constexpr std::size_t Window = 5;

struct ExampleCase {
    const char* Label;
    const char* Command; // the layout in examples/, then the runner's flags
    int Generations;
    int Failure;           // expected failure code; 0: all generations run
    double HottestAtMost;  // uranium, in every record and in the final state
    double HottestAtLeast; // uranium in the final state: the pile did heat up
    bool DiesOutWithoutSource;
    int FailsAfterAbout = 0; // the generations the README quotes for the failure (to 10 %)

    std::vector<std::string> Words() const {
        std::vector<std::string> words;
        std::istringstream in(Command);
        for (std::string word; in >> word;)
            words.push_back(word);
        return words;
    }
    std::string Layout() const { return Example(Words().front()); }
    std::vector<std::string> Flags() const {
        const std::vector<std::string> words = Words();
        return {words.begin() + 1, words.end()};
    }
};

void PrintTo(const ExampleCase& c, std::ostream* os) {
    *os << c.Label;
}

class ExampleBehaviour : public ::testing::TestWithParam<ExampleCase> {};

// The exit and failure code, the uranium temperature bounds, and for a completed run a
// level: the mean fast total of the last 100 generations agrees with the 100 before within
// a few percent, which a growing or dying pile does not, and it is at least what the source
// emits in one generation. A subcritical pile then runs on from its final state with the
// source removed and must lose its neutron: the level was held up by the source alone.
TEST_P(ExampleBehaviour, EndsAsItsNameSays) {
    const ExampleCase& c = GetParam();
    TempFolder folder("examples");
    const std::string finalState = folder.File("final.mnt");
    const ExampleRun run = RunLayout(folder, c.Layout(), c.Generations, c.Flags(), finalState);

    ASSERT_EQ(run.Exit, c.Failure == 0 ? cli::ExitCompleted : cli::ExitCoreFailure)
        << run.Out << run.Err;
    EXPECT_EQ(run.Failure, c.Failure) << run.Out;
    const auto last = Load(finalState);
    EXPECT_LE(HottestUranium(*last), c.HottestAtMost);
    EXPECT_GE(HottestUranium(*last), c.HottestAtLeast);
    if (c.FailsAfterAbout > 0) {
        const auto at = run.Out.find("generations ");
        ASSERT_NE(at, std::string::npos) << run.Out;
        EXPECT_NEAR(std::atoi(run.Out.c_str() + at + 12), c.FailsAfterAbout, c.FailsAfterAbout / 10)
            << run.Out;
    }
    if (c.Failure != 0)
        return;

    const std::vector<double> uranium = run.Series("max_uranium_temp");
    ASSERT_FALSE(uranium.empty());
    EXPECT_LE(*std::max_element(uranium.begin(), uranium.end()), c.HottestAtMost);
    const std::vector<double> fast = run.Series("fast_total");
    ASSERT_GE(fast.size(), 2 * Window);
    const std::size_t n = fast.size();
    const double before = Mean(fast, n - 2 * Window, n - Window);
    const double level = Mean(fast, n - Window, n);
    EXPECT_GT(level, 500.0);
    EXPECT_NEAR(before / level, 1.0, 0.03) << "fast total " << before << " then " << level;

    if (!c.DiesOutWithoutSource)
        return;
    const std::string sourceless = folder.File("sourceless.mnt");
    ASSERT_TRUE(RemoveSources(finalState, sourceless));
    const std::string end = folder.File("end.mnt");
    const ExampleRun without = RunLayout(folder, sourceless, 400, c.Flags(), end);
    ASSERT_EQ(without.Exit, cli::ExitCompleted) << without.Out << without.Err;
    const double held = NeutronTotal(*last);
    const double left = NeutronTotal(*Load(end));
    EXPECT_LT(left, held / 20) << held << " fell only to " << left;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleBehaviour,
    ::testing::Values(
        // Fuel that cannot keep itself going: the source holds the level, the pile stays cold.
        ExampleCase{"Subcritical", "subcritical.mnt", 600, 0, 25.0, 0, true},
        ExampleCase{"SourceOnly", "source-only.mnt", 400, 0, 25.0, 0, false},
        ExampleCase{"PileWithTheStoredRod", "pile.mnt", 600, 0, 25.0, 0, true},
        // Rod out: critical, it heats up, and the feedback holds it far below melting.
        ExampleCase{"PileWithTheRodOut", "pile.mnt --rod 0", 1500, 0, 400.0, 200.0, false},
        // The feedback off: the pile pulled right out melts its fuel before its moderator's
        // boiling can hold it.
        ExampleCase{"PileWithTheRodOutAndNoFeedback", "pile.mnt --rod 0 --feedback off", 1500, 1,
                    NoBound, 0, false, 880},
        ExampleCase{"Runaway", "runaway.mnt", 3000, 1, NoBound, 0, false, 650},
        ExampleCase{"RunawayWithFeedback", "runaway.mnt --feedback on", 1200, 0, 400.0, 200.0,
                    false},
        // A channel boils dry while the fuel is far from melting, feedback or not.
        ExampleCase{"BoilDry", "boil-dry.mnt", 3000, 2, 2000.0, 0, false, 340},
        ExampleCase{"BoilDryWithFeedback", "boil-dry.mnt --feedback on", 3000, 2, 2000.0, 0,
                    false}),
    [](const ::testing::TestParamInfo<ExampleCase>& info) { return info.param.Label; });

// The source-only layout is the subcritical pile with light water in place of its fuel: its
// level, held by the source alone, lies below every pile's, in the totals and at the
// detectors, which stand where the piles have theirs and count next to nothing.
TEST(SourceOnlyExample, StaysBelowThePilesInTheTotalsAndAtTheDetectors) {
    TempFolder folder("examples");
    struct Level {
        double Totals = 0;
        double Detected = 0;
    };
    auto level = [&](const char* layout) {
        const ExampleRun run =
            RunLayout(folder, Example(layout), 1000, {"--start"}, folder.File("final.mnt"));
        EXPECT_EQ(run.Exit, cli::ExitCompleted) << run.Out << run.Err;
        const std::vector<double> fast = run.Series("fast_total");
        const std::vector<double> slow = run.Series("slow_total");
        const std::vector<double> fastDetected = run.Series("fast_detected");
        const std::vector<double> slowDetected = run.Series("slow_detected");
        Level mean;
        const std::size_t n = fast.size();
        EXPECT_GE(n, 50u);
        for (std::size_t i = n / 2; i < n; ++i) {
            mean.Totals += (fast[i] + slow[i]) / static_cast<double>(n - n / 2);
            mean.Detected += (fastDetected[i] + slowDetected[i]) / static_cast<double>(n - n / 2);
        }
        return mean;
    };
    const Level alone = level("source-only.mnt");
    const Level subcritical = level("subcritical.mnt");
    const Level pile = level("pile.mnt");
    EXPECT_GT(alone.Totals, 1000);
    EXPECT_LT(alone.Totals, subcritical.Totals / 2);
    EXPECT_LT(alone.Totals, pile.Totals / 3);
    EXPECT_LT(alone.Detected, 1.0);
    EXPECT_LT(5 * alone.Detected, subcritical.Detected);
    EXPECT_LT(5 * alone.Detected, pile.Detected);
}

} // namespace
} // namespace lattisim
