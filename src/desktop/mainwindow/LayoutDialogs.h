#pragma once

// What the layout file dialogs show.

#include <QString>

namespace lattisim {

// The catalogue's filter "Layouts (*.mnt)|*.mnt|All files (*.*)|*.*" (a name and a pattern,
// in pairs) in the form of a file dialog's filter, each pattern shown once: "Layouts (*.mnt)"
// and "All files (*)".
QString DialogFilter(const QString& catalogueFilter);

} // namespace lattisim
