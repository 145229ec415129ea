/*
 * Works out the rod position at which a pile is exactly critical. RunCriticalCommand parses the
 * options, builds the start-up lattice, and applies a layout file and then a parameter file if
 * given. A lattice with no fissioning cell is answered without a search. Otherwise
 * FindCriticalRodPosition searches, polling StopSignal, and ResultText turns its result into one
 * line of output.
 */
#include "cli/CriticalCommand.h"

#include "cli/CommandOptions.h"

#include "cli/Runner.h"
#include "lattice/CriticalRod.h"
#include "lattice/LayoutFile.h"
#include "physics/ParameterFile.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

namespace lattisim::cli {

namespace {

struct CriticalOptions {
    bool Help = false; // critical --help: the usage is printed and nothing is searched
    std::optional<std::string> Layout;
    std::optional<std::string> Params;
};

// The options in the style of run: "--flag value" or "--flag=value", each once.
std::optional<std::string> Parse(const std::vector<std::string>& args, CriticalOptions& options) {
    // SplitOption strips any inline value first, so "--layout=a" followed by "--layout b" still
    // counts as a repeat.
    std::set<std::string> given;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const CommandOption option = SplitOption(args[i]);
        const std::string& flag = option.Flag;
        // Help wins at once: arguments after it, even unknown ones, are never checked.
        if (AsksForHelp(option)) {
            options.Help = true;
            return std::nullopt;
        }
        if (flag != "--layout" && flag != "--params")
            return "unknown option '" + flag + "' for critical";
        if (!given.insert(flag).second)
            return flag + " given twice";
        // Taking the next argument as the value moves i past it, so the loop does not read the
        // value as a flag.
        const std::string value = OptionValue(option, args, i);
        if (value.empty())
            return flag + " needs a value";
        (flag == "--layout" ? options.Layout : options.Params) = value;
    }
    return std::nullopt;
}

// Four decimals, so 1.02345 prints as "1.0234" or "1.0235" by printf rounding, and 1 prints as
// "1.0000".
std::string Growth(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

std::string ResultText(const CriticalRodResult& result) {
    const std::string factors =
        "growth-out " + Growth(result.GrowthRodOut) + " growth-in " + Growth(result.GrowthRodIn);
    switch (result.Outcome) {
    case Criticality::SubcriticalRodOut:
        return "subcritical even with the rod out: " + factors + "\n";
    case Criticality::SupercriticalRodIn:
        return "supercritical even with the rod fully in: " + factors + "\n";
    // Only this case reaches the rod position below; the other two return without it.
    case Criticality::CriticalInside:
        break;
    }
    char position[32];
    std::snprintf(position, sizeof position, "%.1f", result.Position);
    return std::string("critical rod ") + position + " " + factors + " growth-at-critical " +
           Growth(result.GrowthAtPosition) + "\n";
}

// Whether a cell in use holds a material that fissions (uranium, with the usual parameters):
// without one no rod position can make the lattice critical.
bool HoldsFuel(const LatticeModel& model) {
    // Both the fast and the slow case are tried for every cell, and the scan stops at the first
    // positive fission probability.
    for (int r = 0; r < model.RowCount; ++r)
        for (int c = 0; c < model.ColCount; ++c)
            for (const bool fast : {true, false})
                if (model.OutcomeProbability({r, c}, fast, Outcome::Fission) > 0)
                    return true;
    return false;
}

} // namespace

CriticalOutput RunCriticalCommand(const std::vector<std::string>& args, std::ostream& err) {
    CriticalOutput output;
    CriticalOptions options;
    // A parse error prints the message and the usage on err, and leaves Text empty with the
    // refused status.
    if (const std::optional<std::string> error = Parse(args, options)) {
        err << "lattisim-cli: " << *error << "\n" << CriticalUsage;
        output.Status = ExitRefused;
        return output;
    }
    if (options.Help) {
        output.Text = CriticalUsage;
        return output;
    }
    // The pile as the runner loads it.
    const std::unique_ptr<LatticeModel> model = StartupLattice();
    if (options.Layout)
        if (IoResult loaded = LoadLayoutFile(*options.Layout, *model); !loaded) {
            err << "lattisim-cli: " << loaded.Error << "\n";
            output.Status = ExitRefused;
            return output;
        }
    if (options.Params)
        if (IoResult loaded = LoadParameterFile(*options.Params, model->Parameters.Set); !loaded) {
            err << "lattisim-cli: " << loaded.Error << "\n";
            output.Status = ExitRefused;
            return output;
        }
    // No fuel is not a failure: the status stays 0 and the message goes to standard output.
    if (!HoldsFuel(*model)) {
        output.Text = "no fuel in the lattice: there is nothing to make critical\n";
        return output;
    }
    const std::optional<CriticalRodResult> result =
        FindCriticalRodPosition(*model, [](double) { return StopSignal == 0; });
    // Stopped by a signal: the caller ends the program the way the signal does.
    if (!result)
        return output;
    // An unsettled growth factor only warns on err; the result is still printed with status 0.
    if (!result->Settled)
        err << "lattisim-cli: the growth factor did not settle within "
            << GrowthIteration::MaxGenerations
            << " generations at some rod position; its mean over the last half is shown\n";
    output.Text = ResultText(*result);
    return output;
}

} // namespace lattisim::cli
