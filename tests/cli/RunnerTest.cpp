// The headless runner: its summary line, the history and CSV exports, the saved layout, the
// order in which the inputs and flags are applied, and the refusals. Called in-process, and in
// one test as the built program. Expected numbers follow from the model's rules by hand.

#include "cli/Runner.h"
#include "lattice/LatticeModel.h"
#include "physics/ParameterFile.h"

#include "TestFiles.h"
#include "lattice/LayoutFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <poll.h>
#include <sstream>
#include <streambuf>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lattisim {
namespace {

using namespace test;

namespace fs = std::filesystem;

// An inner cell of the main window's lattice (19 rows, 28 columns): its neighbours and theirs
// all exist, so nothing reaches the edges within a few generations.
constexpr CellPos Middle{9, 13};

struct RunResult {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

using HistoryValues = std::array<double, 11>;

// The history file decoded byte by byte: 88-byte records of eleven little-endian doubles.
std::vector<HistoryValues> ReadHistory(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    EXPECT_EQ(bytes.size() % 88, 0u) << path;
    std::vector<HistoryValues> records(bytes.size() / 88);
    for (std::size_t i = 0; i < records.size(); ++i)
        for (std::size_t f = 0; f < 11; ++f) {
            std::uint64_t bits = 0;
            for (int b = 7; b >= 0; --b)
                bits = bits << 8 | bytes[88 * i + 8 * f + b];
            records[i][f] = std::bit_cast<double>(bits);
        }
    return records;
}

// A saved layout ends with TemperatureFeedback (one byte) and the 648-byte parameter set.
ParameterSet SavedParameters(const std::vector<std::uint8_t>& layout) {
    EXPECT_GT(layout.size(), 649u);
    return paramrecord::Decode(layout.data() + layout.size() - 648);
}

std::uint8_t SavedFeedback(const std::vector<std::uint8_t>& layout) {
    EXPECT_GT(layout.size(), 649u);
    return layout[layout.size() - 649];
}

// The state a run left behind, read back through the layout reader.
std::unique_ptr<LatticeModel> LoadSaved(const std::string& path) {
    auto model = std::make_unique<LatticeModel>(540, 365);
    const IoResult loaded = LoadLayoutFile(path, *model);
    EXPECT_TRUE(loaded) << loaded.Error;
    return model;
}

// The clock after n generations of 0.2, summed step by step as the run sums it.
double ClockAfter(int n) {
    double t = 0;
    for (int i = 0; i < n; ++i)
        t = t + 0.2;
    return t;
}

// The blank-separated words of a text.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The fewest significant digits that read back as v, written by %g.
std::string RoundTrip(double v) {
    char text[64];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v)
            break;
    }
    return text;
}

// A stream buffer that refuses every byte, as a full disk or a closed pipe does.
class RefusingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override {
        errno = EIO;
        return traits_type::eof();
    }
    std::streamsize xsputn(const char*, std::streamsize) override {
        errno = EIO;
        return 0;
    }
    int sync() override {
        errno = EIO;
        return -1;
    }
};

