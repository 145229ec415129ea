// The exercises of the description, done as a student does them, with the runner standing in
// for the window: each step loads the example or the state the step before left (Continue),
// makes the change the text asks for in the window (the source painted over, the other
// moderator chosen), and runs with the rod, the feedback and Start as the text says. Each
// exercise runs with a few seeds and checks what the text promises, stopping where that is
// decided.

#include "cli/Runner.h"
#include "lattice/CriticalRod.h"
#include "lattice/LatticeModel.h"
#include "lattice/LayoutFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace lattisim {
namespace {

using namespace test;

std::string Example(const std::string& name) {
    return std::string(LATTISIM_EXAMPLES_DIR) + "/" + name;
}

std::string RunCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(cli::Main(args, out, err), cli::ExitCompleted) << err.str();
    return out.str();
}

// What the student changes in the window before a step.
enum class Change { None, PaintOverSource, LightWater, ThreePercentFuel };

struct Step {
    Change Before = Change::None;
    std::string Flags; // the runner's flags: rod, feedback, --start for Start
    int Generations = 0;
};

// One step's outcome: the summary and the history records, one every 20 generations.
struct StepRun {
    int Exit = -1;
    std::string Summary;
    std::vector<double> Totals;    // fast and slow neutron
    std::vector<double> Uranium;   // hottest uranium cell
    std::vector<double> Moderator; // hottest moderator cell
    std::vector<double> Steam;     // largest steam content, percent
    std::string Saved;             // the state the step left

    int Failure() const {
        const auto at = Summary.find(" failure ");
        return at == std::string::npos ? -1 : std::atoi(Summary.c_str() + at + 9);
    }
    // The mean of the last five records against the five before: 1 for a level.
    double LastDrift() const {
        const std::size_t n = Totals.size();
        if (n < 10)
            return NaN;
        double before = 0;
        double last = 0;
        for (std::size_t i = n - 10; i < n - 5; ++i)
            before += Totals[i];
        for (std::size_t i = n - 5; i < n; ++i)
            last += Totals[i];
        return last / before;
    }
};

std::vector<double> Column(const std::vector<std::vector<double>>& rows, std::size_t index) {
    std::vector<double> values;
    for (const auto& row : rows)
        values.push_back(row.at(index));
    return values;
}

// Makes the change in a copy of the layout, as the palette or the menu does in the window.
std::string Changed(const std::string& layout, Change change, const std::string& to) {
    auto model = StartupLattice();
    LayoutEditing editing;
    EXPECT_TRUE(LoadLayoutFile(layout, *model, editing));
    for (int r = 0; r < model->RowCount; ++r)
        for (int c = 0; c < model->ColCount; ++c)
            if (change == Change::PaintOverSource && model->CellKind({r, c}) == CellType::Source)
                model->SetCellKind({r, c}, CellType::Empty);
    if (change == Change::LightWater)
        model->Parameters.ApplyModeratorPreset(0);
    if (change == Change::ThreePercentFuel)
        model->Parameters.ApplyEnrichmentPreset(1);
    EXPECT_TRUE(SaveLayoutFile(to, *model, editing));
    return to;
}

// The steps one after the other, each from the state the one before left.
std::vector<StepRun> Perform(const TempFolder& folder, const std::string& example,
                             const std::vector<Step>& steps, std::uint32_t seed) {
    std::vector<StepRun> runs;
    std::string layout = Example(example);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const Step& step = steps[k];
        const std::string tag = std::to_string(k);
        if (step.Before != Change::None)
            layout = Changed(layout, step.Before, folder.File("changed" + tag + ".mnt"));
        StepRun run;
        run.Saved = folder.File("step" + tag + ".mnt");
        const std::string csv = folder.File("step" + tag + ".csv");
        std::vector<std::string> args = {"run", "--layout", layout, "--seed", std::to_string(seed)};
        args.insert(args.end(), {"--generations", std::to_string(step.Generations)});
        args.insert(args.end(), {"--csv", csv, "--save", run.Saved});
        std::istringstream flags(step.Flags);
        for (std::string flag; flags >> flag;)
            args.push_back(flag);
        std::ostringstream out;
        std::ostringstream err;
        run.Exit = cli::Main(args, out, err);
        run.Summary = out.str();
        EXPECT_TRUE(err.str().empty()) << err.str();
        std::vector<std::vector<double>> rows;
        const std::vector<std::string> lines = Lines(ReadText(csv));
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::vector<double> row;
            std::istringstream fields(lines[i]);
            for (std::string field; std::getline(fields, field, ',');)
                row.push_back(std::strtod(field.c_str(), nullptr));
            rows.push_back(row);
        }
        // The columns: time, fast, slow, heat produced, removed, hottest and coldest uranium,
        // hottest moderator, steam, the detectors.
        for (const auto& row : rows)
            run.Totals.push_back(row.at(1) + row.at(2));
        run.Uranium = Column(rows, 5);
        run.Moderator = Column(rows, 7);
        run.Steam = Column(rows, 8);
        runs.push_back(run);
        layout = run.Saved;
    }
    return runs;
}

