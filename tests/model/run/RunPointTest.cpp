// What the displays show of a run, and how a run's step is taken back: the state as it stands,
// the history cut back and restored, and a loaded layout's fresh start.

#include "run/RunPoint.h"
#include "run/Simulation.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace lattisim {
namespace {

using namespace test;

// Every generation's record and ratio as the driver reports them, the runner's and the history's.
struct Records : DriverObserver {
    std::vector<std::pair<HistoryRecord, double>> Shown;
    void GenerationShown(const HistoryRecord& record, double ratio) override {
        Shown.emplace_back(record, ratio);
    }
};

// What the displays show after n generations is exactly what the generation after them starts
// from: the record the runner and the history take, and its ratio once it is measured.
TEST(ShownState, IsTheRecordAndRatioTheNextGenerationStartsFrom) {
    auto model = StartupLattice();
    model->SetCellKind({9, 9}, CellType::Source);
    model->SetCellKind({9, 10}, CellType::Moderator);
    model->SetCellKind({9, 11}, CellType::Detector);
    model->SetCellKind({10, 10}, CellType::Uranium);
    RandomGenerator random{7};
    SimulationDriver driver{*model, random};
    Records seen;
    driver.Observer = &seen;
    driver.StepsPerTick = 1;
    std::vector<ShownState> shown;
    for (int i = 0; i < 12; ++i) {
        shown.push_back(ShownStateOf(driver));
        driver.RunGenerations();
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].Record, seen.Shown[i].first);
        EXPECT_DOUBLE_EQ(shown[i].Record.Time, 0.2 * i);
        // Too few detector totals for an estimate: blank, where the record says 1.
        EXPECT_EQ(shown[i].Ratio.has_value(), i >= 5);
        if (shown[i].Ratio) {
            EXPECT_EQ(*shown[i].Ratio, seen.Shown[i].second);
        }
    }
}

TEST(HistoryRestore, CutsBackAppendsAndLeavesTheFileOpenOrClosed) {
    TempFolder folder;
    const std::string path = folder.File("history.dta");
    HistoryFile file(path);
    const auto record = [](double t) {
        HistoryRecord r;
        r.Time = t;
        return r;
    };
    ASSERT_TRUE(file.Open());
    for (double t : {0.0, 4.0, 8.0})
        ASSERT_TRUE(file.Append(record(t)));
    EXPECT_EQ(file.RecordCount(), 3u);

    const std::vector<HistoryRecord> tail{record(40), record(44)};
    ASSERT_TRUE(file.Restore(1, tail, false));
    EXPECT_FALSE(file.IsOpen());
    std::vector<HistoryRecord> records;
    ASSERT_TRUE(file.ReadAll(records));
    EXPECT_EQ(records, (std::vector<HistoryRecord>{record(0), record(40), record(44)}));
    EXPECT_EQ(file.RecordCount(), 3u);
    ASSERT_TRUE(file.ReadFrom(2, records));
    EXPECT_EQ(records, (std::vector<HistoryRecord>{record(44)}));

    // Reopened where it ends, a run appends after the restored records.
    ASSERT_TRUE(file.Restore(2, {}, true));
    ASSERT_TRUE(file.Append(record(99)));
    ASSERT_TRUE(file.ReadAll(records));
    EXPECT_EQ(records, (std::vector<HistoryRecord>{record(0), record(40), record(99)}));

    // More records than the file holds cannot be kept: refused, nothing changed.
    EXPECT_FALSE(file.Restore(7, {}, true));
    ASSERT_TRUE(file.ReadAll(records));
    EXPECT_EQ(records.size(), 3u);
    ASSERT_TRUE(file.Restore(0, {}, false));
    ASSERT_TRUE(file.ReadAll(records));
    EXPECT_TRUE(records.empty());
}

