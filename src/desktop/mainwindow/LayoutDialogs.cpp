#include "desktop/mainwindow/LayoutDialogs.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

namespace lattisim {

QString DialogFilter(const QString& catalogueFilter) {
    const QStringList parts = catalogueFilter.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // "*.*" means every file here, as "*" does for the dialogs.
        const QString pattern = QString(parts[i + 1]).replace("*.*", "*");
        // A name that already shows its pattern in brackets gets it once, not twice.
        QString name = parts[i];
        name.remove(QRegularExpression("\\s*\\([^()]*\\)\\s*$"));
        filters << QString("%1 (%2)").arg(name, pattern);
    }
    return filters.join(";;");
}

QString LayoutDialogFolder(const std::string& lastOfThisKind, const std::string& lastOfOther,
                           const std::string& programDir) {
    for (const std::string& last : {lastOfThisKind, lastOfOther})
        if (!last.empty())
            return QString::fromStdString(last);
    const QDir examples(QString::fromStdString(programDir) + "examples");
    if (!programDir.empty() && examples.exists())
        return examples.absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace lattisim
