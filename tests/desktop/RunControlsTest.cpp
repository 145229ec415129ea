// The run's speed and the rod's status in the main window, driven through its real widgets.

#include "MainWindowFixture.h"
#include "desktop/mainwindow/RunPacer.h"
#include "desktop/mainwindow/StatusStrip.h"
#include "run/HistoryFile.h"

#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace lattisim {
namespace {

using namespace test;

struct RunControlsTest : MainWindowTest {
    void ChooseSpeed(RunSpeed speed) {
        Window->SpeedList()->setCurrentIndex(int(speed));
        emit Window->SpeedList()->activated(int(speed));
    }
    std::vector<double> HistoryTimes() {
        std::vector<double> times;
        EXPECT_TRUE(ReadHistoryRecords(Startup.HistoryFileName, [&](auto chunk) {
            for (std::size_t at = 0; at < chunk.size(); at += HistoryRecord::Size)
                times.push_back(HistoryRecord::Decode(chunk.data() + at).Time);
        }));
        return times;
    }
};

// Each speed runs its generations a tick at its interval; every generation is 0.2 ms of
// simulated time whatever the speed, and the default is the standard pace.
TEST_F(RunControlsTest, EachSpeedRunsItsBatchAtItsInterval) {
    struct Case {
        RunSpeed Speed;
        int Generations;
        int IntervalMs;
    };
    const Case cases[] = {{RunSpeed::OneGeneration, 1, 200},
                          {RunSpeed::Standard, 20, 200},
                          {RunSpeed::Four, 20, 50},
                          {RunSpeed::Twenty, 80, 40},
                          {RunSpeed::Fastest, FastestBatchSizer::FirstBatch, 1}};
    EXPECT_EQ(Window->Speed(), RunSpeed::Standard);
    EXPECT_EQ(Window->SpeedList()->currentText(), Text(catalog::SpeedStandard));
    for (const Case& c : cases) {
        ChooseSpeed(c.Speed);
        Window->Start();
        Window->Stop();
        EXPECT_EQ(Window->Pacer().Interval, c.IntervalMs) << int(c.Speed);
        const double before = Window->Driver().Run.SimTime;
        Window->Pacer().OnTick();
        EXPECT_NEAR(Window->Driver().Run.SimTime - before, c.Generations * 0.2, 1e-9)
            << int(c.Speed);
    }
}

TEST_F(RunControlsTest, ASpeedChosenDuringARunTakesEffectAtOnce) {
    Window->Start();
    ChooseSpeed(RunSpeed::Twenty);
    EXPECT_EQ(Window->Pacer().Interval, 40);
    EXPECT_EQ(Window->Driver().StepsPerTick, 80);
    Window->Stop();
}

// The speed is the user's: the next window starts with it, and a damaged setting gives the
// standard pace.
TEST_F(RunControlsTest, TheSpeedIsKeptForTheNextStart) {
    ChooseSpeed(RunSpeed::Four);
    Window->close();
    Open();
    EXPECT_EQ(Window->Speed(), RunSpeed::Four);
    EXPECT_EQ(Window->SpeedList()->currentText(), Text(catalog::SpeedFour));
    for (const char* stored : {"7", "-1", "fast"}) {
        Settings->setValue("run/speed", stored);
        Window->close();
        Open();
        EXPECT_EQ(Window->Speed(), RunSpeed::Standard) << stored;
    }
}

// At full speed the batches are sized by their time, and the history still takes every 20th
// generation, none missed and none twice.
TEST_F(RunControlsTest, AtFullSpeedTheHistoryTakesEveryTwentiethGeneration) {
    Window->LoadLayoutFrom(QString(LATTISIM_EXAMPLES_DIR) + "/pile.mnt");
    ChooseSpeed(RunSpeed::Fastest);
    Window->Start();
    // Batches sized by the time they take: how large depends on the machine (a sanitizer
    // build is slow), so the test waits for simulated time, not for a batch size.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Window->Driver().Run.SimTime > 200; }, 30000));
    Window->Stop();
    const std::vector<double> times = HistoryTimes();
    ASSERT_GT(times.size(), 50u);
    for (std::size_t i = 0; i < times.size(); ++i)
        ASSERT_NEAR(times[i], 4.0 * i, 1e-6) << i;
    // The displays show where the run stopped, not an earlier batch or generation.
    EXPECT_EQ(Window->Status()->TimeDisplay()->text().trimmed(),
              QString::number(Window->Driver().Run.SimTime, 'f', 1) + " ms");
}

// The strip shows the insertion the absorber cells have, as the rod panel does: at start-up
// they absorb as a fully inserted rod.
TEST_F(RunControlsTest, TheStatusStripShowsTheRodWhileItIsIn) {
    QLabel* rod = Window->Status()->RodState();
    EXPECT_TRUE(rod->isVisible());
    EXPECT_EQ(rod->text(), "Rod: 100 %");
    Window->SetRodFromPanel(0);
    EXPECT_FALSE(rod->isVisible());
    Window->SetRodFromPanel(40);
    EXPECT_TRUE(rod->isVisible());
    EXPECT_EQ(rod->text(), "Rod: 40 %");
    // The rod's line has its room from the start: nothing beside it moves.
    const QRect place = rod->geometry();
    Window->SetRodFromPanel(100);
    EXPECT_EQ(rod->text(), "Rod: 100 %");
    EXPECT_EQ(rod->geometry(), place);
    Window->SetRodFromPanel(0);
    EXPECT_FALSE(rod->isVisible());

    // A layout saved with the rod in shows it when loaded.
    Window->SetRodFromPanel(25);
    const QString path = QString::fromStdString(Folder.File("rod.mnt"));
    Window->SaveLayoutTo(path);
    Window->SetRodFromPanel(0);
    Window->LoadLayoutFrom(path);
    EXPECT_TRUE(rod->isVisible());
    EXPECT_EQ(rod->text(), "Rod: 25 %");
}

} // namespace
} // namespace lattisim
