/*
 * Builds the strip along the bottom of the main window as a raised frame with four parts, left to
 * right: statistics pages stacked under a tab bar, a grid with the simulated time, the estimate
 * and the colouring tabs, a feedback group box, and a sunken frame with the fuel names and the rod
 * line. Every value label gets a fixed width from the widest text it can show, so later updates
 * never shift the layout. The Show methods only write text into those labels, using the decimal
 * mark read from the catalogue at construction. Tab changes and clicks leave the strip only as
 * signals, so the window decides what they do.
 */
#include "desktop/mainwindow/StatusStrip.h"

#include "desktop/DisplayText.h"
#include "desktop/mainwindow/ClickableLabel.h"
#include "run/RunPoint.h"
#include "text/CatalogEntries.h"
#include "text/MessageText.h"
#include "text/NumberText.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace lattisim {

using namespace catalog;

namespace {

// A label as wide as the widest of the texts it may show, so that nothing beside it moves
// when its text changes.
void FixWidth(QLabel* label, const QStringList& widest) {
    // The width is the largest horizontal advance among the given texts in the label's own font;
    // with an empty list only the margins and the slack remain.
    int width = 0;
    for (const QString& text : widest)
        width = std::max(width, label->fontMetrics().horizontalAdvance(text));
    // Adds both margins and 4 pixels of slack: for texts at most 95 pixels wide and a margin of 0,
    // the fixed width is 99.
    label->setFixedWidth(width + 2 * label->margin() + 4);
}

// A panel frame drawn sunken, which stands out inside the raised strip.
QFrame* SunkenFrame(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

} // namespace

// The decimal mark is read from the catalogue here, once, and every later ShowRecord formats with
// it.
StatusStrip::StatusStrip(Catalog& texts, QWidget* parent)
    : QFrame(parent), Texts_(texts), Mark_(DecimalMarkOf(texts)) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(BuildStatisticsPages());
    layout->addLayout(BuildClock());
    layout->addWidget(BuildFeedbackSwitch());
    layout->addWidget(BuildFuelNames());
}

QString StatusStrip::Text(int entry) const {
    return CatalogQText(Texts_, entry);
}

// Returns a layout rather than a widget, and the constructor adds it to the strip's row.
QLayout* StatusStrip::BuildStatisticsPages() {
    // Five pages of two displays each; the tab chooses the one on top.
    auto* column = new QVBoxLayout;
    Pages_ = new QStackedWidget(this);
    const std::array<std::array<int, 2>, 5> pageLabels = {{
        {FastNeutronsLabel, SlowNeutronsLabel},
        {ProducedPowerLabel, RemovedPowerLabel},
        {MaxUraniumLabel, MinUraniumLabel},
        {MaxModeratorTempLabel, MaxSteamLabel},
        {DetectedFastLabel, DetectedSlowLabel},
    }};
    // Labels are stored at page * 2 + row, so the pairs above must keep the order of DisplayIndex:
    // page 1, row 1 is index 3, which is RemovedPower.
    for (int page = 0; page < 5; ++page) {
        auto* widget = new QWidget(Pages_);
        auto* grid = new QGridLayout(widget);
        grid->setContentsMargins(2, 2, 2, 2);
        for (int row = 0; row < 2; ++row) {
            grid->addWidget(new QLabel(Text(pageLabels[page][row]), widget), row, 0);
            auto* value = new QLabel(widget);
            // Sized for the widest power text and the widest percentage text, so all ten displays
            // share one width.
            FixWidth(value, {"-0000000000000 MW", "-0000000000000 %"});
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(value, row, 1);
            Displays_[page * 2 + row] = value;
        }
        Pages_->addWidget(widget);
    }
    column->addWidget(Pages_);
    // The tab indexes must match the order of the pages, because the stack follows the tab bar
    // only through the connection below.
    StatisticsTabs_ = new QTabBar(this);
    StatisticsTabs_->setShape(QTabBar::RoundedSouth);
    for (int entry : {TabNeutrons, TabPower, TabUranium, TabModerator, TabDetectors})
        StatisticsTabs_->addTab(Text(entry));
    // The stack switches before the signal goes out, so the new page is already on top when
    // listeners run.
    connect(StatisticsTabs_, &QTabBar::currentChanged, this, [this](int page) {
        Pages_->setCurrentIndex(page);
        emit StatisticsPageChosen(page);
    });
    column->addWidget(StatisticsTabs_);
    return column;
}

QLayout* StatusStrip::BuildClock() {
    auto* clock = new QGridLayout;
    clock->addWidget(new QLabel(Text(catalog::TimeLabel), this), 0, 0);
    TimeDisplay_ = new QLabel(this);
    FixWidth(TimeDisplay_, {"00000000000.0 ms"});
    clock->addWidget(TimeDisplay_, 0, 1);
    // Only the caption is clickable, and a click on it leaves the strip as RatioCaptionClicked.
    auto* ratioCaption = new ClickableLabel(Text(RatioLabel), this);
    connect(ratioCaption, &ClickableLabel::Clicked, this, &StatusStrip::RatioCaptionClicked);
    clock->addWidget(ratioCaption, 1, 0);
    RatioDisplay_ = new QLabel(this);
    FixWidth(RatioDisplay_, {"-000.0000000"});
    clock->addWidget(RatioDisplay_, 1, 1);
    ColouringTabs_ = new QTabBar(this);
    ColouringTabs_->setShape(QTabBar::RoundedSouth);
    ColouringTabs_->addTab(Text(TabNeutronView));
    ColouringTabs_->addTab(Text(TabTemperatureView));
    // The index is passed on unchanged: 0 for the neutron view, 1 for temperatures.
    connect(ColouringTabs_, &QTabBar::currentChanged, this, &StatusStrip::ColouringChosen);
    clock->addWidget(ColouringTabs_, 2, 0, 1, 2);
    return clock;
}

