#include "desktop/mainwindow/LayoutDialogs.h"

#include <QRegularExpression>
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

} // namespace lattisim
