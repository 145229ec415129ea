/*
 * Chooses the folder a file dialog opens in and records the folder of each file picked, under one
 * settings key or, with no settings object, inside this object; StartFolder reads whatever
 * Remember last stored.
 */
#include "desktop/DialogFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <utility>

namespace lattisim {

DialogFolder::DialogFolder(QSettings* settings, QString key)
    : Settings_(settings), Key_(std::move(key)) {}

QString DialogFolder::StartFolder() const {
    const QString remembered = Settings_ ? Settings_->value(Key_).toString() : Unsaved_;
    // A remembered folder that was since removed or renamed falls through to the documents folder.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void DialogFolder::Remember(const QString& filePath) {
    // Only the folder is kept, made absolute, so a relative file path still gives a usable start.
    const QString folder = QFileInfo(filePath).absolutePath();
    if (Settings_)
        Settings_->setValue(Key_, folder);
    else
        Unsaved_ = folder;
}

} // namespace lattisim