// The position lattisim-cli critical (and Settings > Find critical rod position) finds.
double CriticalPosition(const std::string& layout) {
    const std::string out = RunCli({"critical", "--layout", layout});
    EXPECT_TRUE(out.starts_with("critical rod ")) << out;
    return std::strtod(out.c_str() + 13, nullptr);
}

// Whether the totals rise record after record from the first one on up to (not including)
// record end.
bool RisesUpTo(const std::vector<double>& totals, std::size_t end) {
    for (std::size_t i = 1; i < end && i < totals.size(); ++i)
        if (totals[i] <= totals[i - 1])
            return false;
    return true;
}

// The first record in which the moderator boils, or the number of records.
std::size_t FirstBoiling(const StepRun& run) {
    const auto at =
        std::find_if(run.Moderator.begin(), run.Moderator.end(), [](double t) { return t >= 300; });
    return static_cast<std::size_t>(at - run.Moderator.begin());
}

struct Exercise {
    const char* Label;
    const char* Layout;
    std::function<std::vector<Step>()> Steps;
    std::function<void(const std::vector<StepRun>&)> Promise;
};

void PrintTo(const Exercise& e, std::ostream* os) {
    *os << e.Label;
}

// Exercise 1: the feedback off, the rod at 22, 1000 generations with the source, then the
// source painted over and the rod pulled out a point every 500 generations. The totals fall
// at 22, 21, 20 and 19 and rise at 18, and the critical position lies between the last two.
std::vector<Step> FindingTheCriticalPosition() {
    std::vector<Step> steps = {{Change::None, "--feedback off --rod 22 --start", 1000}};
    for (int rod = 22; rod >= 18; --rod)
        steps.push_back({rod == 22 ? Change::PaintOverSource : Change::None,
                         "--rod " + std::to_string(rod), 500});
    return steps;
}

void FallsThenRises(const std::vector<StepRun>& runs) {
    ASSERT_EQ(runs.size(), 6u);
    for (std::size_t k = 1; k < runs.size(); ++k) {
        const int rod = 23 - static_cast<int>(k);
        SCOPED_TRACE("rod " + std::to_string(rod));
        const StepRun& run = runs[k];
        ASSERT_EQ(run.Exit, cli::ExitCompleted) << run.Summary;
        ASSERT_GE(run.Totals.size(), 2u);
        const double change = run.Totals.back() / run.Totals.front();
        if (rod > 18)
            EXPECT_LT(change, 0.95) << "the pile on its own should lose neutrons";
        else
            EXPECT_GT(change, 1.05) << "the pile on its own should gain neutrons";
        EXPECT_LT(run.Uranium.back(), 30) << "the pile must stay cold";
    }
    const double critical = CriticalPosition(Example("pile.mnt"));
    EXPECT_GT(critical, 18);
    EXPECT_LT(critical, 19);
}

// Exercise 2: pile.mnt with the rod right out, feedback as loaded (on). Heavy water: the
// totals grow record after record while the fuel warms, then the feedback holds the hottest
// fuel near 280 degrees. Light water: the totals level off and the pile stays cold; the
// critical search finds it subcritical even with the rod out, and a plain chessboard of the
// same fuel in light water supercritical.
std::vector<Step> HeavyWater() {
    return {{Change::None, "--rod 0 --start", 2500}};
}