// A run from Start is one step: undone, the cells, the clock, the estimator and the history
// (emptied by Start) are back as they were; redone, as the run left them, with no new draw.
TEST(RunStep, StartToStopIsOneStepThatPutsBackTheWholeRun) {
    TempFolder folder;
    Simulation simulation(folder.File("history.dta"));
    std::vector<LatticeEdit> steps;
    simulation.EditRecorded = [&](LatticeEdit edit) { steps.push_back(std::move(edit)); };
    LatticeModel& model = simulation.Model();
    model.SetCellKind({9, 9}, CellType::Source);
    model.SetCellKind({9, 10}, CellType::Uranium);
    SimulationDriver& driver = simulation.Driver();
    const auto run = [&](bool fromStart, int generations) {
        fromStart ? simulation.StartRun() : simulation.BeginRun();
        if (!simulation.History().IsOpen()) {
            ASSERT_TRUE(simulation.History().Open());
        }
        driver.StepsPerTick = generations;
        driver.RunGenerations();
        simulation.EndRun();
    };
    const auto state = [&] {
        std::vector<HistoryRecord> history;
        (void)simulation.History().ReadAll(history);
        return std::make_tuple(simulation.SaveLayout(), model.NextLattice,
                               RunPoint::Of(driver, &simulation.History()), history);
    };
    run(true, 60);
    run(false, 30);
    const auto afterTwo = state();
    ASSERT_EQ(std::get<3>(afterTwo).size(), 5u); // 0, 4, 8, 12 and 16 ms
    run(true, 25);
    const auto afterThree = state();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[2].Kind, StepKind::Run);
    EXPECT_EQ(steps[2].Layout.Before, steps[2].Layout.After); // a run alone edits nothing

    ASSERT_TRUE(simulation.Undo(steps[2]));
    EXPECT_EQ(state(), afterTwo);
    const RandomGenerator drawn = simulation.Random();
    ASSERT_TRUE(simulation.Redo(steps[2]));
    EXPECT_EQ(state(), afterThree);
    EXPECT_EQ(simulation.Random().Seed, drawn.Seed);
}

// A load starts the loaded layout's run afresh (and is one step that undo takes back whole):
// the clock at 0, nothing counted, no ratio, the extremes of its cells, the history emptied.
TEST(RunStep, ALoadStartsTheRunAfreshAndItsUndoPutsTheRunBack) {
    TempFolder folder;
    Simulation simulation(folder.File("history.dta"));
    std::vector<LatticeEdit> steps;
    simulation.EditRecorded = [&](LatticeEdit edit) { steps.push_back(std::move(edit)); };
    Simulation other("");
    other.Model().SetCellKind({2, 2}, CellType::Uranium);
    other.Model().SetCellTemperature({2, 2}, 700);
    other.Model().SetCellKind({2, 3}, CellType::Uranium);
    other.Model().SetCellTemperature({2, 3}, 300);
    other.Model().SetCellKind({2, 4}, CellType::Moderator);
    other.Model().SetCellTemperature({2, 4}, 90);
    const std::vector<std::uint8_t> layout = other.SaveLayout();

    simulation.Model().SetCellKind({9, 9}, CellType::Source);
    simulation.StartRun();
    ASSERT_TRUE(simulation.History().Open());
    simulation.Driver().StepsPerTick = 45;
    simulation.Driver().RunGenerations();
    simulation.EndRun();
    const RunPoint ran = RunPoint::Of(simulation.Driver(), &simulation.History());

    ASSERT_TRUE(simulation.LoadLayout(layout, "hot.mnt"));
    const LatticeModel& model = simulation.Model();
    EXPECT_EQ(simulation.Driver().Run.SimTime, 0);
    const ShownState shown = ShownStateOf(simulation.Driver());
    EXPECT_EQ(shown.Record.Time, 0);
    EXPECT_FALSE(shown.Ratio);
    EXPECT_EQ(shown.Record.HeatProduced, 0);
    EXPECT_EQ(shown.Record.HeatRemoved, 0);
    EXPECT_EQ(shown.Record.FastDetected + shown.Record.SlowDetected, 0);
    EXPECT_EQ(shown.Record.MaxUraniumTemp, 700);
    EXPECT_EQ(shown.Record.MinUraniumTemp, 300);
    EXPECT_EQ(shown.Record.MaxModeratorTemp, 90);
    // The records of its run are those of the runner, which loads the layout into a fresh
    // start-up lattice.
    const auto fresh = StartupLattice();
    ASSERT_TRUE(LoadLayout(*fresh, layout, "hot.mnt"));
    EXPECT_EQ(GenerationStatistics::Of(model), GenerationStatistics::Of(*fresh));
    EXPECT_EQ(simulation.History().RecordCount(), 0u);
    std::vector<HistoryRecord> history;
    ASSERT_TRUE(simulation.History().ReadAll(history));
    EXPECT_TRUE(history.empty());

    ASSERT_EQ(steps.back().Kind, StepKind::Load);
    ASSERT_TRUE(simulation.Undo(steps.back()));
    EXPECT_EQ(RunPoint::Of(simulation.Driver(), &simulation.History()), ran);
    ASSERT_TRUE(simulation.History().ReadAll(history));
    EXPECT_EQ(history.size(), 3u);
}

} // namespace
} // namespace lattisim
