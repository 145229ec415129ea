#pragma once

// Messages in the words of a catalogue. The model builds its messages from catalogue entries,
// so that a window tells them in the user's language, while the command-line runner, which
// reads no catalogue, tells them in the built-in English, the same as data/Lattisim.ini's.

#include "text/Catalog.h"
#include "text/NumberText.h"

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace lattisim {

// Where a message gets its words: the text of a catalogue entry (CatalogEntries.h).
using TextSource = std::function<std::string(int entry)>;
// The words of a catalogue.
TextSource CatalogWords(Catalog& texts);
// The built-in English of the entries the model's messages use, the same as in
// data/Lattisim.ini; MissingText for every other entry.
std::string BuiltInEnglishText(int entry);
// The decimal mark of the numbers told in these words (the catalogue's entry of it); the
// built-in English writes the point.
DecimalMark DecimalMarkOf(const TextSource& words);
DecimalMark DecimalMarkOf(Catalog& texts);
// A catalogue text with %1 .. %9 replaced by the values, in one pass: what a value holds is
// never replaced in turn. A number without its value stays as it is.
std::string FillIn(std::string_view pattern, std::span<const std::string> values);
inline std::string FillIn(std::string_view pattern, std::initializer_list<std::string> values) {
    return FillIn(pattern, std::span<const std::string>(values.begin(), values.size()));
}

// A message whose words are chosen when it is told.
using Telling = std::function<std::string(const TextSource& words)>;

// The system's reason for an error number, in the words given: the catalogue's text for the
// reasons a user meets with files (a full disk, a missing file, no permission …), else the
// system's own text.
std::string SystemReasonText(int error, const TextSource& words);
// "<what> <path>: <reason>", where the entry `what` holds %1 for the path: the message of a
// failed system call on a file, as in "cannot write lesson.mnt: No space left on device".
Telling SystemFailure(int what, std::string path, int error);
// The entry with its values filled in.
Telling Told(int entry, std::initializer_list<std::string> values = {});
// A message about a file, after its path: "<path>: <message>".
Telling ToldOfFile(std::string path, Telling message);

} // namespace lattisim