// The built program started in a folder, its standard output on a pipe that the test reads
// and its standard error in a file. Killed at the end of the test if it still runs.
class RunningProgram {
public:
    RunningProgram(const std::vector<std::string>& args, const std::string& folder,
                   const std::string& errorFile) {
        std::vector<std::string> words = {LATTISIM_CLI};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        Pid_ = ::fork();
        if (Pid_ == 0) {
            // The signals as a shell gives them to a command, whatever the test runner did.
            struct sigaction standard {};
            standard.sa_handler = SIG_DFL;
            for (const int signal : {SIGINT, SIGTERM, SIGPIPE})
                ::sigaction(signal, &standard, nullptr);
            const int error = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (error < 0 || ::chdir(folder.c_str()) != 0 || ::dup2(ends[1], 1) < 0 ||
                ::dup2(error, 2) < 0)
                ::_exit(127);
            ::close(ends[0]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(ends[1]);
        Output_ = ends[0];
    }
    ~RunningProgram() {
        CloseOutput();
        if (Pid_ > 0) {
            ::kill(Pid_, SIGKILL);
            ::waitpid(Pid_, nullptr, 0);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return Pid_ > 0 && Output_ >= 0; }

    // Standard output up to its count-th newline, or what came within the time allowed.
    std::string ReadLines(int count, std::chrono::seconds allowed) {
        const auto deadline = std::chrono::steady_clock::now() + allowed;
        std::string text;
        while (std::count(text.begin(), text.end(), '\n') < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{Output_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                break;
            char byte;
            if (::read(Output_, &byte, 1) != 1)
                break;
            text += byte;
        }
        return text;
    }

    void CloseOutput() {
        if (Output_ >= 0)
            ::close(Output_);
        Output_ = -1;
    }
    void Send(int signal) const { ::kill(Pid_, signal); }

    // The wait status once the program has ended, or nothing if it runs past the time allowed.
    std::optional<int> Wait(std::chrono::seconds allowed) {
        const auto deadline = std::chrono::steady_clock::now() + allowed;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(Pid_, &status, WNOHANG) == Pid_) {
                Pid_ = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

private:
    pid_t Pid_ = -1;
    int Output_ = -1;
};

struct ProgramResult {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

class RunnerTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return Folder.File(name); }

    // The built program run by the shell in the test's folder; standard output is captured,
    // or sent to the file named.
    ProgramResult RunProgram(const std::string& arguments,
                             const std::string& standardOutput = "") const {
        const std::string out = standardOutput.empty() ? Path("stdout.txt") : standardOutput;
        const std::string command = "cd '" + Folder.Path().string() + "' && '" + LATTISIM_CLI +
                                    "' " + arguments + " >'" + out + "' 2>'" + Path("stderr.txt") +
                                    "'";
        const int status = std::system(command.c_str());
        ProgramResult result;
        EXPECT_TRUE(WIFEXITED(status)) << command;
        result.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (standardOutput.empty())
            result.Out = ReadText(out);
        result.Err = ReadText(Path("stderr.txt"));
        return result;
    }

    // The entries of the test's folder other than the captured output.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const std::string& name : Folder.Names())
            if (name != "stdout.txt" && name != "stderr.txt")
                names.push_back(name);
        std::sort(names.begin(), names.end());
        return names;
    }

    static RunResult Run(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        RunResult result;
        result.Exit = cli::Main(args, out, err);
        result.Out = out.str();
        result.Err = err.str();
        return result;
    }

    std::string WriteLayout(const std::string& name, const LatticeModel& model) const {
        const std::string path = Path(name);
        const IoResult saved = SaveLayoutFile(path, model);
        EXPECT_TRUE(saved) << saved.Error;
        return path;
    }

    std::string WriteParameters(const std::string& name, const ParameterSet& set) const {
        const std::string path = Path(name);
        const IoResult saved = SaveParameterFile(path, set);
        EXPECT_TRUE(saved) << saved.Error;
        return path;
    }

    // Four uranium cells holding 10 000 000 slow neutron each, and far from them a uranium
    // cell at 5000 degrees. Natural uranium fissions 0.1205 of the slow neutron: each of the
    // four gains 0.1205 * 1e7 * 2.0 = 2 410 000 of heat in the first generation (all cells
    // start at the same temperature, so no heat flows yet) and reaches
    // (14 000 + 2 410 000) * 0.001 / 0.7 = 3462.86 degrees: above 3000, the run fails there.
    std::string WriteMeltdownLayout() const {
        auto model = StartupLattice();
        for (int r = 9; r <= 10; ++r)
            for (int c = 13; c <= 14; ++c) {
                model->SetCellKind({r, c}, CellType::Uranium);
                model->SetCellPopulation({r, c}, false, 1e7);
            }
        model->SetCellKind({3, 3}, CellType::Uranium);
        model->SetCellTemperature({3, 3}, 5000.0);
        return WriteLayout("meltdown.mnt", *model);
    }

    TempFolder Folder{"runner"};
};

TEST_F(RunnerTest, EmptyLatticeSummaryFollowsTheClockAndTheRatioWarmUp) {
    // No detector: the ratio is 1 while at most five totals are recorded, then 0.
    struct Case {
        std::vector<std::string> Args;
        const char* Summary;
    };
    const Case cases[] = {
        {{"run", "--generations", "0"},
         "generations 0 time 0.0 fast 0 slow 0 ratio 1.0000000 failure 0"},
        {{"run", "--generations", "5"},
         "generations 5 time 1.0 fast 0 slow 0 ratio 1.0000000 failure 0"},
        {{"run", "--generations", "6"},
         "generations 6 time 1.2 fast 0 slow 0 ratio 0.0000000 failure 0"},
        {{"run", "--seed", "42", "--generations", "7"},
         "generations 7 time 1.4 fast 0 slow 0 ratio 0.0000000 failure 0"},
        {{"run"}, "generations 100 time 20.0 fast 0 slow 0 ratio 0.0000000 failure 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Summary);
        const RunResult result = Run(c.Args);
        EXPECT_EQ(result.Exit, cli::ExitCompleted);
        EXPECT_EQ(result.Out, std::string(c.Summary) + "\n");
        EXPECT_EQ(result.Err, "");
    }
}

TEST_F(RunnerTest, SourceCellFillsItselfThenItsNeighbours) {
    auto model = StartupLattice();
    model->SetCellKind(Middle, CellType::Source);
    const std::string layout = WriteLayout("source.mnt", *model);

    // 1: the source emits 500 into itself.
    // 2: those 500 go by expected values with the source row 9980, 0, 10, 10: 0.5 slow down,
    //    0.5 are absorbed, 499 move, 99.8 to each neighbour and 99.8 stay; with the new 500 the
    //    fast total is 999, the slow total 0.5 rounds to even: 0.
    // 3: the source holds 599.8 and moves 0.998 of it, each neighbour 99.8 moving 0.9993 of it
    //    (empty row 9993, 0, 5, 2): fast 500 + 598.6004 + 4 * 99.73014 = 1497.52 -> 1498. The
    //    0.5 slow neutron vanishes (below one half); new slow 0.5998 + 4 * 0.01996 = 0.68 -> 1.
    struct Case {
        const char* Generations;
        const char* Summary;
    };
    const Case cases[] = {
        {"1", "generations 1 time 0.2 fast 500 slow 0 ratio 1.0000000 failure 0"},
        {"2", "generations 2 time 0.4 fast 999 slow 0 ratio 1.0000000 failure 0"},
        {"3", "generations 3 time 0.6 fast 1498 slow 1 ratio 1.0000000 failure 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("generations ") + c.Generations);
        const std::string saved = Path(std::string("after") + c.Generations + ".mnt");
        const RunResult result =
            Run({"run", "--layout", layout, "--generations", c.Generations, "--save", saved});
        EXPECT_EQ(result.Exit, cli::ExitCompleted);
        EXPECT_EQ(result.Out, std::string(c.Summary) + "\n");
        EXPECT_EQ(result.Err, "");
    }

    // The saved layout is the state after the last generation, not the one shown before it.
    const auto after2 = LoadSaved(Path("after2.mnt"));
    EXPECT_EQ(after2->CellKind(Middle), CellType::Source);
    EXPECT_NEAR(after2->CellPopulation(Middle, true), 599.8, 1e-9);
    EXPECT_NEAR(after2->CellPopulation(Middle, false), 0.5, 1e-12);
    for (const CellPos& n : after2->Neighbours(Middle))
        EXPECT_NEAR(after2->CellPopulation(n, true), 99.8, 1e-9);
    EXPECT_EQ(after2->CellPopulation({Middle.Row, Middle.Col + 2}, true), 0.0);
}

TEST_F(RunnerTest, SeedDecidesTheFateOfASampledNeutron) {
    // One fast neutron in an empty cell is drawn alone: the first real of the generator,
    // seed * 134775813 + 1 (mod 2^32) / 2^32, falls into the bands of the empty fast row
    // 9993, 0, 5, 2: absorption [0, 0.0005), slowing down up to 0.0007, then four moves of
    // 0.19986 each (left, right, up, down) up to 0.80014, and above that it stays.
    auto model = StartupLattice();
    model->SetCellPopulation(Middle, true, 1.0);
    const std::string layout = WriteLayout("single.mnt", *model);

    struct Case {
        const char* Seed;
        double Fast;
        double Slow;
        CellPos Where; // the cell that holds the neutron afterwards
    };
    const Case cases[] = {
        {"0", 0, 0, Middle},                               // 1 / 2^32: absorbed
        {"2954912887", 0, 1, Middle},                      // 0.00060: slowed down
        {"738866831", 1, 0, {Middle.Row, Middle.Col + 1}}, // 0.30000: moved right
        {"4294967295", 1, 0, Middle},                      // 0.96862: stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("seed ") + c.Seed);
        const std::string saved = Path(std::string("seed") + c.Seed + ".mnt");
        const RunResult result = Run(
            {"run", "--layout", layout, "--seed", c.Seed, "--generations", "1", "--save", saved});
        ASSERT_EQ(result.Exit, cli::ExitCompleted) << result.Err;
        char summary[128];
        std::snprintf(summary, sizeof summary,
                      "generations 1 time 0.2 fast %.0f slow %.0f ratio 1.0000000 failure 0\n",
                      c.Fast, c.Slow);
        EXPECT_EQ(result.Out, summary);
        const auto after = LoadSaved(saved);
        EXPECT_EQ(after->CellPopulation(c.Where, true), c.Fast);
        EXPECT_EQ(after->CellPopulation(c.Where, false), c.Slow);
        EXPECT_EQ(after->NeutronTotal(true) + after->NeutronTotal(false), c.Fast + c.Slow);
    }
}

TEST_F(RunnerTest, SameSeedRepeatsTheRunExactly) {
    // Small populations in fuel and moderator: most of the run is drawn neutron by neutron.
    auto model = StartupLattice();
    for (int r = 7; r <= 11; ++r)
        for (int c = 11; c <= 15; ++c)
            model->SetCellKind({r, c}, (r + c) % 2 == 0 ? CellType::Uranium : CellType::Moderator);
    for (int c = 11; c <= 15; ++c) {
        model->SetCellPopulation({9, c}, true, 30.0);
        model->SetCellPopulation({8, c}, false, 40.0);
    }
    model->SetCellKind({9, 17}, CellType::Detector);
    const std::string layout = WriteLayout("small.mnt", *model);

    auto runOnce = [&](const std::string& tag) {
        const RunResult result =
            Run({"run", "--layout", layout, "--seed", "987654321", "--generations", "41", "--save",
                 Path(tag + ".mnt"), "--history", Path(tag + ".dta"), "--csv", Path(tag + ".csv")});
        EXPECT_EQ(result.Exit, cli::ExitCompleted) << result.Err;
        return result.Out;
    };
    const std::string first = runOnce("first");
    const std::string second = runOnce("second");
    EXPECT_EQ(first, second);
    for (const char* extension : {".mnt", ".dta", ".csv"}) {
        SCOPED_TRACE(extension);
        const auto a = ReadBytes(Path(std::string("first") + extension));
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, ReadBytes(Path(std::string("second") + extension)));
    }
}

TEST_F(RunnerTest, HistoryKeepsEveryTwentiethStepOfTheClock) {
    // Records at steps 0, 20, 40, ...; at step 60 the summed clock reads 11.99999999999999, so
    // the step number must be rounded, not truncated, for the fourth record to be kept.
    struct Case {
        int Generations;
        std::size_t Records;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {20, 1}, {21, 2}, {41, 3}, {61, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("generations " + std::to_string(c.Generations));
        const std::string tag = "g" + std::to_string(c.Generations);
        const RunResult result =
            Run({"run", "--generations", std::to_string(c.Generations), "--history",
                 Path(tag + ".dta"), "--csv", Path(tag + ".csv")});
        ASSERT_EQ(result.Exit, cli::ExitCompleted) << result.Err;

        const std::vector<HistoryValues> records = ReadHistory(Path(tag + ".dta"));
        ASSERT_EQ(records.size(), c.Records);
        for (std::size_t k = 0; k < records.size(); ++k) {
            SCOPED_TRACE("record " + std::to_string(k));
            const HistoryValues& v = records[k];
            EXPECT_EQ(v[0], ClockAfter(20 * static_cast<int>(k)));
            for (int field : {1, 2, 3, 8, 9, 10}) // neutron, fission heat, steam, detectors
                EXPECT_EQ(v[field], 0.0) << "field " << field;
            EXPECT_NEAR(v[4], 0.0, 1e-9); // an empty cell at 20 degrees gives no heat to cooling
            if (k == 0) {
                // The state the window starts with: all three extremes at 20.
                EXPECT_EQ(v[5], 20.0);
                EXPECT_EQ(v[6], 20.0);
                EXPECT_EQ(v[7], 20.0);
            } else {
                // After a generation without uranium or moderator.
                EXPECT_EQ(v[5], 0.0);
                EXPECT_EQ(v[6], 3001.0);
                EXPECT_EQ(v[7], 0.0);
            }
        }

        // The CSV holds the same records, every number back to the same double.
        const std::vector<std::string> lines = Lines(ReadText(Path(tag + ".csv")));
        ASSERT_EQ(lines.size(), c.Records + 1);
        EXPECT_EQ(lines[0], "time,fast_total,slow_total,heat_produced,heat_removed,"
                            "max_uranium_temp,min_uranium_temp,max_moderator_temp,"
                            "max_steam_percent,fast_detected,slow_detected");
        for (std::size_t k = 0; k < records.size(); ++k) {
            std::istringstream fields(lines[k + 1]);
            std::string field;
            std::size_t f = 0;
            for (; std::getline(fields, field, ','); ++f) {
                ASSERT_LT(f, 11u) << lines[k + 1];
                EXPECT_EQ(std::strtod(field.c_str(), nullptr), records[k][f])
                    << "record " << k << " field " << f << ": " << field;
            }
            EXPECT_EQ(f, 11u) << lines[k + 1];
        }
    }
}

TEST_F(RunnerTest, CoreFailureStopsTheRunAndStillWritesTheOutputs) {
    const std::string layout = WriteMeltdownLayout();
    const RunResult result =
        Run({"run", "--layout", layout, "--seed", "1", "--generations", "5", "--save",
             Path("out.mnt"), "--history", Path("out.dta"), "--csv", Path("out.csv")});

    // The first generation melts: 4 * 0.1205 * 1e7 * 2.5 = 12 050 000 fast neutron are born,
    // and the slow ones that are not absorbed or fissioned, 4 * 0.8295 * 1e7, stay in the
    // lattice. All four cells fail; the report names the last in row-major order.
    EXPECT_EQ(result.Exit, cli::ExitCoreFailure);
    const std::vector<std::string> lines = Lines(result.Out);
    ASSERT_EQ(lines.size(), 2u) << result.Out;
    EXPECT_EQ(lines[0],
              "generations 1 time 0.2 fast 12050000 slow 33180000 ratio 1.0000000 failure 1");
    EXPECT_EQ(lines[1], "failure code 1 (a uranium cell melted) at row 10 column 14 time 0.2");

    // Only the record built before the failing generation was kept.
    EXPECT_EQ(ReadText(Path("out.csv")),
              "time,fast_total,slow_total,heat_produced,heat_removed,max_uranium_temp,"
              "min_uranium_temp,max_moderator_temp,max_steam_percent,fast_detected,"
              "slow_detected\n0,0,40000000,0,0,20,20,20,0,0,0\n");
    const std::vector<HistoryValues> records = ReadHistory(Path("out.dta"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][2], 4e7);

    const auto after = LoadSaved(Path("out.mnt"));
    const double melted = (20 * 0.7 / 0.001 + 0.1205 * 1e7 * 2.0) * 0.001 / 0.7;
    EXPECT_EQ(after->CellKind({10, 14}), CellType::Uranium);
    EXPECT_NEAR(after->CellTemperature({10, 14}), melted, 1e-6);
}

TEST_F(RunnerTest, FailureInALaterBatchCountsEveryGenerationRun) {
    // A uranium cell in which every slow neutron fissions (yield 1) and every fast one slows
    // down, with no heat flow: 49 000 neutron alternate between slow and fast, and each slow
    // generation adds 49 000 * 2.0 of heat, 140 degrees. After the k-th such generation
    // (generation 2k - 1) the cell is at 20 + 140k degrees: 2960 at k = 21, 3100 at k = 22,
    // so generation 43, in the third batch of 20, fails.
    auto model = StartupLattice();
    model->SetCellKind(Middle, CellType::Uranium);
    model->SetCellPopulation(Middle, false, 49000.0);
    const std::string layout = WriteLayout("pulse.mnt", *model);
    ParameterSet set = PhysicsParameters().Set;
    set.FastProb[CellType::Uranium] = {0, 0, 0, 10000};
    set.SlowProb[CellType::Uranium] = {0, 10000, 0, 0};
    set.FissionNeutronCount = 1.0;
    for (auto& row : set.HeatTransfer)
        row.fill(0.0);
    set.EnrichmentIndex = 0; // a preset applied here would bring natural uranium back
    const std::string params = WriteParameters("pulse.prb", set);

    const RunResult result = Run({"run", "--layout", layout, "--params", params, "--generations",
                                  "100", "--history", Path("out.dta"), "--save", Path("out.mnt")});
    EXPECT_EQ(result.Exit, cli::ExitCoreFailure);
    char failure[128];
    std::snprintf(failure, sizeof failure,
                  "failure code 1 (a uranium cell melted) at row %d column %d time 8.6\n",
                  Middle.Row, Middle.Col);
    EXPECT_EQ(result.Out, "generations 43 time 8.6 fast 49000 slow 0 ratio 0.0000000 failure 1\n" +
                              std::string(failure));

    // Records before generations 1, 21 and 41: after 0, 10 and 20 heating generations, each
    // ending on a slowing-down generation (all neutron slow, no fission heat).
    const std::vector<HistoryValues> records = ReadHistory(Path("out.dta"));
    ASSERT_EQ(records.size(), 3u);
    const double maxU[] = {20.0, 1420.0, 2820.0};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        EXPECT_EQ(records[k][0], ClockAfter(20 * static_cast<int>(k)));
        EXPECT_EQ(records[k][1], 0.0);
        EXPECT_EQ(records[k][2], 49000.0);
        EXPECT_EQ(records[k][3], 0.0);
        EXPECT_NEAR(records[k][5], maxU[k], 1e-9);
        EXPECT_NEAR(records[k][6], maxU[k], 1e-9);
    }
    EXPECT_NEAR(LoadSaved(Path("out.mnt"))->CellTemperature(Middle), 3100.0, 1e-9);
}

TEST_F(RunnerTest, StartEmptiesAndCoolsTheLoadedLattice) {
    const std::string layout = WriteMeltdownLayout();
    const RunResult result = Run(
        {"run", "--layout", layout, "--start", "--generations", "5", "--save", Path("out.mnt")});
    EXPECT_EQ(result.Exit, cli::ExitCompleted) << result.Err;
    EXPECT_EQ(result.Out, "generations 5 time 1.0 fast 0 slow 0 ratio 1.0000000 failure 0\n");

    const auto after = LoadSaved(Path("out.mnt"));
    EXPECT_EQ(after->CellKind({3, 3}), CellType::Uranium);
    EXPECT_NEAR(after->CellTemperature({3, 3}), 20.0, 1e-9);
    EXPECT_NEAR(after->CellTemperature({10, 14}), 20.0, 1e-9);
    EXPECT_EQ(after->NeutronTotal(true), 0.0);
    EXPECT_EQ(after->NeutronTotal(false), 0.0);
}

TEST_F(RunnerTest, FeedbackAndRodFlagsReachTheSavedLayout) {
    auto noFeedback = StartupLattice();
    noFeedback->TemperatureFeedback = false;
    const std::string offLayout = WriteLayout("off.mnt", *noFeedback);

    // Rod rows: the empty rows blended towards the full-rod rows by p percent, halves to even.
    // p = 50: fast 9993 + 0.5 * (8000 - 9993) = 8996.5 -> 8996, 5 + 747.5 = 752.5 -> 752,
    // 2 + 249 = 251; slow 9990 - 4495 = 5495, 10 + 4495 = 4505.
    const ProbRow emptyFast{9993, 0, 5, 2};
    const ProbRow emptySlow{9990, 0, 10, 0};
    const ProbRow rodFast{8000, 0, 1500, 500};
    const ProbRow rodSlow{1000, 0, 9000, 0};
    struct Case {
        std::vector<std::string> Args;
        std::uint8_t Feedback;
        int Rod;
        ProbRow AbsorberFast;
        ProbRow AbsorberSlow;
    };
    const Case cases[] = {
        {{}, 1, 0, rodFast, rodSlow}, // the window's start-up state
        {{"--feedback", "off"}, 0, 0, rodFast, rodSlow},
        {{"--layout", offLayout}, 0, 0, rodFast, rodSlow},
        {{"--layout", offLayout, "--feedback", "on"}, 1, 0, rodFast, rodSlow},
        {{"--rod", "50"}, 1, 50, {8996, 0, 752, 251}, {5495, 0, 4505, 0}},
        {{"--rod", "0"}, 1, 0, emptyFast, emptySlow},
        {{"--rod", "100"}, 1, 100, rodFast, rodSlow},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string saved = Path("case" + std::to_string(++n) + ".mnt");
        std::vector<std::string> args = {"run", "--generations", "1", "--save", saved};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        SCOPED_TRACE("case " + std::to_string(n));
        const RunResult result = Run(args);
        ASSERT_EQ(result.Exit, cli::ExitCompleted) << result.Err;
        const std::vector<std::uint8_t> bytes = ReadBytes(saved);
        EXPECT_EQ(SavedFeedback(bytes), c.Feedback);
        const ParameterSet set = SavedParameters(bytes);
        EXPECT_EQ(set.RodPosition, c.Rod);
        EXPECT_EQ(set.FastProb[CellType::Absorber], c.AbsorberFast);
        EXPECT_EQ(set.SlowProb[CellType::Absorber], c.AbsorberSlow);
    }
}

TEST_F(RunnerTest, ParameterFileOverridesTheLayoutAndTheRodFlagOverridesBoth) {
    auto model = StartupLattice();
    model->SetCellKind(Middle, CellType::Source);
    const std::string layout = WriteLayout("source.mnt", *model);

    // A set whose uranium and moderator rows differ from the presets its indices name: loading
    // a parameter file applies no preset, so they must survive.
    ParameterSet set = PhysicsParameters().Set;
    set.SourceNeutronCount = 1000.0;
    set.EnrichmentIndex = 2;
    set.ModeratorIndex = 1;
    set.FastProb[CellType::Uranium] = {1000, 2000, 3000, 4000};
    set.SlowProb[CellType::Moderator] = {4000, 3000, 2000, 1000};
    set.Padding = 0xA5A5A5A5u;
    const std::string params = WriteParameters("custom.prb", set);

    const RunResult plain = Run({"run", "--layout", layout, "--params", params, "--generations",
                                 "1", "--save", Path("plain.mnt")});
    ASSERT_EQ(plain.Exit, cli::ExitCompleted) << plain.Err;
    EXPECT_EQ(plain.Out, "generations 1 time 0.2 fast 1000 slow 0 ratio 1.0000000 failure 0\n");
    const std::vector<std::uint8_t> saved = ReadBytes(Path("plain.mnt"));
    const std::vector<std::uint8_t> file = ReadBytes(params);
    ASSERT_EQ(file.size(), 648u);
    ASSERT_GT(saved.size(), file.size());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), saved.end() - 648));

    // The rod is set after the file is loaded, blending the file's rows.
    const RunResult rod = Run({"run", "--rod", "50", "--params", params, "--layout", layout,
                               "--generations", "1", "--save", Path("rod.mnt")});
    ASSERT_EQ(rod.Exit, cli::ExitCompleted) << rod.Err;
    EXPECT_EQ(rod.Out, plain.Out);
    ParameterSet expected = set;
    expected.RodPosition = 50;
    expected.FastProb[CellType::Absorber] = {8996, 0, 752, 251};
    expected.SlowProb[CellType::Absorber] = {5495, 0, 4505, 0};
    EXPECT_EQ(SavedParameters(ReadBytes(Path("rod.mnt"))), expected);
}

TEST_F(RunnerTest, RefusedInputFileStopsBeforeTheRun) {
    auto model = StartupLattice();
    const std::string layout = WriteLayout("good.mnt", *model);
    std::vector<std::uint8_t> layoutBytes = ReadBytes(layout);
    const std::string params = WriteParameters("good.prb", PhysicsParameters().Set);
    const std::vector<std::uint8_t> paramBytes = ReadBytes(params);

    auto write = [&](const std::string& name, std::vector<std::uint8_t> bytes) {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    };
    const std::string shortLayout =
        write("short.mnt", {layoutBytes.begin(), layoutBytes.end() - 1});
    const std::string params647 = write("647.prb", {paramBytes.begin(), paramBytes.end() - 1});
    std::vector<std::uint8_t> longer = paramBytes;
    longer.push_back(0);
    const std::string params649 = write("649.prb", longer);
    const std::string emptyParams = write("empty.prb", {});

    struct Case {
        std::vector<std::string> Args;
        std::string Named; // the file the message must name
    };
    const Case cases[] = {
        {{"--layout", Path("missing.mnt")}, Path("missing.mnt")},
        {{"--layout", shortLayout}, shortLayout},
        {{"--params", Path("missing.prb")}, Path("missing.prb")},
        {{"--params", params647}, params647},
        {{"--params", params649}, params649},
        {{"--params", emptyParams}, emptyParams},
        {{"--layout", layout, "--params", params647}, params647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Named);
        std::vector<std::string> args = {"run",           "--save", Path("out.mnt"), "--history",
                                         Path("out.dta"), "--csv",  Path("out.csv")};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const RunResult result = Run(args);
        EXPECT_EQ(result.Exit, cli::ExitRefused);
        EXPECT_EQ(result.Out, "");
        const std::vector<std::string> lines = Lines(result.Err);
        ASSERT_EQ(lines.size(), 1u) << result.Err;
        EXPECT_NE(lines[0].find(c.Named), std::string::npos) << lines[0];
        EXPECT_GT(lines[0].size(), c.Named.size() + 10) << "no reason given: " << lines[0];
        EXPECT_FALSE(fs::exists(Path("out.mnt")));
        EXPECT_FALSE(fs::exists(Path("out.dta")));
        EXPECT_FALSE(fs::exists(Path("out.csv")));
    }
}

TEST_F(RunnerTest, UsageErrorsPrintTheReasonAndTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"walk"},
        {"--generations", "5"},
        {"run", "--rod", "101"},
        {"run", "--rod", "-1"},
        {"run", "--rod", "x"},
        {"run", "--rod", "50.5"},
        {"run", "--rod"},
        {"run", "--seed", "-1"},
        {"run", "--seed", "4294967296"},
        {"run", "--seed", ""},
        {"run", "--generations", "-1"},
        {"run", "--generations", "ten"},
        {"run", "--generations"},
        {"run", "--feedback", "maybe"},
        {"run", "--feedback", "ON"},
        {"run", "--frobnicate", "1"},
        {"run", "--layout"},
        {"run", "--save"},
    };
    for (const std::vector<std::string>& tail : cases) {
        std::string shown;
        for (const std::string& arg : tail)
            shown += " [" + arg + "]";
        SCOPED_TRACE("arguments" + shown);
        std::vector<std::string> args = tail;
        // An output named before the mistake must not be written either.
        if (!args.empty() && args[0] == "run")
            args.insert(args.begin() + 1, {"--save", Path("out.mnt")});
        const RunResult result = Run(args);
        EXPECT_EQ(result.Exit, cli::ExitRefused);
        EXPECT_EQ(result.Out, "");
        const std::vector<std::string> lines = Lines(result.Err);
        ASSERT_GE(lines.size(), 2u) << result.Err;
        EXPECT_TRUE(lines[0].starts_with("lattisim-cli: ")) << lines[0];
        EXPECT_GT(lines[0].size(), std::string("lattisim-cli: ").size());
        EXPECT_TRUE(lines[1].starts_with("usage: lattisim-cli run")) << lines[1];
        EXPECT_FALSE(fs::exists(Path("out.mnt")));
    }
}