QWidget* StatusStrip::BuildFeedbackSwitch() {
    FeedbackBox_ = new QGroupBox(Text(FeedbackGroup), this);
    // A click anywhere on the switch toggles the feedback: on the box through the event
    // filter, on its label (which takes the click itself) through the label.
    FeedbackBox_->installEventFilter(this);
    auto* layout = new QVBoxLayout(FeedbackBox_);
    auto* state = new ClickableLabel(Text(FeedbackOn), FeedbackBox_);
    FeedbackState_ = state;
    // Sized for both states, so switching between on and off does not resize the box.
    FixWidth(FeedbackState_, {Text(FeedbackOn), Text(FeedbackOff)});
    connect(state, &ClickableLabel::Clicked, this, &StatusStrip::FeedbackClicked);
    layout->addWidget(FeedbackState_);
    return FeedbackBox_;
}

QWidget* StatusStrip::BuildFuelNames() {
    QFrame* names = SunkenFrame(this);
    auto* layout = new QVBoxLayout(names);
    EnrichmentName_ = new QLabel(Text(EnrichmentNatural), names);
    ModeratorName_ = new QLabel(Text(ModeratorLightWater), names);
    // Both name labels get the width of the longest of all five names, so the two lines keep their
    // size whichever names are shown.
    const QStringList fuelNames = {Text(EnrichmentNatural), Text(Enrichment3Percent),
                                   Text(Enrichment100Percent), Text(ModeratorLightWater),
                                   Text(ModeratorHeavyWater)};
    FixWidth(EnrichmentName_, fuelNames);
    FixWidth(ModeratorName_, fuelNames);
    layout->addWidget(EnrichmentName_);
    layout->addWidget(ModeratorName_);
    // The rod's line keeps its room while the rod is out, so nothing moves when it comes.
    RodState_ = new QLabel(names);
    // Sized for the text at 100 percent.
    FixWidth(RodState_, {Text(RodStatus).arg(100)});
    QSizePolicy policy = RodState_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    RodState_->setSizePolicy(policy);
    // Hidden at the start; ShowRodPosition shows it once a positive percentage arrives.
    RodState_->hide();
    layout->addWidget(RodState_);
    return names;
}

void StatusStrip::ShowRodPosition(int percent) {
    RodState_->setText(Text(RodStatus).arg(percent));
    // Zero hides the line and any larger value shows it: ShowRodPosition(0) hides it, while
    // ShowRodPosition(35) shows the text filled with 35.
    RodState_->setVisible(percent > 0);
}

// Only a left-button press on the box itself emits. Presses on the state label are taken by the
// label and come back through its Clicked signal instead.
bool StatusStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FeedbackBox_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit FeedbackClicked();
    // The event is passed on, not consumed, so the box still handles the press as usual.
    return QFrame::eventFilter(watched, event);
}

// Every display is rewritten on each call, so pages that are not on top stay current as well.
void StatusStrip::ShowRecord(const HistoryRecord& record, std::optional<double> ratio) {
    TimeDisplay_->setText(QString::fromStdString(ClockText(record.Time, Mark_)));
    Displays_[FastNeutrons]->setText(WholeNumberText(record.FastTotal));
    Displays_[SlowNeutrons]->setText(WholeNumberText(record.SlowTotal));
    // Powers go through PowerText with the catalogue's decimal mark, while counts and temperatures
    // are written as whole numbers.
    Displays_[RemovedPower]->setText(QString::fromStdString(PowerText(record.HeatRemoved, Mark_)));
    Displays_[ProducedPower]->setText(
        QString::fromStdString(PowerText(record.HeatProduced, Mark_)));
    Displays_[MaxUranium]->setText(WholeNumberText(record.MaxUraniumTemp));
    Displays_[MinUranium]->setText(WholeNumberText(record.MinUraniumTemp));
    Displays_[MaxModerator]->setText(WholeNumberText(record.MaxModeratorTemp));
    // The steam share is the only display whose unit is appended here.
    Displays_[MaxSteam]->setText(WholeNumberText(record.MaxSteamPercent) + " %");
    Displays_[DetectedFast]->setText(WholeNumberText(record.FastDetected));
    Displays_[DetectedSlow]->setText(WholeNumberText(record.SlowDetected));
    // RatioText receives the optional unchanged and decides there how an empty one is shown.
    RatioDisplay_->setText(QString::fromStdString(RatioText(ratio, Mark_)));
}

void StatusStrip::ShowFeedback(bool on) {
    FeedbackState_->setText(Text(on ? FeedbackOn : FeedbackOff));
}

void StatusStrip::ShowFuelNames(const QString& enrichment, const QString& moderator) {
    EnrichmentName_->setText(enrichment);
    ModeratorName_->setText(moderator);
}

// Read from the tab bar, which the stack of pages only follows.
int StatusStrip::StatisticsPage() const {
    return StatisticsTabs_->currentIndex();
}

int StatusStrip::Colouring() const {
    return ColouringTabs_->currentIndex();
}

} // namespace lattisim
