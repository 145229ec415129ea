#pragma once

// The failure dialog: why the simulation stopped, and where and when. Created once and
// reused; it reads the failure values of the run each time it opens and acknowledges the
// failure when the user presses OK.

#include "lattice/RunState.h"
#include "text/Catalog.h"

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
    QLabel* LeadLine() const { return LeadLabel_; }
    QPlainTextEdit* FailureText() const { return FailureTextBox_; }
    QLineEdit* RowField() const { return RowField_; }
    QLineEdit* ColumnField() const { return ColumnField_; }
    QLineEdit* TimeField() const { return TimeField_; }
    QPushButton* OkButton() const { return OkButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetCaptions();

    Catalog& Texts_;
    bool CloseAtOnce_ = false; // prepared with FailureCode 0

    QLabel* LeadLabel_ = nullptr;
    QPlainTextEdit* FailureTextBox_ = nullptr;
    QLabel* PositionLabel_ = nullptr;
    QLabel* RowLabel_ = nullptr;
    QLabel* ColumnLabel_ = nullptr;
    QLabel* TimeLabel_ = nullptr;
    QLineEdit* RowField_ = nullptr;
    QLineEdit* ColumnField_ = nullptr;
    QLineEdit* TimeField_ = nullptr;
    QPushButton* OkButton_ = nullptr;
};

} // namespace lattisim