// --help after a command prints that command's usage alone and does nothing else: no file is
// read or written, whatever options stand before it.
TEST_F(RunnerTest, HelpAfterACommandPrintsThatCommandsUsage) {
    const struct {
        std::vector<std::string> Args;
        const char* Usage;
    } cases[] = {
        {{"run", "--help"}, "usage: lattisim-cli run "},
        {{"run", "-h"}, "usage: lattisim-cli run "},
        {{"run", "--layout", Path("missing.mnt"), "--save", Path("out.mnt"), "--help"},
         "usage: lattisim-cli run "},
        {{"critical", "--help"}, "usage: lattisim-cli critical "},
        {{"critical", "--layout", Path("missing.mnt"), "-h"}, "usage: lattisim-cli critical "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.back() + " after " + c.Args.front());
        const RunResult result = Run(c.Args);
        EXPECT_EQ(result.Exit, cli::ExitCompleted);
        EXPECT_EQ(result.Err, "");
        EXPECT_TRUE(result.Out.starts_with(c.Usage)) << result.Out;
        // Only this command's usage: the other command is not named.
        const char* other = c.Args.front() == "run" ? "lattisim-cli critical" : "lattisim-cli run";
        EXPECT_EQ(result.Out.find(other), std::string::npos) << result.Out;
        EXPECT_FALSE(fs::exists(Path("out.mnt")));
    }
    // A value given to --help is a mistake, not a request.
    const RunResult valued = Run({"run", "--help=yes"});
    EXPECT_EQ(valued.Exit, cli::ExitRefused);
    EXPECT_NE(valued.Err.find("unknown option '--help'"), std::string::npos) << valued.Err;
}