void HeavyWaterGoesCritical(const std::vector<StepRun>& runs) {
    const StepRun& run = runs.at(0);
    ASSERT_EQ(run.Exit, cli::ExitCompleted) << run.Summary;
    // Growth record after record until the fuel is warm (100 degrees), a hundredfold since
    // the source's neutrons spread through the pile (the fifth record).
    const auto warm =
        std::find_if(run.Uranium.begin(), run.Uranium.end(), [](double t) { return t > 100; });
    ASSERT_NE(warm, run.Uranium.end()) << "the pile never warmed up";
    const auto warmRecord = static_cast<std::size_t>(warm - run.Uranium.begin());
    EXPECT_TRUE(RisesUpTo(run.Totals, warmRecord));
    EXPECT_GT(run.Totals[warmRecord], 100 * run.Totals[5]);
    EXPECT_NEAR(run.Uranium.back(), 280, 20);
    EXPECT_NEAR(run.LastDrift(), 1.0, 0.01);
    EXPECT_EQ(FirstBoiling(run), run.Moderator.size()) << "the moderator must not boil";
}

std::vector<Step> LightWater() {
    return {{Change::LightWater, "--rod 0 --start", 3000}};
}

void LightWaterStaysSubcritical(const std::vector<StepRun>& runs) {
    const StepRun& run = runs.at(0);
    ASSERT_EQ(run.Exit, cli::ExitCompleted) << run.Summary;
    EXPECT_NEAR(run.LastDrift(), 1.0, 0.02);
    EXPECT_LT(*std::max_element(run.Uranium.begin(), run.Uranium.end()), 25);
    TempFolder folder("exercise");
    const std::string light =
        Changed(Example("pile.mnt"), Change::LightWater, folder.File("light.mnt"));
    EXPECT_TRUE(
        RunCli({"critical", "--layout", light}).starts_with("subcritical even with the rod out"));
    // A plain chessboard of 3% fuel in light water, without the absorber columns, would do.
    const std::string chessboard = Changed(Example("subcritical.mnt"), Change::ThreePercentFuel,
                                           folder.File("chessboard.mnt"));
    EXPECT_TRUE(RunCli({"critical", "--layout", chessboard}).starts_with("supercritical"));
}

// Exercise 3: runaway.mnt as loaded (feedback off) melts its fuel after some 650
// generations, and the failure is reported at the time the clock shows; with the feedback
// on it settles with the hottest fuel near 320 degrees and the moderator below boiling.
std::vector<Step> RunawayAsLoaded() {
    return {{Change::None, "--start", 1000}};
}

void RunawayMelts(const std::vector<StepRun>& runs) {
    const StepRun& run = runs.at(0);
    EXPECT_EQ(run.Exit, cli::ExitCoreFailure);
    ASSERT_EQ(run.Failure(), 1) << run.Summary;
    const int generations = std::atoi(run.Summary.c_str() + 12);
    EXPECT_GT(generations, 600);
    EXPECT_LT(generations, 700);
    // "time 130.8" on both lines: the clock's one decimal.
    const std::vector<std::string> lines = Lines(run.Summary);
    ASSERT_EQ(lines.size(), 2u);
    const std::string clock = lines[0].substr(lines[0].find(" time "));
    const std::string time = clock.substr(0, clock.find(" fast "));
    EXPECT_TRUE(lines[1].ends_with(time)) << lines[1];
    EXPECT_EQ(time.size(), time.find('.') + 2) << time;
}

std::vector<Step> RunawayWithFeedback() {
    return {{Change::None, "--feedback on --start", 2000}};
}

void RunawaySettles(const std::vector<StepRun>& runs) {
    const StepRun& run = runs.at(0);
    ASSERT_EQ(run.Exit, cli::ExitCompleted) << run.Summary;
    EXPECT_NEAR(run.Uranium.back(), 320, 20);
    EXPECT_NEAR(run.LastDrift(), 1.0, 0.01);
    EXPECT_EQ(FirstBoiling(run), run.Moderator.size()) << "the moderator must not boil";
}

