#include "cli/Runner.h"

#include "app/HistoryFile.h"
#include "app/SimulationDriver.h"
#include "params/ParameterFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>

namespace lattisim::cli {

namespace {

const char* const Usage =
    "usage: lattisim-cli run [--layout FILE] [--params FILE] [--seed N] [--generations G]\n"
    "                        [--start] [--feedback on|off] [--rod P]\n"
    "                        [--save FILE] [--history FILE] [--csv FILE]\n";

struct Options {
    std::optional<std::string> Layout;
    std::optional<std::string> Params;
    std::optional<std::uint32_t> Seed;
    long long Generations = 100;
    bool Start = false;
    std::optional<bool> Feedback;
    std::optional<int> Rod;
    std::optional<std::string> Save;
    std::optional<std::string> History;
    std::optional<std::string> Csv;
};

struct UsageError {
    std::string Message;
};

template <typename T> std::optional<T> ParseInteger(const std::string& text, T low, T high) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<UsageError> Parse(const std::vector<std::string>& args, Options& options) {
    if (args.empty())
        return UsageError{"missing command"};
    if (args[0] != "run")
        return UsageError{"unknown command '" + args[0] + "'"};
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        if (const auto eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        if (flag == "--start") {
            if (inlineValue)
                return UsageError{"--start takes no value"};
            options.Start = true;
            continue;
        }
        static const char* const ValueFlags[] = {"--layout",      "--params",   "--save",
                                                 "--history",     "--csv",      "--seed",
                                                 "--generations", "--feedback", "--rod"};
        if (std::find(std::begin(ValueFlags), std::end(ValueFlags), flag) == std::end(ValueFlags))
            return UsageError{"unknown option '" + flag + "'"};
        std::string value;
        if (inlineValue)
            value = *inlineValue;
        else if (i + 1 < args.size())
            value = args[++i];
        else
            return UsageError{flag + " needs a value"};

        if (flag == "--layout")
            options.Layout = value;
        else if (flag == "--params")
            options.Params = value;
        else if (flag == "--save")
            options.Save = value;
        else if (flag == "--history")
            options.History = value;
        else if (flag == "--csv")
            options.Csv = value;
        else if (flag == "--seed") {
            options.Seed = ParseInteger<std::uint32_t>(value, 0, 0xFFFFFFFFu);
            if (!options.Seed)
                return UsageError{"--seed takes a whole number from 0 to 4294967295, not '" +
                                  value + "'"};
        } else if (flag == "--generations") {
            const auto g = ParseInteger<long long>(value, 0, std::numeric_limits<int>::max());
            if (!g)
                return UsageError{"--generations takes a whole number of 0 or more, not '" + value +
                                  "'"};
            options.Generations = *g;
        } else if (flag == "--feedback") {
            if (value != "on" && value != "off")
                return UsageError{"--feedback takes on or off, not '" + value + "'"};
            options.Feedback = value == "on";
        } else if (flag == "--rod") {
            options.Rod = ParseInteger<int>(value, 0, 100);
            if (!options.Rod)
                return UsageError{"--rod takes a whole number from 0 to 100, not '" + value + "'"};
        }
    }
    return std::nullopt;
}

// Collects the records the history file would take.
class RecordCollector : public DriverObserver {
public:
    std::vector<HistoryRecord> Records;
    void HistoryPoint(const HistoryRecord& record) override { Records.push_back(record); }
};

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const char* FailureText(int code) {
    switch (code) {
    case FailureMelting:
        return "a uranium cell melted";
    case FailureBoiledThrough:
        return "a moderator cell boiled through";
    case FailureOutOfRange:
        return "neutron numbers out of range";
    default:
        return "unknown failure";
    }
}

} // namespace

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << Usage;
        return ExitCompleted;
    }
    Options options;
    if (const auto error = Parse(args, options)) {
        err << "lattisim-cli: " << error->Message << "\n" << Usage;
        return ExitRefused;
    }

    // The lattice as the main window builds it at start-up.
    const std::unique_ptr<LatticeModel> lattice = StartupLattice();
    LatticeModel& model = *lattice;
    RandomGenerator random;
    SimulationDriver driver(model, random);

    if (options.Layout)
        if (IoResult loaded = model.LoadLayoutFile(*options.Layout); !loaded) {
            err << "lattisim-cli: " << loaded.Error << "\n";
            return ExitRefused;
        }
    if (options.Params)
        if (IoResult loaded = LoadParameterFile(*options.Params, model.Parameters.Set); !loaded) {
            err << "lattisim-cli: " << loaded.Error << "\n";
            return ExitRefused;
        }
    if (options.Feedback)
        model.TemperatureFeedback = *options.Feedback;
    if (options.Rod)
        model.Parameters.SetRodPosition(*options.Rod);
    random.Seed = options.Seed ? *options.Seed : TimeOfDaySeed();
    if (options.Start)
        driver.ResetForStart();

    RecordCollector collector;
    driver.Observer = &collector;
    driver.IntervalMs = SimulationDriver::RunningIntervalMs;
    long long run = 0;
    bool failed = false;
    while (run < options.Generations && !failed) {
        driver.StepsPerTick = static_cast<int>(
            std::min<long long>(SimulationDriver::HistoryCadence, options.Generations - run));
        const BatchResult batch = driver.RunGenerations();
        run += batch.Generations;
        failed = batch.Failed;
    }

    bool written = true;
    auto write = [&](const std::optional<std::string>& path, auto&& writer) {
        if (!path)
            return;
        if (IoResult result = writer(*path); !result) {
            err << "lattisim-cli: " << result.Error << "\n";
            written = false;
        }
    };
    write(options.Save, [&](const std::string& path) { return model.SaveLayoutFile(path); });
    write(options.History,
          [&](const std::string& path) { return WriteHistoryFile(path, collector.Records); });
    write(options.Csv, [&](const std::string& path) {
        return WriteFileAtomically(path, HistoryCsv(collector.Records));
    });

    const RunState& state = driver.Run;
    out << "generations " << run << " time " << Format("%.1f", state.SimTime) << " fast "
        << Format("%.0f", std::nearbyint(model.NeutronTotal(true))) << " slow "
        << Format("%.0f", std::nearbyint(model.NeutronTotal(false))) << " ratio "
        << Format("%.7f", driver.LastRatio) << " failure " << state.FailureCode << "\n";
    if (state.FailureCode != 0)
        out << "failure code " << state.FailureCode << " (" << FailureText(state.FailureCode)
            << ") at row " << state.FailureRow << " column " << state.FailureCol << " time "
            << Format("%.15g", state.FailureTime) << "\n";

    if (!written)
        return ExitRefused;
    return failed ? ExitCoreFailure : ExitCompleted;
}

} // namespace lattisim::cli