TEST_F(RunnerTest, UnknownOptionIsNamedEvenAsTheLastArgument) {
    for (const char* flag : {"--bogus", "extra"}) {
        const RunResult result = Run({"run", flag});
        EXPECT_EQ(result.Exit, cli::ExitRefused);
        EXPECT_NE(result.Err.find(std::string("unknown option '") + flag + "'"), std::string::npos)
            << result.Err;
    }
}

TEST_F(RunnerTest, RepeatedOptionsAndForgottenValuesAreRefused) {
    // Each case would otherwise run with one of two values, or write a file named after an
    // option. A word beginning with "--" is an option, never a value.
    struct Case {
        std::vector<std::string> Args;
        const char* Message;
    };
    const Case cases[] = {
        {{"--layout", "a.mnt", "--layout", "b.mnt"}, "--layout given twice"},
        {{"--seed=1", "--seed", "2"}, "--seed given twice"},
        {{"--start", "--start"}, "--start given twice"},
        {{"--csv", "c1.csv", "--csv=c2.csv"}, "--csv given twice"},
        {{"--history", "--seed", "1"}, "--history needs a value"},
        {{"--csv", "--generations=5"}, "--csv needs a value"},
        {{"--layout="}, "--layout needs a value"},
        {{"--generations", "--"}, "--generations needs a value"},
        {{"--rod", "-5"}, "--rod takes a whole number from 0 to 100, not '-5'"},
        {{"--csv", "-", "--history", "-"}, "two outputs cannot share standard output"},
        {{"--save=-", "--csv", "-"}, "two outputs cannot share standard output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        std::vector<std::string> args = {"run", "--save", Path("out.mnt")};
        if (c.Args[0] == "--save=-")
            args.resize(1);
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const RunResult result = Run(args);
        EXPECT_EQ(result.Exit, cli::ExitRefused);
        EXPECT_EQ(result.Out, "");
        const std::vector<std::string> lines = Lines(result.Err);
        ASSERT_GE(lines.size(), 2u) << result.Err;
        EXPECT_EQ(lines[0], std::string("lattisim-cli: ") + c.Message);
        EXPECT_TRUE(lines[1].starts_with("usage: lattisim-cli run")) << lines[1];
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{});
    }
}

