#include "cli/Runner.h"

#include "cli/CommandOptions.h"
#include "cli/CriticalCommand.h"
#include "lattice/LayoutFile.h"
#include "physics/ParameterFile.h"
#include "run/HistoryRecord.h"
#include "run/RunSummary.h"
#include "run/SimulationDriver.h"
#include "text/CatalogEntries.h"
#include "text/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace lattisim::cli {

namespace {

const char* const RunSynopsis =
    "lattisim-cli run [--layout FILE] [--params FILE] [--seed N] [--generations G]\n"
    "                        [--start] [--feedback on|off] [--rod P]\n"
    "                        [--save FILE] [--history FILE] [--csv FILE]\n";
const char* const OutputNote =
    "An output FILE of - is standard output (one output at most); the summary line then goes\n"
    "to standard error.\n";

// Every command's usage, for the program's own --help and for a mistake in run.
const std::string Usage = std::string("usage: ") + RunSynopsis +
                          "       lattisim-cli critical [--layout FILE] [--params FILE]\n" +
                          OutputNote;
// What run --help prints.
const std::string RunUsage = std::string("usage: ") + RunSynopsis + OutputNote;

// Names an output written to standard output.
const char* const StandardOutputName = "-";

struct Options {
    bool Help = false; // run --help: the usage is printed and nothing runs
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

std::optional<UsageError> SharedOutputFile(const Options& options);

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
    std::set<std::string> given;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const CommandOption option = SplitOption(args[i]);
        const std::string& flag = option.Flag;
        if (AsksForHelp(option)) {
            options.Help = true;
            return std::nullopt;
        }
        static const char* const ValueFlags[] = {"--layout",      "--params",   "--save",
                                                 "--history",     "--csv",      "--seed",
                                                 "--generations", "--feedback", "--rod"};
        const bool takesValue =
            std::find(std::begin(ValueFlags), std::end(ValueFlags), flag) != std::end(ValueFlags);
        if (flag != "--start" && !takesValue)
            return UsageError{"unknown option '" + flag + "'"};
        if (!given.insert(flag).second)
            return UsageError{flag + " given twice"};
        if (flag == "--start") {
            if (option.InlineValue)
                return UsageError{"--start takes no value"};
            options.Start = true;
            continue;
        }
        // No value here is negative, and "-" alone names standard output.
        const std::string value = OptionValue(option, args, i);
        if (value.empty())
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
    const int onStandardOutput = (options.Save == StandardOutputName) +
                                 (options.History == StandardOutputName) +
                                 (options.Csv == StandardOutputName);
    if (onStandardOutput > 1)
        return UsageError{"two outputs cannot share standard output"};
    return SharedOutputFile(options);
}

// Whether writes into the file add to what is there rather than replace it: a character
// device (/dev/null, a terminal) takes every output given to it, one after the other.
bool TakesEveryOutput(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// Two outputs put in place as one file would leave only the last of them: refused, whatever
// the spelling ("./x", a link to x, x itself).
std::optional<UsageError> SharedOutputFile(const Options& options) {
    const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
        {"--save", &options.Save}, {"--history", &options.History}, {"--csv", &options.Csv}};
    for (std::size_t i = 0; i < std::size(outputs); ++i)
        for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
            const std::optional<std::string>& first = *outputs[i].second;
            const std::optional<std::string>& second = *outputs[j].second;
            if (!first || !second || *first == StandardOutputName || *second == StandardOutputName)
                continue;
            if (NameTheSameFile(*first, *second) && !TakesEveryOutput(*first))
                return UsageError{std::string(outputs[i].first) + " " + *first + " and " +
                                  outputs[j].first + " " + *second +
                                  " name the same file; each output needs a file of its own"};
        }
    return std::nullopt;
}

// The run's output files. Each is opened before the first generation, so that a target that
// cannot be written stops the runner at once, and is put in place only when the run has
// ended and all of it was written. The history and the CSV are written record by record as
// the run goes, so nothing is held in memory. The first failed write drops that output (an
// existing file stays as it was) and is reported; the run goes on while another output is
// still being written, and stops when none is left.
class RunOutputs : public DriverObserver {
public:
    RunOutputs(const Options& options, std::ostream& err)
        : Save_(options.Save), History_(options.History), Csv_(options.Csv), Err_(err) {}

    // Opens every output named; false, with the reasons reported, if one cannot be written.
    bool Open() {
        for (Output* output : {&Save_, &History_, &Csv_})
            if (output->Path) {
                const IoResult opened = *output->Path == StandardOutputName
                                            ? output->Writer.OpenStandardOutput()
                                            : output->Writer.Open(*output->Path);
                if (!opened)
                    Report(*output, opened);
            }
        if (!AllWritten_)
            return false;
        Write(Csv_, std::string(HistoryCsvHeader) + "\n");
        return true;
    }

    void HistoryPoint(const HistoryRecord& record) override {
        std::uint8_t bytes[HistoryRecord::Size];
        record.Encode(bytes);
        Write(History_, bytes, sizeof bytes);
        Write(Csv_, HistoryCsvLine(record));
    }

    // Writes the final layout and puts every output in place; false if one could not be.
    bool Finish(const LatticeModel& model, const LayoutEditing& editing) {
        if (Save_.Path)
            Write(Save_, SaveLayout(model, editing));
        for (Output* output : {&Save_, &History_, &Csv_})
            if (output->Path && !output->Failed)
                if (IoResult committed = output->Writer.Commit(); !committed)
                    Report(*output, committed);
        return AllWritten_;
    }

    // Whether outputs were asked for and every one of them has failed: the run can give
    // nobody anything any more.
    bool AllFailed() const {
        bool any = false;
        for (const Output* output : {&Save_, &History_, &Csv_})
            if (output->Path) {
                if (!output->Failed)
                    return false;
                any = true;
            }
        return any;
    }