// Exercise 4: with the feedback off, the rod 8 points further out than the whole position
// the search offers: the totals rise record after record until the moderator boils; then the
// pile settles, hot, its hottest moderator cells about two thirds steam, and nothing fails.
// 10 points further in than the position offered: a level, and the pile stays cold.
// The whole position the window's search offers: the position found, rounded as the dialog
// rounds it (from the search's own figure, not the runner's one decimal).
int OfferedPosition() {
    const std::unique_ptr<LatticeModel> pile = StartupLattice();
    EXPECT_TRUE(LoadLayoutFile(Example("pile.mnt"), *pile));
    const std::optional<CriticalRodResult> found = FindCriticalRodPosition(*pile);
    EXPECT_TRUE(found && found->Outcome == Criticality::CriticalInside);
    const int offered = found ? static_cast<int>(std::nearbyint(found->Position)) : 0;
    EXPECT_NEAR(offered, CriticalPosition(Example("pile.mnt")), 0.5) << "the runner agrees";
    return offered;
}

std::vector<Step> FurtherOut() {
    return {{Change::None,
             "--feedback off --rod " + std::to_string(OfferedPosition() - 8) + " --start", 3500}};
}

void RisesBoilsAndSettlesHot(const std::vector<StepRun>& runs) {
    const StepRun& run = runs.at(0);
    ASSERT_EQ(run.Exit, cli::ExitCompleted) << run.Summary;
    const std::size_t boiling = FirstBoiling(run);
    ASSERT_LT(boiling, run.Moderator.size()) << "the moderator never boiled";
    EXPECT_GE(boiling * 20, 1400u) << "boiling after some 1500 to 1800 generations";
    EXPECT_LE(boiling * 20, 1900u) << "boiling after some 1500 to 1800 generations";
    EXPECT_TRUE(RisesUpTo(run.Totals, boiling));
    EXPECT_NEAR(run.LastDrift(), 1.0, 0.01);
    EXPECT_GT(run.Uranium.back(), 2000) << "the fuel above 2000 degrees";
    EXPECT_LT(run.Uranium.back(), 2500);
    EXPECT_NEAR(run.Steam.back(), 65, 5);
}

std::vector<Step> FurtherIn() {
    return {{Change::None,
             "--feedback off --rod " + std::to_string(OfferedPosition() + 10) + " --start", 2500}};
}

void LevelsOffCold(const std::vector<StepRun>& runs) {
    const StepRun& run = runs.at(0);
    ASSERT_EQ(run.Exit, cli::ExitCompleted) << run.Summary;
    EXPECT_NEAR(run.LastDrift(), 1.0, 0.02);
    EXPECT_LT(*std::max_element(run.Uranium.begin(), run.Uranium.end()), 25);
}

class ExerciseRun : public ::testing::TestWithParam<std::tuple<Exercise, std::uint32_t>> {};

TEST_P(ExerciseRun, KeepsWhatTheTextPromises) {
    const auto& [exercise, seed] = GetParam();
    TempFolder folder("exercise");
    exercise.Promise(Perform(folder, exercise.Layout, exercise.Steps(), seed));
}

INSTANTIATE_TEST_SUITE_P(
    Exercises, ExerciseRun,
    ::testing::Combine(
        ::testing::Values(
            Exercise{"FindTheCriticalPosition", "pile.mnt", FindingTheCriticalPosition,
                     FallsThenRises},
            Exercise{"HeavyWater", "pile.mnt", HeavyWater, HeavyWaterGoesCritical},
            Exercise{"LightWater", "pile.mnt", LightWater, LightWaterStaysSubcritical},
            Exercise{"RunawayMelts", "runaway.mnt", RunawayAsLoaded, RunawayMelts},
            Exercise{"RunawayWithFeedback", "runaway.mnt", RunawayWithFeedback, RunawaySettles},
            Exercise{"RodFurtherOut", "pile.mnt", FurtherOut, RisesBoilsAndSettlesHot},
            Exercise{"RodFurtherIn", "pile.mnt", FurtherIn, LevelsOffCold}),
        ::testing::Values(1u, 7u, 20261213u)),
    [](const ::testing::TestParamInfo<ExerciseRun::ParamType>& info) {
        return std::string(std::get<0>(info.param).Label) + "_Seed" +
               std::to_string(std::get<1>(info.param));
    });

} // namespace
} // namespace lattisim