TEST_F(RunnerTest, OutputThatCannotBeWrittenStopsBeforeTheRun) {
    fs::create_directory(Path("folder"));
    const std::string readOnly = Path("read-only");
    WriteBytes(readOnly, {'o', 'l', 'd'});
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    const std::string targets[] = {Path("missing/out"), Path("folder"), readOnly};
    for (const char* flag : {"--save", "--history", "--csv"})
        for (const std::string& target : targets) {
            SCOPED_TRACE(std::string(flag) + " " + target);
            // The other two outputs are fine, and must not be written either.
            std::vector<std::string> args = {"run", "--generations", "41"};
            for (const char* other : {"--save", "--history", "--csv"})
                args.insert(args.end(),
                            {other, other == std::string(flag) ? target : Path(other + 2)});
            const RunResult result = Run(args);
            EXPECT_EQ(result.Exit, cli::ExitRefused);
            EXPECT_EQ(result.Out, "") << "the run went on";
            const std::vector<std::string> lines = Lines(result.Err);
            ASSERT_EQ(lines.size(), 1u) << result.Err;
            EXPECT_TRUE(lines[0].starts_with("lattisim-cli: cannot write " + target + ": "))
                << lines[0];
            EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"folder", "read-only"}));
            EXPECT_EQ(ReadText(readOnly), "old");
        }
}

