#pragma once

// Qt's own texts (the standard buttons, the file and print dialogs) in the catalogue's
// language.

#include <QString>
#include <QTranslator>

#include <memory>

namespace lattisim {

// Qt's translation for the language code ("hu"), from Qt's translations folder; null for
// English, which Qt speaks without one, and where none is installed.
std::unique_ptr<QTranslator> LoadQtTranslation(const QString& languageCode);

} // namespace lattisim
