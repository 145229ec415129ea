/*
 * Loads Qt's qtbase translation for a language code and hands ownership of the translator to the
 * caller.
 */
#include "desktop/QtTranslation.h"

#include <QLibraryInfo>
#include <QLocale>

namespace lattisim {

std::unique_ptr<QTranslator> LoadQtTranslation(const QString& languageCode) {
    if (languageCode.isEmpty() || languageCode == "en")
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    // Looks for qtbase_ followed by the locale's names in Qt's translations folder; a failed load
    // gives null, as English does.
    if (!translator->load(QLocale(languageCode), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}

} // namespace lattisim