TEST_F(RunnerTest, FailedWriteDuringTheRunDropsThatOutputOnly) {
    // No file may grow beyond 300 bytes: the history fails at its fourth record (352 bytes),
    // the CSV after its header and a few lines, the saved layout at the end. Each is reported
    // once, the files that stood there are kept, and the run still goes through all its
    // generations, since the layout is still to be saved.
    WriteBytes(Path("out.dta"), {'o', 'l', 'd'});
    WriteBytes(Path("out.csv"), {'o', 'l', 'd'});
    RunResult result;
    WithFileSizeLimit(300, [&] {
        result = Run({"run", "--generations", "201", "--history", Path("out.dta"), "--csv",
                      Path("out.csv"), "--save", Path("out.mnt")});
        return IoResult::Success();
    });
    EXPECT_EQ(result.Exit, cli::ExitRefused);
    EXPECT_EQ(result.Out, "generations 201 time 40.2 fast 0 slow 0 ratio 0.0000000 failure 0\n");
    const std::vector<std::string> lines = Lines(result.Err);
    ASSERT_EQ(lines.size(), 3u) << result.Err;
    EXPECT_EQ(lines[0], "lattisim-cli: cannot write " + Path("out.dta") + ": File too large");
    EXPECT_EQ(lines[1], "lattisim-cli: cannot write " + Path("out.csv") + ": File too large");
    EXPECT_EQ(lines[2], "lattisim-cli: cannot write " + Path("out.mnt") + ": File too large");
    EXPECT_EQ(ReadText(Path("out.dta")), "old");
    EXPECT_EQ(ReadText(Path("out.csv")), "old");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"out.csv", "out.dta"}));
}