    // Whether an output meant for standard output could not be written there.
    bool StandardOutputFailed() const {
        for (const Output* output : {&Save_, &History_, &Csv_})
            if (output->Path == StandardOutputName && output->Failed)
                return true;
        return false;
    }

private:
    struct Output {
        explicit Output(const std::optional<std::string>& path) : Path(path) {
            // Told to stop, the run does not wait on a reader that takes nothing.
            Writer.GiveUpOnSignal = [] { return StopSignal != 0; };
        }
        std::optional<std::string> Path;
        FileWriter Writer;
        bool Failed = false;
    };

    void Write(Output& output, const std::uint8_t* data, std::size_t size) {
        if (!output.Path || output.Failed)
            return;
        if (IoResult written = output.Writer.Write(data, size); !written)
            Report(output, written);
    }
    void Write(Output& output, const std::vector<std::uint8_t>& bytes) {
        Write(output, bytes.data(), bytes.size());
    }
    void Write(Output& output, const std::string& text) {
        Write(output, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }

    // A run stopped by a signal says nothing more: a reader of standard output that went away
    // is not an error.
    void Report(Output& output, const IoResult& result) {
        output.Failed = true;
        output.Writer.Abandon();
        AllWritten_ = false;
        if (StopSignal == 0)
            Err_ << "lattisim-cli: " << result.Error << "\n";
    }

    Output Save_;
    Output History_;
    Output Csv_;
    std::ostream& Err_;
    bool AllWritten_ = true;
};

// What the program prints on standard output, and whether an output already failed there.
struct CommandResult {
    int Status = ExitCompleted;
    std::string Text;
    bool StandardOutputFailed = false;
    // An output took standard output: the summary must not end up inside its data.
    bool SummaryToStandardError = false;

    static CommandResult Ended(int status) {
        CommandResult result;
        result.Status = status;
        return result;
    }
};

CommandResult RunCommand(const std::vector<std::string>& args, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        CommandResult help;
        help.Text = Usage;
        return help;
    }
    if (!args.empty() && args[0] == "critical") {
        const CriticalOutput critical = RunCriticalCommand(args, err);
        return CommandResult{critical.Status, critical.Text};
    }
    Options options;
    if (const auto error = Parse(args, options)) {
        err << "lattisim-cli: " << error->Message << "\n" << Usage;
        return CommandResult::Ended(ExitRefused);
    }
    if (options.Help) {
        CommandResult help;
        help.Text = RunUsage;
        return help;
    }

    // The lattice as the main window builds it at start-up.
    const std::unique_ptr<LatticeModel> lattice = StartupLattice();
    LatticeModel& model = *lattice;
    RandomGenerator random;
    SimulationDriver driver(model, random);
    // The editing state a loaded layout brings, saved again unchanged.
    LayoutEditing editing;

    if (options.Layout)
        if (IoResult loaded = LoadLayoutFile(*options.Layout, model, editing); !loaded) {
            err << "lattisim-cli: " << loaded.Error << "\n";
            return CommandResult::Ended(ExitRefused);
        }
    if (options.Params)
        if (IoResult loaded = LoadParameterFile(*options.Params, model.Parameters.Set); !loaded) {
            err << "lattisim-cli: " << loaded.Error << "\n";
            return CommandResult::Ended(ExitRefused);
        }
    if (options.Feedback)
        model.TemperatureFeedback = *options.Feedback;
    if (options.Rod)
        model.Parameters.SetRodPosition(*options.Rod);
    random.Seed = options.Seed ? *options.Seed : TimeOfDaySeed();
    if (options.Start)
        driver.ResetForStart();

    RunOutputs outputs(options, err);
    if (!outputs.Open())
        return CommandResult::Ended(ExitRefused);
    driver.Observer = &outputs;
    long long run = 0;
    bool failed = false;
    while (run < options.Generations && !failed && StopSignal == 0) {
        driver.StepsPerTick = static_cast<int>(
            std::min<long long>(SimulationDriver::HistoryCadence, options.Generations - run));
        const BatchResult batch = driver.RunGenerations();
        run += batch.Generations;
        failed = batch.Failed;
        if (outputs.AllFailed()) {
            if (StopSignal == 0)
                err << "lattisim-cli: every output has failed; the run stopped after " << run
                    << " generations\n";
            return CommandResult::Ended(ExitRefused);
        }
    }
    if (StopSignal != 0)
        return CommandResult::Ended(128 + StopSignal);
    const bool written = outputs.Finish(model, editing);

    CommandResult result;
    result.Text = RunSummary(run, model, driver);
    result.StandardOutputFailed = outputs.StandardOutputFailed();
    result.SummaryToStandardError = options.Save == StandardOutputName ||
                                    options.History == StandardOutputName ||
                                    options.Csv == StandardOutputName;
    result.Status = !written ? ExitRefused : failed ? ExitCoreFailure : ExitCompleted;
    return result;
}

} // namespace

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CommandResult result = RunCommand(args, err);
    if (StopSignal != 0)
        return 128 + StopSignal;
    if (result.Text.empty())
        return result.Status;
    if (result.SummaryToStandardError) {
        err << result.Text << std::flush;
        return result.Status;
    }
    errno = 0;
    out << result.Text << std::flush;
    if (out || StopSignal != 0)
        return result.Status;
    // The output that went to standard output already said why it failed there.
    if (!result.StandardOutputFailed)
        err << "lattisim-cli: "
            << (errno != 0 ? SystemFailure(catalog::CannotWriteFile, "standard output",
                                           errno)(BuiltInEnglishText)
                           : std::string("cannot write standard output"))
            << "\n";
    return ExitRefused;
}

} // namespace lattisim::cli
