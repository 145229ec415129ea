/*
 * Builds the four floating panels, each a FloatingPanel hidden at a fixed rectangle until
 * ShowOnTop. Each lays out catalogue captions, its inputs and an Apply/Cancel row, where Cancel
 * only hides the panel and Apply ends in a signal for the window. The window pushes values in
 * through ShowPitch, ShowPosition and Select, which do not emit the panels' signals, and reads
 * choices back through the signals and Value.
 */
#include "desktop/mainwindow/FloatingPanels.h"

#include "desktop/DisplayText.h"
#include "desktop/mainwindow/ClickableLabel.h"
#include "lattice/LatticeModel.h"
#include "text/CatalogEntries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <string>

namespace lattisim {

using namespace catalog;

namespace {

QString Text(Catalog& texts, int entry) {
    return CatalogQText(texts, entry);
}

// Title captions wrap onto more lines rather than forcing the panel wider.
QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Apply and Cancel side by side in a grid row; Cancel hides the panel.
QPushButton* AddApplyAndCancel(Catalog& texts, QGridLayout* layout, int row, FloatingPanel* panel) {
    // Both buttons take columns 0 and 1 of the given row; the caller connects Apply itself, since
    // each panel reports something different.
    auto* apply = new QPushButton(Text(texts, ApplyButton), panel);
    auto* cancel = new QPushButton(Text(texts, CancelButton), panel);
    layout->addWidget(apply, row, 0);
    layout->addWidget(cancel, row, 1);
    QObject::connect(cancel, &QPushButton::clicked, panel, &QWidget::hide);
    return apply;
}

// The list entry's text, empty for an index the list does not have.
QString EntryText(const QComboBox* list, int index) {
    // For example index 3 on the three enrichment entries, or -1 from a list with no selection,
    // gives an empty text rather than a name.
    return index >= 0 && index < list->count() ? list->itemText(index) : QString();
}

} // namespace

FloatingPanel::FloatingPanel(const QRect& geometry, QWidget* parent) : QFrame(parent) {
    // The filled background keeps the widgets under the panel from showing through.
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setGeometry(geometry);
    hide();
}

void FloatingPanel::ShowOnTop() {
    show();
    // raise puts the panel above sibling widgets created after it, which would otherwise cover it.
    raise();
}

CellSizePanel::CellSizePanel(Catalog& texts, QWidget* parent)
    : FloatingPanel({150, 100, 230, 150}, parent) {
    auto* layout = new QGridLayout(this);
    layout->addWidget(Caption(Text(texts, ResizeTitle), this), 0, 0, 1, 2);
    layout->addWidget(new QLabel(Text(texts, CellSizeLabel), this), 1, 0);
    SizeField_ = new QLineEdit(QString::number(MinPitch), this);
    layout->addWidget(SizeField_, 1, 1);
    ClearBox_ = new QCheckBox(Text(texts, ClearLatticeCheck), this);
    layout->addWidget(ClearBox_, 2, 0, 1, 2);
    QPushButton* apply = AddApplyAndCancel(texts, layout, 3, this);
    connect(apply, &QPushButton::clicked, this, [this] {
        // What was typed has been taken; the field may show the lattice's pitch again.
        SizeField_->setModified(false);
        // The flag is cleared before emitting, so a ShowPitch called from a handler of Applied
        // already replaces the text.
        emit Applied(SizeField_->text(), ClearBox_->isChecked());
    });
    // Wide enough for its captions in every language, the longer Hungarian ones too.
    resize(size().expandedTo(minimumSizeHint()));
}

// QLineEdit sets its modified flag only on user edits and setText clears it, so the field follows
// each pitch until the user types again.
void CellSizePanel::ShowPitch(int pitch) {
    // Never over what the user is typing.
    if (!SizeField_->isModified())
        SizeField_->setText(QString::number(pitch));
}

RodPanel::RodPanel(Catalog& texts, QWidget* parent) : FloatingPanel({420, 60, 110, 240}, parent) {
    auto* layout = new QVBoxLayout(this);
    for (int entry : {RodTitleLine1, RodTitleLine2, RodTitleLine3})
        layout->addWidget(new QLabel(Text(texts, entry), this), 0, Qt::AlignHCenter);
    ScrollBar_ = new QScrollBar(Qt::Vertical, this);
    // This range matches the field's validator, so the bar and a typed position cover the same 0
    // to 100.
    ScrollBar_->setRange(0, 100);
    ScrollBar_->setMinimumHeight(110);
    layout->addWidget(ScrollBar_, 1, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    PositionField_ = new QLineEdit(this);
    PositionField_->setMaximumWidth(50);
    // editingFinished fires only for text this validator accepts, so an empty field never reports
    // a position.
    PositionField_->setValidator(new QIntValidator(0, 100, PositionField_));
    row->addWidget(PositionField_);
    row->addWidget(new QLabel("%", this));
    layout->addLayout(row);
    // The field mirrors each move of the bar, and the move is reported.
    connect(ScrollBar_, &QScrollBar::valueChanged, this, [this](int position) {
        PositionField_->setText(QString::number(position));
        emit PositionChosen(position);
    });
    // A typed position (Enter, or leaving the field) sets the rod like a move of the bar,
    // also when it is the bar's position already.
    connect(PositionField_, &QLineEdit::editingFinished, this, [this] {
        const int position = PositionField_->text().toInt();
        // The bar is synced first with its signal blocked, so the position is reported once, on
        // the next line.
        ShowPosition(position);
        emit PositionChosen(position);
    });
}

void RodPanel::ShowPosition(int position) {
    PositionField_->setText(QString::number(position));
    // Without the blocker, setValue would run the valueChanged handler and emit PositionChosen for
    // a position the window itself set; setValue also keeps the bar within 0 to 100.
    const QSignalBlocker quiet(ScrollBar_);
    ScrollBar_->setValue(position);
}

BaseValuePanel::BaseValuePanel(Catalog& texts, QWidget* parent)
    : FloatingPanel({150, 120, 260, 170}, parent), Mark_(DecimalMarkOf(texts)) {
    auto* layout = new QGridLayout(this);
    layout->addWidget(
        Caption(Text(texts, BaseTitleLine1) + " " + Text(texts, BaseTitleLine2), this), 0, 0, 1, 2);
    auto* valueCaption = new ClickableLabel(Text(texts, BaseValueLabel), this);
    connect(valueCaption, &ClickableLabel::Clicked, this, &BaseValuePanel::ViewToggleRequested);
    layout->addWidget(valueCaption, 1, 0);
    // The starting text uses the same decimal mark that Value parses with, so it reads back as a
    // number.
    ValueField_ = new QLineEdit(NumberQText(FixedText(1, 3), Mark_), this);
    layout->addWidget(ValueField_, 1, 1);
    auto* measure = new QCheckBox(Text(texts, MeasureBaseCheck), this);
    // Checked before the connection below, so the starting state is not reported through
    // MeasureToggled.
    measure->setChecked(true);
    layout->addWidget(measure, 2, 0, 1, 2);
    QPushButton* apply = AddApplyAndCancel(texts, layout, 3, this);
    connect(apply, &QPushButton::clicked, this, &BaseValuePanel::ApplyRequested);
    connect(measure, &QCheckBox::toggled, this, &BaseValuePanel::MeasureToggled);
}

std::optional<double> BaseValuePanel::Value() const {
    // Parsed anew on each call from the field's current text.
    return ParseTypedNumber(ValueField_->text().toStdString(), Mark_);
}

FuelPanel::FuelPanel(Catalog& texts, QWidget* parent) : FloatingPanel({140, 90, 280, 170}, parent) {
    auto* layout = new QGridLayout(this);
    layout->addWidget(
        Caption(Text(texts, FuelTitleLine1) + " " + Text(texts, FuelTitleLine2), this), 0, 0, 1, 2);
    layout->addWidget(new QLabel(Text(texts, EnrichmentLabel), this), 1, 0);
    EnrichmentList_ = new QComboBox(this);
    // The order of adding fixes the indices that Applied and Select use: 0 to 2 here, 0 to 1 for
    // the moderator.
    for (int entry : {EnrichmentNatural, Enrichment3Percent, Enrichment100Percent})
        EnrichmentList_->addItem(Text(texts, entry));
    layout->addWidget(EnrichmentList_, 1, 1);
    layout->addWidget(new QLabel(Text(texts, MaterialModerator), this), 2, 0);
    ModeratorList_ = new QComboBox(this);
    for (int entry : {ModeratorLightWater, ModeratorHeavyWater})
        ModeratorList_->addItem(Text(texts, entry));
    layout->addWidget(ModeratorList_, 2, 1);
    QPushButton* apply = AddApplyAndCancel(texts, layout, 3, this);
    connect(apply, &QPushButton::clicked, this, [this] {
        emit Applied(EnrichmentList_->currentIndex(), ModeratorList_->currentIndex());
    });
}

std::pair<int, int> FuelPanel::Select(int enrichment, int moderator) {
    for (auto [list, index] : {std::pair{EnrichmentList_, enrichment}, {ModeratorList_, moderator}})
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
    return {EnrichmentList_->currentIndex(), ModeratorList_->currentIndex()};
}

QString FuelPanel::EnrichmentName(int index) const {
    return EntryText(EnrichmentList_, index);
}

QString FuelPanel::ModeratorName(int index) const {
    return EntryText(ModeratorList_, index);
}

} // namespace lattisim
