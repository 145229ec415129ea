#pragma once

// The description viewer: shows Lattisim.rtf from the program's folder, read by our own RTF
// reader. Created once and reused; while the file is missing it keeps what it showed last.

#include "text/Catalog.h"

#include <QDialog>

#include <string>

class QPushButton;
class QTextBrowser;
class QUrl;

namespace lattisim {

inline constexpr const char* DescriptionFileName = "Lattisim.rtf";

class DescriptionDialog : public QDialog {
    Q_OBJECT
public:
    // programDir: the program's folder with its trailing separator (StartupState::ProgramDir).
    DescriptionDialog(Catalog& texts, std::string programDir, QWidget* parent = nullptr);

    // Sets the captions and loads the description file into the viewer when it can be read;
    // otherwise the viewer keeps its content. Returns whether the file was loaded.
    bool Prepare();
    // Prepares the dialog and shows it modally.
    int ShowDescription();

    std::string FilePath() const { return ProgramDir_ + DescriptionFileName; }

    // Elements the tests read.
    QTextBrowser* Viewer() const { return TextView_; }
    QPushButton* OkButton() const { return OkButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A link of the description: a web or mail address opens in the user's own program; any
    // other kind (a file or a program the document names) is not followed.
    void FollowLink(const QUrl& link);

    Catalog& Texts_;
    std::string ProgramDir_;
    QTextBrowser* TextView_ = nullptr;
    QPushButton* OkButton_ = nullptr;
};

} // namespace lattisim
