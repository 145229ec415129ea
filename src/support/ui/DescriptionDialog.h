#pragma once

// The description viewer: shows Lattisim.rtf from the program's folder, read by our own RTF
// reader. Created once and reused; while the file is missing it keeps what it showed last.

#include "support/Catalog.h"

#include <QDialog>

#include <string>

class QPushButton;
class QTextBrowser;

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
    Catalog& Texts_;
    std::string ProgramDir_;
    QTextBrowser* TextView_ = nullptr;
    QPushButton* OkButton_ = nullptr;
};

} // namespace lattisim