// A full disk under every output: nothing the run computes can reach anybody any more, so it
// stops after the batch in which the last output failed, and says so.
TEST_F(RunnerTest, RunStopsAtOnceWhenEveryOutputHasFailed) {
    struct Case {
        std::vector<std::string> Outputs;
        std::string Stop; // the last line of standard error
    } cases[] = {
        {{"--history", "/dev/full"},
         "every output has failed; the run stopped after 20 generations"},
        {{"--csv", "/dev/full", "--history", "/dev/full"},
         "every output has failed; the run stopped after 20 generations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Outputs.front() + " " + std::to_string(c.Outputs.size()));
        std::vector<std::string> args = {"run", "--generations", "5000"};
        args.insert(args.end(), c.Outputs.begin(), c.Outputs.end());
        const RunResult result = Run(args);
        EXPECT_EQ(result.Exit, cli::ExitRefused);
        EXPECT_EQ(result.Out, "") << "no summary of a run nobody receives";
        const std::vector<std::string> lines = Lines(result.Err);
        ASSERT_EQ(lines.size(), c.Outputs.size() / 2 + 1) << result.Err;
        EXPECT_EQ(lines.back(), "lattisim-cli: " + c.Stop);
    }
    // One output still working keeps the run going to its end.
    const RunResult result =
        Run({"run", "--generations", "60", "--history", "/dev/full", "--csv", Path("out.csv")});
    EXPECT_EQ(result.Exit, cli::ExitRefused);
    EXPECT_EQ(result.Out, "generations 60 time 12.0 fast 0 slow 0 ratio 0.0000000 failure 0\n");
    EXPECT_EQ(Lines(ReadText(Path("out.csv"))).size(), 4u);
}

// Two outputs put in place under one file would leave only the last; the spelling does not
// matter, the file does. The message names them in the order save, history, CSV.
TEST_F(RunnerTest, TwoOutputsNamingOneFileAreRefusedBeforeTheRun) {
    WriteBytes(Path("kept.csv"), {'o', 'l', 'd'});
    fs::create_hard_link(Path("kept.csv"), Path("hard-link.csv"));
    fs::create_symlink("kept.csv", Path("link.csv"));
    fs::create_symlink("new.dta", Path("dangling.dta")); // written through, it makes new.dta
    fs::create_directory(Path("sub"));
    struct Case {
        std::string First, FirstFile, Second, SecondFile;
    } cases[] = {
        {"--save", Path("same.out"), "--history", Path("same.out")},
        {"--save", Path("./x.mnt"), "--csv", Path("x.mnt")},
        {"--save", Path("y.dta"), "--history", Path("sub/../y.dta")},
        {"--history", Path("hard-link.csv"), "--csv", Path("kept.csv")},
        {"--save", Path("kept.csv"), "--csv", Path("link.csv")},
        {"--history", Path("dangling.dta"), "--csv", Path("new.dta")},
    };
    const std::vector<std::string> entries = FolderEntries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.First + " " + c.FirstFile + " " + c.Second + " " + c.SecondFile);
        const RunResult result =
            Run({"run", "--generations", "40", c.First, c.FirstFile, c.Second, c.SecondFile});
        EXPECT_EQ(result.Exit, cli::ExitRefused);
        EXPECT_EQ(result.Out, "");
        EXPECT_TRUE(result.Err.starts_with("lattisim-cli: " + c.First + " " + c.FirstFile +
                                           " and " + c.Second + " " + c.SecondFile +
                                           " name the same file"))
            << result.Err;
        EXPECT_EQ(FolderEntries(), entries);
        EXPECT_EQ(ReadText(Path("kept.csv")), "old");
    }
    // A device takes what it is given, output after output.
    const RunResult result =
        Run({"run", "--generations", "40", "--history", "/dev/null", "--csv", "/dev/null"});
    EXPECT_EQ(result.Exit, cli::ExitCompleted) << result.Err;
}

TEST_F(RunnerTest, SummaryThatCannotBeWrittenIsAnError) {
    const std::string meltdown = WriteMeltdownLayout();
    const std::vector<std::string> cases[] = {
        {"run", "--generations", "1"},
        {"run", "--layout", meltdown, "--generations", "3"}, // a failing run exits 1 otherwise
        {"--help"},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args.back());
        RefusingBuffer refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        EXPECT_EQ(cli::Main(args, out, err), cli::ExitRefused);
        EXPECT_EQ(err.str(), "lattisim-cli: cannot write standard output: " +
                                 std::string(std::strerror(EIO)) + "\n");
    }
}

TEST_F(RunnerTest, BuiltProgramFailsOnAFullStandardOutput) {
    // Said once, whether the summary or an output sent there failed; with the layout saved
    // there, the summary still follows on standard error. The CSV fails with its header, and
    // with it every output the run had: the run stops after its first batch.
    const std::string full =
        "lattisim-cli: cannot write standard output: No space left on device\n";
    const struct {
        const char* Arguments;
        std::string Err;
    } cases[] = {
        {"run --generations 7", full},
        {"run --generations 7 --csv -",
         full + "lattisim-cli: every output has failed; the run stopped after 7 generations\n"},
        {"run --generations 7 --save -", full + "generations 7 "},
        {"--help", full}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const ProgramResult result = RunProgram(c.Arguments, "/dev/full");
        EXPECT_EQ(result.Exit, cli::ExitRefused);
        EXPECT_TRUE(result.Err.starts_with(c.Err)) << result.Err;
        EXPECT_EQ(result.Err.size() == c.Err.size(), !c.Err.ends_with(" ")) << result.Err;
    }
}

// The output sent to standard output is the file's bytes alone: the summary goes to standard
// error then, so that a pipe gets whole records.
TEST_F(RunnerTest, DashSendsOneOutputToStandardOutputAndTheSummaryToStandardError) {
    const std::string pile = std::string(LATTISIM_EXAMPLES_DIR) + "/pile.mnt";
    const std::string run = "run --layout '" + pile + "' --seed 5 --rod 0 --generations 41 ";
    const RunResult reference =
        Run({"run", "--layout", pile, "--seed", "5", "--rod", "0", "--generations", "41", "--save",
             Path("ref.mnt"), "--history", Path("ref.dta"), "--csv", Path("ref.csv")});
    ASSERT_EQ(reference.Exit, cli::ExitCompleted) << reference.Err;
    struct Case {
        const char* Output;
        const char* Reference;
    };
    const Case cases[] = {
        {"--save -", "ref.mnt"}, {"--history -", "ref.dta"}, {"--csv=-", "ref.csv"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Output);
        const ProgramResult result = RunProgram(run + c.Output);
        EXPECT_EQ(result.Exit, cli::ExitCompleted);
        EXPECT_EQ(result.Err, reference.Out);
        EXPECT_EQ(result.Out, ReadText(Path(c.Reference)));
        EXPECT_FALSE(fs::exists(Path("-")));
    }
}

