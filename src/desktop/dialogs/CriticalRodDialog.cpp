/*
 * Runs the critical rod search off the GUI thread on a copy of the model and turns its answer into
 * text and an offer. Search resets the widgets and gives the worker's future to Watcher_, whose
 * progress drives the bar and whose finish calls ShowResult. Cancel and Close both go through
 * reject, which cancels the future; only the set-rod button emits RodPositionChosen, with the
 * position ShowResult stored.
 */
#include "desktop/dialogs/CriticalRodDialog.h"

#include "desktop/DisplayText.h"
#include "text/CatalogEntries.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <memory>

namespace lattisim {

using namespace catalog;

namespace {

// The progress bar counts thousandths of the search.
constexpr int ProgressSteps = 1000;
// The width of the texts, in pixels; the dialog grows downwards to hold them.
constexpr int ResultWidth = 420;

} // namespace

CriticalRodDialog::CriticalRodDialog(Catalog& texts, QWidget* parent)
    : QDialog(parent), Texts_(texts) {
    setModal(true);
    setWindowTitle(Text(CriticalRodCaption));
    auto* layout = new QVBoxLayout(this);
    ResultText_ = new QLabel(this);
    ResultText_->setWordWrap(true);
    ResultText_->setFixedWidth(ResultWidth);
    layout->addWidget(ResultText_);
    Progress_ = new QProgressBar(this);
    Progress_->setRange(0, ProgressSteps);
    layout->addWidget(Progress_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    SetRodButton_ = new QPushButton(this);
    CloseButton_ = new QPushButton(Text(CriticalCloseButton), this);
    CancelButton_ = new QPushButton(Text(catalog::CancelButton), this);
    for (QPushButton* button : {SetRodButton_, CloseButton_, CancelButton_})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // The watcher belongs to the GUI thread, so these signals reach the widgets there although the
    // worker reports the progress.
    connect(&Watcher_, &QFutureWatcherBase::progressValueChanged, Progress_,
            &QProgressBar::setValue);
    connect(&Watcher_, &QFutureWatcherBase::finished, this, &CriticalRodDialog::ShowResult);
    connect(CancelButton_, &QPushButton::clicked, this, &CriticalRodDialog::reject);
    connect(CloseButton_, &QPushButton::clicked, this, &CriticalRodDialog::reject);
    connect(SetRodButton_, &QPushButton::clicked, this, [this] {
        emit RodPositionChosen(OfferedPosition_);
        accept();
    });
}

CriticalRodDialog::~CriticalRodDialog() {
    // Cancelling first makes the worker's callback return false, so the wait ends at its next
    // report rather than after the whole search.
    Watcher_.cancel();
    Watcher_.waitForFinished();
}

// A ratio of growth as the dialog writes it: four decimals.
QString CriticalRodDialog::Growth(double value) const {
    return NumberQText(FixedText(value, 4), DecimalMarkOf(Texts_));
}

QString CriticalRodDialog::Text(int entry) const {
    return CatalogQText(Texts_, entry);
}

void CriticalRodDialog::Search(const LatticeModel& model) {
    // A second call while a search runs does nothing, leaving the running search and its display
    // as they are.
    if (Searching())
        return;
    // The worker owns its copy: the window may change the live model meanwhile.
    auto pile = std::make_shared<const LatticeModel>(model);
    ResultText_->setText(Text(CriticalSearchingText));
    Progress_->setValue(0);
    CancelButton_->show();
    CancelButton_->setDefault(true);
    SetRodButton_->hide();
    CloseButton_->hide();
    adjustSize();
    Watcher_.setFuture(
        QtConcurrent::run([pile](QPromise<std::optional<CriticalRodResult>>& promise) {
            promise.setProgressRange(0, ProgressSteps);
            // Starting at -1 sends the first report even at 0; after that only a change of
            // thousandth is sent: done 0.4567 sends step 456, and a following 0.4569 sends
            // nothing.
            int shown = -1;
            promise.addResult(FindCriticalRodPosition(*pile, [&](double done) {
                const int step = static_cast<int>(done * ProgressSteps);
                if (step != shown)
                    promise.setProgressValue(shown = step);
                // Returning false asks the search to stop once Cancel has set the promise's flag.
                return !promise.isCanceled();
            }));
        }));
    // open() shows the dialog modally without blocking, so Search returns while the worker runs.
    open();
}

void CriticalRodDialog::reject() {
    // Cancel: the search stops at its next generation, and its answer is dropped.
    Watcher_.cancel();
    QDialog::reject();
}

void CriticalRodDialog::ShowResult() {
    // A cancelled or empty finish leaves the dialog as it is.
    if (Watcher_.isCanceled() || Watcher_.future().resultCount() == 0)
        return;
    const std::optional<CriticalRodResult> found = Watcher_.result();
    if (!found)
        return;
    const CriticalRodResult& result = *found;
    Progress_->setValue(ProgressSteps);
    QString text;
    switch (result.Outcome) {
    case Criticality::CriticalInside:
        text = Text(CriticalFoundText)
                   .arg(NumberQText(FixedText(result.Position, 1), DecimalMarkOf(Texts_)),
                        Growth(result.GrowthRodOut), Growth(result.GrowthRodIn),
                        Growth(result.GrowthAtPosition));
        // Rounding is to nearest with halves to even under the default mode: 36.5 offers 36 and
        // 37.5 offers 38; the clamp keeps the offer within 0 to 100.
        OfferedPosition_ = std::clamp(static_cast<int>(std::nearbyint(result.Position)), 0, 100);
        SetRodButton_->setText(Text(SetRodThereButton).arg(OfferedPosition_));
        break;
    case Criticality::SubcriticalRodOut:
        text = Text(SubcriticalRodOutText)
                   .arg(Growth(result.GrowthRodOut), Growth(result.GrowthRodIn));
        break;
    case Criticality::SupercriticalRodIn:
        text = Text(SupercriticalRodInText)
                   .arg(Growth(result.GrowthRodOut), Growth(result.GrowthRodIn));
        break;
    }
    if (!result.Settled)
        text += "\n" + Text(GrowthNotSettledText);
    ResultText_->setText(text);
    CancelButton_->hide();
    CloseButton_->show();
    const bool offer = result.Outcome == Criticality::CriticalInside;
    SetRodButton_->setVisible(offer);
    (offer ? SetRodButton_ : CloseButton_)->setDefault(true);
    adjustSize();
}

} // namespace lattisim
