#pragma once

// The About box: the program's title, what it is built on, who wrote it, who translated its
// texts and which version it is, each line centred on a white panel.

#include "text/Catalog.h"

#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace lattisim {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(Catalog& texts, QWidget* parent = nullptr);

    // Sets the captions and the catalogue lines and centres every line on the panel.
    void Prepare();
    // Prepares the box and shows it modally.
    int ShowAbout();

    // The lines from top to bottom: title, the model in two lines, the programming credit,
    // the translation credit, the version.
    enum LineIndex {
        TitleLine,
        ModelLine1,
        ModelLine2,
        ProgrammingLine,
        TranslationLine,
        VersionLine,
        LineCount
    };
    QLabel* Line(LineIndex line) const { return Lines_[line]; }
    QFrame* Panel() const { return LinesPanel_; }
    QPushButton* OkButton() const { return OkButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CentreLine(QLabel* label, int top);

    Catalog& Texts_;
    QFrame* LinesPanel_ = nullptr;
    std::array<QLabel*, LineCount> Lines_{};
    QPushButton* OkButton_ = nullptr;
};

} // namespace lattisim
