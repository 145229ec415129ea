#pragma once

// Where a kind of file dialog starts: in the folder of the file of that kind last loaded or
// saved, remembered in the user's settings from one program run to the next; else in the
// user's documents folder. Nothing starts in the program's own folders, which an installed
// copy cannot write.

#include <QString>

class QSettings;

namespace lattisim {

// The settings keys: layouts and parameter files each have their own folder.
inline constexpr const char* LayoutFolderSetting = "folders/layouts";
inline constexpr const char* ParameterFolderSetting = "folders/parameters";

class DialogFolder {
public:
    // Kept under the key in settings; without settings, for as long as this object lives.
    DialogFolder(QSettings* settings, QString key);

    // The remembered folder while it exists; else the documents folder, or the home folder
    // where there is none.
    QString StartFolder() const;
    // A file of this kind was loaded or saved: its folder is the next start.
    void Remember(const QString& filePath);

private:
    QSettings* Settings_;
    QString Key_;
    QString Unsaved_; // the folder while there are no settings
};

} // namespace lattisim
