#pragma once

// What the layout file dialogs show and where they start.

#include <QString>

#include <string>

namespace lattisim {

// The catalogue's filter "Layouts (*.mnt)|*.mnt|All files (*.*)|*.*" (a name and a pattern,
// in pairs) in the form of a file dialog's filter, each pattern shown once: "Layouts (*.mnt)"
// and "All files (*)".
QString DialogFilter(const QString& catalogueFilter);

// The folder a layout dialog starts in: the folder of the layout last saved or loaded (the
// dialog's own kind first), else the examples shipped beside the program, else the user's
// documents.
QString LayoutDialogFolder(const std::string& lastOfThisKind, const std::string& lastOfOther,
                           const std::string& programDir);

} // namespace lattisim
