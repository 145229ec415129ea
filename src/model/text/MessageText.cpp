/*
 * Holds the built-in English for the catalogue entries and a table from error numbers to their
 * reason entries, and builds Tellings from them. A Telling captures an entry number and its values
 * and looks the words up only when it is called with a TextSource, so one message can be told in
 * the built-in English or in any catalogue's words. FillIn puts the values into the looked-up
 * pattern. SystemFailure, Told and ToldOfFile wrap it in closures that can be nested, as
 * ToldOfFile wraps another Telling.
 */
#include "text/MessageText.h"

#include "text/CatalogEntries.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace lattisim {

namespace {

// The built-in English: the entries of the physics checks, the parameter-file and layout
// readers, the file and history messages, and the system's reasons.
constexpr std::pair<int, const char*> BuiltInEnglish[] = {
    {catalog::DecimalSeparator, "."},
    {catalog::EditorEmpty, "Empty"},
    {catalog::EditorUranium, "Uranium"},
    {catalog::EditorModerator, "Moderator"},
    {catalog::EditorAbsorber, "Absorber"},
    {catalog::EditorSource, "Source"},
    {catalog::EditorDetector, "Detector"},
    {catalog::EditorSteam, "Steam"},
    {catalog::HeatScaleName, "HeatScale"},
    {catalog::PhysicsProblemSentence, "the %1 is %2; it %3"},
    {catalog::HeatScaleProblemSentence, "%1 is %2; it %3"},
    {catalog::RuleGreaterThanZero, "must be greater than 0"},
    {catalog::RuleAtMost, "must be at most %1"},
    {catalog::RuleFinite, "must be a finite number"},
    {catalog::FissionYieldName, "fission neutron yield"},
    {catalog::SourceYieldName, "source neutron yield"},
    {catalog::HeatTransferName, "heat transfer factor in column %1, row %2"},
    {catalog::HeatCapacityName, "heat capacity of %1"},
    {catalog::FissionHeatName, "fission heat"},
    {catalog::BoilingPointName, "boiling point"},
    {catalog::BoilingHeatName, "boiling heat"},
    {catalog::CoolingFactorName, "cooling factor"},
    {catalog::NotAParameterFile, "not a parameter file (it holds %1 bytes, a parameter file %2)"},
    {catalog::DamagedParameterFile, "damaged parameter file (a number is not finite)"},
    {catalog::CannotOpenFile, "cannot open %1"},
    {catalog::CannotReadFile, "cannot read %1"},
    {catalog::CannotWriteFile, "cannot write %1"},
    {catalog::CannotReadFolder, "cannot read %1: it is a folder"},
    {catalog::CannotWriteFolder, "cannot write %1: it is a folder"},
    {catalog::FileTooLarge, "%1: the file is too large (more than %2 bytes)"},
    {catalog::NoFolderName, "no folder name given"},
    {catalog::CannotCreateFolder, "cannot create the folder %1"},
    {catalog::FileInFolderPlace, "cannot create the folder %1: a file is in the way"},
    {catalog::CannotCreateHistory, "cannot create the history file %1"},
    {catalog::HistoryNotOpen, "the history file %1 is not open"},
    {catalog::CannotWriteHistory, "cannot write the history file %1"},
    {catalog::HistoryTooShort,
     "the history file %1 holds fewer records than the run to be put back"},
    {catalog::HistoryTooLarge, "the history file %1 is too large (%2 bytes; at most %3)"},
    {catalog::HistoryGrewTooLarge,
     "the history file %1 is too large (more than %2 bytes; at most %2)"},
    {catalog::HistoryCannotOpen, "the history file: cannot open %1"},
    {catalog::HistoryCannotRead, "the history file: cannot read %1"},
    {catalog::HistoryIsFolder, "the history file: cannot read %1: it is a folder"},
    {catalog::CannotCreateHistoryIn, "cannot create the history file in %1"},
    {catalog::CacheFolderNotOwnedText,
     "The cache folder %1 belongs to another user, so the program will not keep its history "
     "there. Set XDG_CACHE_HOME to a folder of your own."},
    {catalog::CacheFolderOpenToOthersText,
     "Other users may write into the cache folder %1, so the program will not keep its history "
     "there. Make it writable by you alone (chmod go-w)."},
    {catalog::LayoutTooShort, "the file is too short to be a layout (%1 bytes)"},
    {catalog::LayoutClaimsSize, "not a layout file (it claims %1 rows and %2 columns)"},
    {catalog::LayoutWrongLength,
     "not a layout file or damaged (%1 bytes where %2 x %3 cells need %4)"},
    {catalog::LayoutBadPitch, "damaged layout (a cell pitch of %1 pixels; it must be %2 to %3)"},
    {catalog::LayoutBadCell, "damaged layout (cell %1, %2 holds an unknown material or a number "
                             "that is not finite)"},
    {catalog::LayoutBadPaint, "damaged layout (unknown painting material)"},
    {catalog::LayoutBadSelection, "damaged layout (the selected cell lies outside the lattice)"},
    {catalog::LayoutParameterNotFinite, "damaged layout (a parameter is not finite)"},
    {catalog::LayoutBadPhysics, "damaged layout (%1)"},
    {catalog::LayoutBeyondRunRange,
     "damaged layout (cell %1, %2 holds a number beyond %3, more than a run allows)"},
    {catalog::ReasonNoEntry, "No such file or directory"},
    {catalog::ReasonNoPermission, "Permission denied"},
    {catalog::ReasonNotPermitted, "Operation not permitted"},
    {catalog::ReasonReadOnly, "Read-only file system"},
    {catalog::ReasonNoSpace, "No space left on device"},
    {catalog::ReasonQuota, "Disk quota exceeded"},
    {catalog::ReasonIsFolder, "Is a directory"},
    {catalog::ReasonNotFolder, "Not a directory"},
    {catalog::ReasonExists, "File exists"},
    {catalog::ReasonLinkLoop, "Too many levels of symbolic links"},
    {catalog::ReasonNameTooLong, "File name too long"},
    {catalog::ReasonFileTooLarge, "File too large"},
    {catalog::ReasonInputOutput, "Input/output error"},
    {catalog::ReasonTooManyFiles, "Too many open files"},
    {catalog::ReasonBadDescriptor, "Bad file descriptor"},
    {catalog::ReasonBusy, "Text file busy"},
};

// The error numbers whose reason the catalogue holds.
constexpr std::pair<int, int> ReasonEntries[] = {
    {ENOENT, catalog::ReasonNoEntry},
    {EACCES, catalog::ReasonNoPermission},
    {EPERM, catalog::ReasonNotPermitted},
    {EROFS, catalog::ReasonReadOnly},
    {ENOSPC, catalog::ReasonNoSpace},
    {EDQUOT, catalog::ReasonQuota},
    {EISDIR, catalog::ReasonIsFolder},
    {ENOTDIR, catalog::ReasonNotFolder},
    {EEXIST, catalog::ReasonExists},
    {ELOOP, catalog::ReasonLinkLoop},
    {ENAMETOOLONG, catalog::ReasonNameTooLong},
    {EFBIG, catalog::ReasonFileTooLarge},
    {EIO, catalog::ReasonInputOutput},
    {EMFILE, catalog::ReasonTooManyFiles},
    {EBADF, catalog::ReasonBadDescriptor},
    {ETXTBSY, catalog::ReasonBusy},
};

} // namespace