TEST_F(RunnerTest, CsvOnStandardOutputFlowsAsTheRunGoesAndAStopLeavesNoFile) {
    // A run that would last for days: the first records must come while it goes. However it
    // is stopped, by a reader that leaves or by a signal, it drops its outputs and leaves no
    // temporary file; a second signal would end it at once.
    const RunResult reference = Run({"run", "--generations", "21", "--csv", Path("ref.csv")});
    ASSERT_EQ(reference.Exit, cli::ExitCompleted) << reference.Err;
    const std::string firstLines = ReadText(Path("ref.csv"));
    struct Case {
        const char* Name;
        int Signal; // sent before the test stops reading; 0: the test only stops reading
        int EndedBy;
    };
    const Case cases[] = {
        {"reader-leaves", 0, SIGPIPE},
        {"interrupt", SIGINT, SIGINT},
        {"terminate", SIGTERM, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string folder = Path(c.Name);
        fs::create_directory(folder);
        RunningProgram program({"run", "--generations", "2147483647", "--csv", "-", "--history",
                                "out.dta", "--save", "out.mnt"},
                               folder, Path(std::string(c.Name) + ".err"));
        ASSERT_TRUE(program.Started());
        EXPECT_EQ(program.ReadLines(3, std::chrono::seconds(30)), firstLines);
        if (c.Signal != 0)
            program.Send(c.Signal);
        program.CloseOutput();
        const std::optional<int> status = program.Wait(std::chrono::seconds(30));
        ASSERT_TRUE(status) << "the run did not stop";
        EXPECT_TRUE(WIFSIGNALED(*status)) << *status;
        EXPECT_EQ(WTERMSIG(*status), c.EndedBy);
        EXPECT_EQ(ReadText(Path(std::string(c.Name) + ".err")), "");
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

// A run blocked on a full pipe nobody reads stops at the first Ctrl+C, and cleanly.
TEST_F(RunnerTest, AnInterruptStopsARunBlockedOnAFullPipe) {
    const std::string folder = Path("blocked");
    fs::create_directory(folder);
    RunningProgram program({"run", "--generations", "2147483647", "--csv", "-", "--history",
                            "out.dta", "--save", "out.mnt"},
                           folder, Path("blocked.err"));
    ASSERT_TRUE(program.Started());
    ASSERT_FALSE(program.ReadLines(1, std::chrono::seconds(30)).empty());
    // The pipe holds 64 KiB: a fraction of a second of records fills it.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    program.Send(SIGINT);
    const std::optional<int> status = program.Wait(std::chrono::seconds(10));
    ASSERT_TRUE(status) << "the run did not stop";
    EXPECT_TRUE(WIFSIGNALED(*status)) << *status;
    EXPECT_EQ(WTERMSIG(*status), SIGINT);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(RunnerTest, BuiltProgramReportsThroughExitStatusAndStdout) {
    const std::string meltdown = WriteMeltdownLayout();
    struct Case {
        std::string Arguments;
        int Exit;
        std::string Out;
    };
    const Case cases[] = {
        {"run --generations 7", 0,
         "generations 7 time 1.4 fast 0 slow 0 ratio 0.0000000 failure 0\n"},
        {"run --layout '" + meltdown + "' --generations 3", 1,
         "generations 1 time 0.2 fast 12050000 slow 33180000 ratio 1.0000000 failure 1\n"
         "failure code 1 (a uranium cell melted) at row 10 column 14 time 0.2\n"},
        {"run --rod 101", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const std::string command =
            std::string("'") + LATTISIM_CLI + "' " + c.Arguments + " 2>/dev/null";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[256];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, got);
        const int status = ::pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.Exit);
        EXPECT_EQ(out, c.Out);
    }
}

// A uranium cell in which every slow neutron fissions with a yield of 1000 and every fast one
// slows down, without fission heat: 2 000 000 slow neutron become 2e9 fast ones, then 2e9 slow
// ones, and so on, a thousandfold every second generation. Generation 195 would make 2e300
// fast neutron: the run stops there with numbers out of range, and what it shows and saves is
// the state before it, 2e297 slow neutron.
TEST_F(RunnerTest, NeutronNumbersOutOfRangeStopTheRunAsAFailure) {
    auto model = StartupLattice();
    model->SetCellKind(Middle, CellType::Uranium);
    model->SetCellPopulation(Middle, false, 2e6);
    const std::string layout = WriteLayout("multiplier.mnt", *model);
    ParameterSet set = PhysicsParameters().Set;
    set.FastProb[CellType::Uranium] = {0, 0, 0, 10000};
    set.SlowProb[CellType::Uranium] = {0, 10000, 0, 0};
    set.FissionNeutronCount = 1000;
    set.FissionHeat = 0;
    set.EnrichmentIndex = -1;
    const std::string params = WriteParameters("multiplier.prb", set);

    const RunResult result = Run({"run", "--layout", layout, "--params", params, "--generations",
                                  "400", "--save", Path("out.mnt"), "--csv", Path("out.csv")});
    EXPECT_EQ(result.Exit, cli::ExitCoreFailure);
    const std::vector<std::string> lines = Lines(result.Out);
    ASSERT_EQ(lines.size(), 2u) << result.Out;
    double slow = 2e6;
    for (int k = 0; k < 97; ++k)
        slow = slow * 1000;
    // The total in full: the fewest digits that read back as that very number.
    const std::string slowText = " slow " + RoundTrip(slow) + " ";
    EXPECT_EQ(lines[0],
              "generations 195 time 39.0 fast 0" + slowText + "ratio 0.0000000 failure 3");
    // The time as the clock shows it, with one decimal: the sum of 195 steps of 0.2 is not
    // exactly 39.
    ASSERT_NE(ClockAfter(195), 39.0);
    char failure[128];
    std::snprintf(failure, sizeof failure,
                  "failure code 3 (neutron numbers out of range) at row %d column %d time 39.0",
                  Middle.Row, Middle.Col);
    EXPECT_EQ(lines[1], failure);
    EXPECT_EQ(ReadText(Path("out.csv")).find("inf"), std::string::npos);
    EXPECT_EQ(ReadText(Path("out.csv")).find("nan"), std::string::npos);
    EXPECT_EQ(LoadSaved(Path("out.mnt"))->CellPopulation(Middle, false), slow);
}

// Totals from 1e15 on are written in the fewest digits that read back as the same double;
// below, whole and exact as always.
TEST_F(RunnerTest, SummaryWritesLargeTotalsInFull) {
    struct Case {
        double PerCell;
        int Cells;
        const char* Fast; // as the summary writes the total
    } cases[] = {
        {5e299, 1, "5e+299"},
        {123456789012345.0, 1, "123456789012345"},
        {999999999999999.0, 1, "999999999999999"},
        {1e15, 1, "1e+15"},
        {1234567890123456.0, 1, "1234567890123456"},
        {98765432109876543.0, 1, "9.876543210987654e+16"},
        {1e300, 10, nullptr}, // a sum that is not 1e301 itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PerCell);
        auto model = StartupLattice();
        for (int k = 0; k < c.Cells; ++k)
            model->SetCellPopulation({3, 3 + k}, true, c.PerCell);
        const std::string layout = WriteLayout("large.mnt", *model);
        const RunResult result = Run({"run", "--layout", layout, "--generations", "0"});
        ASSERT_EQ(result.Exit, cli::ExitCompleted) << result.Err;
        const std::vector<std::string> words = Words(result.Out);
        ASSERT_EQ(words.size(), 12u) << result.Out;
        EXPECT_EQ(words[4], "fast");
        if (c.Fast) {
            EXPECT_EQ(words[5], c.Fast);
        }
        EXPECT_LE(words[5].size(), 23u) << "seventeen digits at most, a point and an exponent";
        EXPECT_EQ(std::strtod(words[5].c_str(), nullptr), model->NeutronTotal(true));
    }
}

} // namespace
} // namespace lattisim
