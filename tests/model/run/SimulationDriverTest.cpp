// The driver: batches of generations, the clock, the N(i)/N(i-1) estimate and the history.

#include "run/SimulationDriver.h"
#include "lattice/LatticeModel.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace lattisim {
namespace {

class Recorder : public DriverObserver {
public:
    std::vector<HistoryRecord> Shown;
    std::vector<double> Ratios;
    std::vector<HistoryRecord> Points;
    int Repaints = 0;
    void GenerationShown(const HistoryRecord& record, double ratio) override {
        Shown.push_back(record);
        Ratios.push_back(ratio);
    }
    void HistoryPoint(const HistoryRecord& record) override { Points.push_back(record); }
    void LatticeChanged() override { ++Repaints; }
};

struct DriverFixture : ::testing::Test {
    std::unique_ptr<LatticeModel> Model = StartupLattice();
    RandomGenerator Random{42};
    SimulationDriver Driver{*Model, Random};
    Recorder Seen;
    DriverFixture() { Driver.Observer = &Seen; }
};

TEST_F(DriverFixture, NoGenerationsPerTickDoesNothing) {
    for (int steps : {0, -3}) {
        Driver.StepsPerTick = steps;
        const BatchResult result = Driver.RunGenerations();
        EXPECT_EQ(result.Generations, 0);
        EXPECT_EQ(Driver.Run.SimTime, 0);
        EXPECT_TRUE(Seen.Shown.empty());
    }
}

TEST_F(DriverFixture, EveryGenerationLastsTwoTenthsOfAMillisecond) {
    // A single step before any run lasts as long as a generation of a run.
    Driver.StepsPerTick = 1;
    Driver.RunGenerations();
    EXPECT_EQ(Driver.Run.SimTime, 0.2);
    Driver.StepsPerTick = 20;
    const BatchResult result = Driver.RunGenerations();
    EXPECT_EQ(result.Generations, 20);
    EXPECT_NEAR(Driver.Run.SimTime, 4.2, 1e-12);
    EXPECT_EQ(Seen.Repaints, 21);
}

TEST_F(DriverFixture, RecordShowsTheStateBeforeTheStepOfTheSamePass) {
    Model->SetCellKind({9, 9}, CellType::Source);
    Model->SetCellKind({9, 10}, CellType::Detector);
    Driver.StepsPerTick = 4;
    Driver.RunGenerations();
    ASSERT_EQ(Seen.Shown.size(), 4u);
    EXPECT_EQ(Seen.Shown[0].Time, 0);
    EXPECT_EQ(Seen.Shown[0].FastTotal, 0);
    EXPECT_EQ(Seen.Shown[0].MaxUraniumTemp, 20); // as the window leaves it after start-up
    EXPECT_EQ(Seen.Shown[1].FastTotal, 500);
    EXPECT_EQ(Seen.Shown[1].MinUraniumTemp, 3001); // no uranium in the lattice
    EXPECT_DOUBLE_EQ(Seen.Shown[2].Time, 0.4);
    // The detector received 99.8 in the second generation and counted the 99.6004 of them that
    // moved on in the third: the record of the fourth pass shows that, rounded.
    EXPECT_EQ(Seen.Shown[2].FastDetected, 0);
    EXPECT_EQ(Seen.Shown[3].FastDetected, 100);
}

TEST_F(DriverFixture, RatioIsOneForFiveGenerationsThenZeroWithoutDetectors) {
    Model->SetCellKind({9, 9}, CellType::Source);
    Driver.StepsPerTick = 8;
    Driver.RunGenerations();
    const std::vector<double> expected = {1, 1, 1, 1, 1, 0, 0, 0};
    EXPECT_EQ(Seen.Ratios, expected);
}

TEST(GenerationRatio, IsOnePlusTheSlopeOfTheLogarithmOfTheDetectorTotals) {
    // Totals growing by a factor q per generation give 1 + ln q, also after the ring of 21
    // has wrapped.
    for (double q : {2.0, 0.5, 1.0}) {
        GenerationRatioEstimator estimator;
        double total = 1e12;
        double ratio = 0;
        for (int g = 0; g < 30; ++g, total *= q) {
            ratio = estimator.Next(total);
            if (g < 5)
                ASSERT_EQ(ratio, 1.0);
            else
                ASSERT_NEAR(ratio, 1 + std::log(q), 1e-9) << q << " at " << g;
        }
        EXPECT_EQ(estimator.DetectorFillCount, 21);
        EXPECT_DOUBLE_EQ(estimator.DetectorHistory[estimator.DetectorWriteIndex], total / q);
    }
}

TEST(GenerationRatio, NonPositiveTotalsCountAsLogarithmZero) {
    GenerationRatioEstimator estimator;
    // A negative total is stored as 0; ln is taken of positive totals only.
    const double totals[] = {5, -3, 0, 1, std::exp(2.0), std::exp(4.0)};
    double ratio = 0;
    for (double t : totals)
        ratio = estimator.Next(t);
    // Last five: -3 -> 0, 0, 1, e^2, e^4: logs 0, 0, 0, 2, 4; S0 = 6, S1 = 2 + 8 = 10.
    EXPECT_DOUBLE_EQ(ratio, 2.0);
    EXPECT_EQ(estimator.DetectorHistory[2], 0);

    // Totals below one have a negative log sum: the estimate reads 0.
    for (int g = 0; g < 5; ++g)
        ratio = estimator.Next(0.5);
    EXPECT_EQ(ratio, 0.0);
}

TEST_F(DriverFixture, HistoryEveryTwentiethStepByRoundedStepNumber) {
    Driver.StepsPerTick = 101;
    Driver.RunGenerations();
    // Steps 0, 20, 40, 60, 80, 100; summing 0.2 drifts, and rounding keeps every one.
    ASSERT_EQ(Seen.Points.size(), 6u);
    for (std::size_t i = 0; i < Seen.Points.size(); ++i)
        EXPECT_NEAR(Seen.Points[i].Time, 4.0 * i, 1e-9);
}

TEST_F(DriverFixture, HistoryFileTakesTheRecordsWhileOpen) {
    const test::TempFolder folder("driver");
    const std::string path = folder.File("Ndata.dta");
    HistoryFile history(path);
    Driver.History = &history;
    Model->SetCellKind({9, 9}, CellType::Source);
    Driver.StepsPerTick = 30; // closed: nothing is written
    Driver.RunGenerations();
    ASSERT_TRUE(history.Open());
    Driver.StepsPerTick = 31; // steps 30 .. 60
    Driver.RunGenerations();
    std::vector<HistoryRecord> records;
    ASSERT_TRUE(history.ReadAll(records));
    ASSERT_EQ(records.size(), 2u); // steps 40 and 60
    EXPECT_EQ(records[0], Seen.Points[2]);
    EXPECT_EQ(records[1], Seen.Points[3]);
    history.Erase();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DriverFixture, HistoryWriteErrorAbandonsTheBatch) {
    HistoryFile history("/dev/full");
    ASSERT_TRUE(history.Open());
    Driver.History = &history;
    const BatchResult result = Driver.RunGenerations();
    EXPECT_FALSE(result.History.Ok);
    EXPECT_NE(result.History.Error.find("/dev/full"), std::string::npos);
    EXPECT_EQ(result.Generations, 0);
    EXPECT_EQ(Driver.Run.SimTime, 0);
}

TEST_F(DriverFixture, FailureEndsTheBatchAfterItsGeneration) {
    Model->Parameters.Set.CoolingFactor = 0;
    Model->SetCellKind({6, 8}, CellType::Moderator);
    Model->CoreLattice[6][8].Energy = Model->NextLattice[6][8].Energy = 1250000;
    Model->SetCellKind({6, 9}, CellType::Uranium);
    Model->SetCellEnergy({6, 9}, 2000 * 0.7 / 0.001); // boils its neighbour through
    const BatchResult result = Driver.RunGenerations();
    EXPECT_TRUE(result.Failed);
    EXPECT_EQ(result.Generations, 1);
    EXPECT_EQ(Driver.Run.FailureCode, FailureBoiledThrough);
    EXPECT_DOUBLE_EQ(Driver.Run.FailureTime, 0.2);
    // Until the failure is acknowledged nothing more runs.
    const BatchResult again = Driver.RunGenerations();
    EXPECT_TRUE(again.Failed);
    EXPECT_EQ(again.Generations, 0);
}

TEST_F(DriverFixture, StartResetsClockPopulationsHeatAndRatio) {
    Model->SetCellKind({9, 9}, CellType::Source);
    Driver.StepsPerTick = 7;
    Driver.RunGenerations();
    Driver.ResetForStart();
    EXPECT_EQ(Driver.Run.SimTime, 0);
    EXPECT_EQ(Model->NeutronTotal(true), 0);
    EXPECT_EQ(Driver.Ratio.DetectorFillCount, 0);
    EXPECT_EQ(Model->DetectedTotal, 0);
    EXPECT_EQ(Model->CellKind({9, 9}), CellType::Source);
    EXPECT_EQ(Model->CellTemperature({9, 9}), 20);
}

} // namespace
} // namespace lattisim