// The returned function keeps a reference to texts, so the catalogue must outlive every Telling
// told with these words.
TextSource CatalogWords(Catalog& texts) {
    return [&texts](int entry) { return texts.CatalogText(entry); };
}

// A catalogue whose entry holds anything but "," gives the point.
DecimalMark DecimalMarkOf(const TextSource& words) {
    return DecimalMarkFromText(words(catalog::DecimalSeparator));
}

DecimalMark DecimalMarkOf(Catalog& texts) {
    return DecimalMarkFromText(texts.CatalogText(catalog::DecimalSeparator));
}

// The table is searched in order and the first entry with a matching number wins; an entry the
// table lacks gives MissingText.
std::string BuiltInEnglishText(int entry) {
    for (const auto& [number, text] : BuiltInEnglish)
        if (number == entry)
            return text;
    return MissingText;
}

// Does a single left-to-right pass, so the text of an inserted value is copied as it is and never
// scanned for markers again.
std::string FillIn(std::string_view pattern, std::span<const std::string> values) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // At the last character next is '\0', so a trailing "%" is copied as it is.
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // For a digit below '1' this wraps to a huge unsigned value; the checks on next rule such
        // a case out before index is used.
        const auto index = static_cast<std::size_t>(next - '1');
        // With values {"a","b"}, "%2" gives "b". "%3" has no value, so its "%" is copied and the
        // "3" follows on the next round. "%0" stays as it is. "%12" gives "a2", because only one
        // digit is read.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && index < values.size()) {
            out += values[index];
            // Skips the digit that was just consumed.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Only the numbers in ReasonEntries take catalogue words; any other error number gets the system's
// strerror text, which the catalogue does not translate.
std::string SystemReasonText(int error, const TextSource& words) {
    for (const auto& [number, entry] : ReasonEntries)
        if (number == error)
            return words(entry);
    return std::strerror(error);
}

// The path is moved into the closure, so the Telling owns it. With CannotWriteFile, "a.txt" and
// ENOSPC, the built-in English tells "cannot write a.txt: No space left on device".
Telling SystemFailure(int what, std::string path, int error) {
    return [what, path = std::move(path), error](const TextSource& words) {
        return FillIn(words(what), {path}) + ": " + SystemReasonText(error, words);
    };
}

Telling Told(int entry, std::initializer_list<std::string> values) {
    // The values are copied into a vector because the array behind an initializer_list ends with
    // the call, and the closure runs later.
    return [entry, values = std::vector<std::string>(values)](const TextSource& words) {
        return FillIn(words(entry), values);
    };
}

// The inner Telling gets the same words, so the path and the message are told in the same
// language.
Telling ToldOfFile(std::string path, Telling message) {
    return [path = std::move(path), message = std::move(message)](const TextSource& words) {
        return path + ": " + message(words);
    };
}

} // namespace lattisim
