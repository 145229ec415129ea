/*
 * Builds and runs the modal failure dialog: a sunken panel holds the lead line, a read-only box
 * explaining the failure, and a row of read-only row, column and time fields, with a centred OK
 * button below. Captions come from the catalogue and are set again on each Prepare. Prepare fills
 * the fields from the run, and ShowFailure then runs the dialog modally, clearing FailureCode only
 * on OK. showEvent centres the dialog and, when there is nothing to report, queues a reject.
 */
#include "support/ui/FailureDialog.h"

#include "plots/NumberText.h"
#include "support/CatalogEntries.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lattisim {

namespace {

// The widget is owned by parent through Qt's parent-child ownership, so the caller never deletes
// it.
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

    Label4_ = new QLabel(bevel);
    Memo1_ = new QPlainTextEdit(bevel);
    Memo1_->setReadOnly(true);
    Memo1_->setMinimumWidth(281);
    Memo1_->setFixedHeight(57);
    Label5_ = new QLabel(bevel);
    Label1_ = new QLabel(bevel);
    Label2_ = new QLabel(bevel);
    Label3_ = new QLabel(bevel);
    Edit1_ = ReadOnlyField(bevel);
    Edit2_ = ReadOnlyField(bevel);
    Edit3_ = ReadOnlyField(bevel);

    auto* position = new QGridLayout;
    position->addWidget(Label1_, 0, 0);
    position->addWidget(Edit1_, 0, 1);
    position->addWidget(Label2_, 0, 2);
    position->addWidget(Edit2_, 0, 3);
    position->addWidget(Label3_, 0, 4);
    position->addWidget(Edit3_, 0, 5);
    // Stretch in the empty seventh column keeps the six position widgets packed to the left.
    position->setColumnStretch(6, 1);

    auto* inside = new QVBoxLayout(bevel);
    inside->addWidget(Label4_);
    inside->addWidget(Memo1_);
    inside->addWidget(Label5_);
    inside->addLayout(position);

    OKBtn_ = new QPushButton(this);
    OKBtn_->setDefault(true);
    connect(OKBtn_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bevel);
    layout->addWidget(OKBtn_, 0, Qt::AlignHCenter);
    // A fixed border; the dialog takes the size its texts need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Setting the captions here gives the dialog its texts even before the first Prepare.
    SetCaptions();
}

void FailureDialog::SetCaptions() {
    const auto text = [this](int entry) {
        return QString::fromStdString(Texts_.CatalogText(entry));
    };
    setWindowTitle(text(catalog::FailureCaption));
    Label4_->setText(text(catalog::FailureLeadLine));
    Label5_->setText(text(catalog::FailurePositionLine));
    Label1_->setText(text(catalog::RowSelector));
    Label2_->setText(text(catalog::ColumnSelector));
    Label3_->setText(text(catalog::TimeLabel));
    OKBtn_->setText(text(catalog::OkButton));
}

void FailureDialog::Prepare(const RunState& run) {
    SetCaptions();
    // Recorded here because showEvent reads it later to decide whether to close at once.
    CloseAtOnce_ = run.FailureCode == 0;

    QStringList lines;
    const auto text = [this](int entry) {
        return QString::fromStdString(Texts_.CatalogText(entry));
    };
    // Any other nonzero code leaves the text box empty, while the position fields are still
    // filled.
    if (run.FailureCode == FailureMelting)
        lines << text(catalog::FailureMeltingText);
    else if (run.FailureCode == FailureBoiledThrough)
        lines << text(catalog::FailureBoilingLine1) << text(catalog::FailureBoilingLine2);
    Memo1_->setPlainText(lines.join('\n'));

    Edit1_->setText(QString::number(run.FailureRow));
    Edit2_->setText(QString::number(run.FailureCol));
    Edit3_->setText(QString::fromStdString(GeneralText(run.FailureTime)));
    Edit3_->setCursorPosition(0); // a long time shows its beginning, not its last digits
}

int FailureDialog::ShowFailure(RunState& run) {
    Prepare(run);
    const int result = exec();
    // Only OK, or Enter on the default button, gives Accepted; the queued reject for code 0 gives
    // Rejected, which leaves FailureCode at 0 anyway.
    if (result == QDialog::Accepted)
        run.FailureCode = 0;
    return result;
}

void FailureDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // For example, an available area centred at (960,520) and a 400x200 dialog, whose rect centre
    // is (199,99), put the top-left corner at (761,421).
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    // Nothing to report: close again as soon as the dialog's own event loop runs.
    if (CloseAtOnce_)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

} // namespace lattisim
