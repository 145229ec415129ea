#pragma once

// The failure dialog: why the simulation stopped, and where and when. Created once and
// reused; it reads the failure values of the run each time it opens and acknowledges the
// failure when the user presses OK.

#include "core/RunState.h"
#include "support/Catalog.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lattisim {

class FailureDialog : public QDialog {
    Q_OBJECT
public:
    explicit FailureDialog(Catalog& texts, QWidget* parent = nullptr);

    // Sets the captions from the catalogue and fills the failure text and the row, column
    // and time fields from the run, without showing anything.
    void Prepare(const RunState& run);

    // Prepares the dialog and shows it modally. OK acknowledges the failure (FailureCode
    // becomes 0, so the run may go on); closing it any other way leaves the failure standing.
    // With FailureCode 0 there is nothing to report and the dialog closes again at once.
    // Returns QDialog::Accepted for OK.
    int ShowFailure(RunState& run);

    // Elements the tests read.
    QLabel* LeadLine() const { return Label4_; }
    QPlainTextEdit* FailureText() const { return Memo1_; }
    QLineEdit* RowField() const { return Edit1_; }
    QLineEdit* ColumnField() const { return Edit2_; }
    QLineEdit* TimeField() const { return Edit3_; }
    QPushButton* OkButton() const { return OKBtn_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetCaptions();

    Catalog& Texts_;
    bool CloseAtOnce_ = false; // prepared with FailureCode 0

    QLabel* Label4_ = nullptr; // lead line
    QPlainTextEdit* Memo1_ = nullptr;
    QLabel* Label5_ = nullptr; // position line
    QLabel* Label1_ = nullptr; // row
    QLabel* Label2_ = nullptr; // column
    QLabel* Label3_ = nullptr; // time
    QLineEdit* Edit1_ = nullptr;
    QLineEdit* Edit2_ = nullptr;
    QLineEdit* Edit3_ = nullptr;
    QPushButton* OKBtn_ = nullptr;
};

} // namespace lattisim
