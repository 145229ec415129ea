/*
 * Builds and runs the modal report of a stopped simulation: a sunken panel holds a lead line, a
 * read-only failure text, and row, column and time fields, with an OK button below it. SetCaptions
 * fills every fixed text from the catalogue, once at construction and again at each Prepare.
 * Prepare must run before the dialog shows, because it sets CloseAtOnce_, which showEvent reads.
 * ShowFailure does both, and it clears the run's FailureCode only on OK.
 */
#include "desktop/dialogs/FailureDialog.h"

#include "desktop/DisplayText.h"
#include "run/RunPoint.h"
#include "text/CatalogEntries.h"
#include "text/NumberText.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace lattisim {

namespace {

// Each field is 64 pixels wide and can be selected but not edited.
QLineEdit* ReadOnlyField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setFixedWidth(64);
    return field;
}

} // namespace

FailureDialog::FailureDialog(Catalog& texts, QWidget* parent) : QDialog(parent), Texts_(texts) {
    setModal(true);
    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    LeadLabel_ = new QLabel(bevel);
    FailureTextBox_ = new QPlainTextEdit(bevel);
    FailureTextBox_->setReadOnly(true);
    FailureTextBox_->setMinimumWidth(281);
    FailureTextBox_->setFixedHeight(57);
    PositionLabel_ = new QLabel(bevel);
    RowLabel_ = new QLabel(bevel);
    ColumnLabel_ = new QLabel(bevel);
    TimeLabel_ = new QLabel(bevel);
    RowField_ = ReadOnlyField(bevel);
    ColumnField_ = ReadOnlyField(bevel);
    TimeField_ = ReadOnlyField(bevel);
    // The time field stays at least as wide as ReadOnlyField made it. It grows when a sample of
    // the longest expected time with its unit, plus two average characters of slack, needs more
    // room.
    TimeField_->setFixedWidth(
        std::max(TimeField_->width(), TimeField_->fontMetrics().horizontalAdvance("00000000.0 ms") +
                                          2 * TimeField_->fontMetrics().averageCharWidth()));

    auto* position = new QGridLayout;
    position->addWidget(RowLabel_, 0, 0);
    position->addWidget(RowField_, 0, 1);
    position->addWidget(ColumnLabel_, 0, 2);
    position->addWidget(ColumnField_, 0, 3);
    position->addWidget(TimeLabel_, 0, 4);
    position->addWidget(TimeField_, 0, 5);
    // The empty seventh column takes all spare width, so the labels and fields stay packed at the
    // left.
    position->setColumnStretch(6, 1);

    auto* inside = new QVBoxLayout(bevel);
    inside->addWidget(LeadLabel_);
    inside->addWidget(FailureTextBox_);
    inside->addWidget(PositionLabel_);
    inside->addLayout(position);

    OkButton_ = new QPushButton(this);
    OkButton_->setDefault(true);
    connect(OkButton_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bevel);
    layout->addWidget(OkButton_, 0, Qt::AlignHCenter);
    // A fixed border; the dialog takes the size its texts need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetCaptions();
}

void FailureDialog::SetCaptions() {
    const auto text = [this](int entry) { return CatalogQText(Texts_, entry); };
    setWindowTitle(text(catalog::FailureCaption));
    LeadLabel_->setText(text(catalog::FailureLeadLine));
    PositionLabel_->setText(text(catalog::FailurePositionLine));
    RowLabel_->setText(text(catalog::RowSelector));
    ColumnLabel_->setText(text(catalog::ColumnSelector));
    TimeLabel_->setText(text(catalog::TimeLabel));
    OkButton_->setText(text(catalog::OkButton));
}

void FailureDialog::Prepare(const RunState& run) {
    SetCaptions();
    // This is set before exec runs, so showEvent knows whether to close the dialog at once.
    CloseAtOnce_ = run.FailureCode == 0;

    QStringList lines;
    const auto text = [this](int entry) { return CatalogQText(Texts_, entry); };
    // Any code other than these three leaves the failure text empty. Boiling through is the only
    // case that takes two lines.
    if (run.FailureCode == FailureMelting)
        lines << text(catalog::FailureMeltingText);
    else if (run.FailureCode == FailureBoiledThrough)
        lines << text(catalog::FailureBoilingLine1) << text(catalog::FailureBoilingLine2);
    else if (run.FailureCode == FailureOutOfRange)
        lines << text(catalog::FailureRangeText);
    FailureTextBox_->setPlainText(lines.join('\n'));

    RowField_->setText(QString::number(run.FailureRow));
    ColumnField_->setText(QString::number(run.FailureCol));
    // Rounded as the main window's clock shows it.
    TimeField_->setText(QString::fromStdString(TimeText(run.FailureTime, DecimalMarkOf(Texts_))) +
                        " ms");
    TimeField_->setCursorPosition(0); // a long time shows its beginning, not its last digits
}

int FailureDialog::ShowFailure(RunState& run) {
    Prepare(run);
    const int result = exec();
    // Closing through the window frame, Escape, or the queued reject for FailureCode 0 returns
    // Rejected and leaves FailureCode as it was.
    if (result == QDialog::Accepted)
        run.FailureCode = 0;
    return result;
}

void FailureDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog is centred on the available area of the screen it shows on. This runs after the
    // base handler, so the dialog's size is settled. With no screen the dialog stays where it is.
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    // Nothing to report: close again as soon as the dialog's own event loop runs.
    if (CloseAtOnce_)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

} // namespace lattisim
