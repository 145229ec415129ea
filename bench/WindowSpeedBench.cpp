// The main window running examples/pile.mnt with the control rod pulled out: generations a
// second and per second of processor time at the fastest speed, and the processor time a run at
// the standard pace takes. The runner's figure to set against it:
//   lattisim-cli run --layout examples/pile.mnt --start --rod 0 --generations N Run it on a virtual screen to include
// the real drawing: xvfb-run build/bin/lattisim_window_bench

#include "desktop/mainwindow/MainWindow.h"
#include "text/Startup.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

namespace lattisim {
namespace {

constexpr int RunSeconds = 3;

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the pile at a speed for RunSeconds and reports generations a second and the share of
// one processor the whole program used meanwhile.
void RunPile(benchmark::State& state, RunSpeed speed) {
    QTemporaryDir folder;
    const QString programDir = QCoreApplication::applicationDirPath() + "/";
    Catalog texts((programDir + "Lattisim.ini").toStdString());
    StartupState startup;
    startup.ProgramDir = programDir.toStdString();
    startup.HistoryFileName = folder.filePath("Ndata.dta").toStdString();
    MainWindow window(startup, texts);
    window.ShowMessage = [](QMessageBox::Icon, const QString&, QMessageBox::StandardButtons) {
        return QMessageBox::Ok;
    };
    window.show();
    window.LoadLayoutFrom(programDir + "examples/pile.mnt");
    window.Model().Parameters.SetRodPosition(0);
    window.SetSpeed(speed);
    double generations = 0;
    double processor = 0;
    double wall = 0;
    for (auto _ : state) {
        const double before = window.Driver().Run.SimTime;
        const double processorBefore = ProcessorSeconds();
        const auto began = std::chrono::steady_clock::now();
        window.Continue();
        QEventLoop loop;
        QTimer::singleShot(RunSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        window.Stop();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
        state.SetIterationTime(took.count());
        generations += (window.Driver().Run.SimTime - before) / SimulationDriver::GenerationMs;
        processor += ProcessorSeconds() - processorBefore;
        wall += took.count();
    }
    state.counters["generations/s"] = generations / wall;
    state.counters["processor %"] = 100 * processor / wall;
    state.counters["generations/CPU s"] = generations / processor;
}

void BM_WindowAtFullSpeed(benchmark::State& state) {
    RunPile(state, RunSpeed::Fastest);
}
BENCHMARK(BM_WindowAtFullSpeed)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_WindowAtStandardPace(benchmark::State& state) {
    RunPile(state, RunSpeed::Standard);
}
BENCHMARK(BM_WindowAtStandardPace)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace lattisim

int main(int argc, char** argv) {
    // Without a screen the window draws offscreen; under xvfb-run it draws on the X server.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The speed setting the benchmark chooses stays out of the user's settings.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
