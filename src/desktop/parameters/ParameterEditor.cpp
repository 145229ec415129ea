/*
 * Edits the physics parameter set in a modal dialog with two tabbed pages, one with the neutron
 * grids, fields and presets and one with the heat and thermal grids, above a row of commands.
 * Edits stay only in the widgets until they are taken: each non-spontaneous showing writes
 * Parameters_.Set into them, and the take and check functions read them back through this editor's
 * Text, SetText, Focus, Enter, SelectCell and Confirm, which address a cell or field by
 * EditorControl and TextPlace. A check hides the value controls and Enter shows one at a time;
 * ShowAll undoes the hiding.
 */
#include "desktop/parameters/ParameterEditor.h"

#include "desktop/DisplayText.h"
#include "text/CatalogEntries.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <vector>

namespace lattisim {

namespace {

// The controls that hold values; the check hides them and shows one at a time.
constexpr std::array<EditorControl, 6> ValueControls{
    EditorControl::SlowGrid,           EditorControl::FastGrid, EditorControl::FissionNeutronField,
    EditorControl::SourceNeutronField, EditorControl::HeatGrid, EditorControl::ThermalGrid};

// Grid sizes of the design; a cell grows where the font needs more.
constexpr int ProbColumnWidth = 57;
// Design sizes in pixels, which FittedWidths and SetGridSize can only raise.
constexpr int HeatColumnWidth = 55;
constexpr int DesignRowHeight = 18;

// A string grid: the header cells (first row when fixedRow, first column) are greyed and
// cannot be edited or selected, so the value cells keep their column and row numbers.
QTableWidget* MakeGrid(int columns, int rows, bool fixedRow, QWidget* parent) {
    // Every cell gets an item here, so later code calls item(row, col) on any cell without a null
    // check.
    auto* grid = new QTableWidget(rows, columns, parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing into a selected cell starts editing at once, without a double click first.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid->setWordWrap(false);
    // The header colour is the palette's button brush, so it follows the current style.
    const QBrush headerBrush = grid->palette().button();
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            auto* item = new QTableWidgetItem;
            // Header cells are only enabled, so they can be neither selected nor edited.
            if (col == 0 || (fixedRow && row == 0)) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(headerBrush);
            }
            grid->setItem(row, col, item);
        }
    QSizePolicy policy = grid->sizePolicy();
    // A hidden grid keeps its space, so the fixed-size dialog does not shrink.
    policy.setRetainSizeWhenHidden(true); // hidden during the check, the layout stays put
    grid->setSizePolicy(policy);
    return grid;
}

// Column widths: the design width, or what the widest text of the column needs.
std::vector<int> FittedWidths(const QTableWidget* grid, int designWidth) {
    // Each column starts at the design width and grows to its widest text plus 10: with a design
    // width of 57 and a 60-pixel header, the column becomes 70. The headers must already be
    // written.
    const QFontMetrics metrics(grid->font());
    std::vector<int> widths(static_cast<std::size_t>(grid->columnCount()), designWidth);
    for (int col = 0; col < grid->columnCount(); ++col)
        for (int row = 0; row < grid->rowCount(); ++row)
            widths[col] =
                std::max(widths[col], metrics.horizontalAdvance(grid->item(row, col)->text()) + 10);
    return widths;
}

void SetGridSize(QTableWidget* grid, const std::vector<int>& widths) {
    // Rows are at least the design height, or the font height plus 4: a font 16 pixels high gives
    // rows of 20.
    const int rowHeight = std::max(DesignRowHeight, QFontMetrics(grid->font()).height() + 4);
    int width = 2 * grid->frameWidth();
    for (int col = 0; col < grid->columnCount(); ++col) {
        grid->setColumnWidth(col, widths[col]);
        width += widths[col];
    }
    int height = 2 * grid->frameWidth();
    for (int row = 0; row < grid->rowCount(); ++row) {
        grid->setRowHeight(row, rowHeight);
        height += rowHeight;
    }
    // The fixed size covers every column and row plus the frame on both sides, so with the scroll
    // bars off the whole grid is always in view.
    grid->setFixedSize(width, height);
}

QLabel* Caption(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

QPushButton* Button(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // No button becomes the default by taking focus, so Enter reaches only OK, which is made the
    // default below.
    button->setAutoDefault(false);
    return button;
}

// A drop-down list of presets showing its initial text until an entry is chosen.
QComboBox* PresetList(const QStringList& entries, const QString& initialText, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->addItems(entries);
    // Index -1 leaves no entry chosen, which is what makes the placeholder text appear.
    list->setPlaceholderText(initialText);
    list->setCurrentIndex(-1);
    return list;
}

} // namespace

ParameterEditor::ParameterEditor(PhysicsParameters& parameters, Catalog& texts, QSettings* settings,
                                 QWidget* parent)
    : QDialog(parent), Parameters_(parameters), Texts_(texts), Words_(CatalogWords(texts)),
      Folder_(settings, ParameterFolderSetting) {
    setWindowTitle(EntryText(catalog::EditorCaption));
    setModal(true);

    Pages_ = new QTabWidget(this);
    Pages_->setTabPosition(QTabWidget::South);
    Pages_->addTab(BuildNeutronPage(), EntryText(catalog::NeutronPage));
    Pages_->addTab(BuildThermalPage(), EntryText(catalog::ThermalPage));
    // A minimum tab width, so the two tabs stay wide whatever their captions.
    Pages_->tabBar()->setStyleSheet("QTabBar::tab { min-width: 220px; }");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages_);
    layout->addWidget(BuildCommandPanel());
    // The dialog takes the size of its contents and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed border

    UseStandardDialogs();

    // The headers come before any measuring, because FittedWidths sizes the columns from their
    // texts.
    WriteHeaders();
    SetGridSize(SlowGrid_, FittedWidths(SlowGrid_, ProbColumnWidth));
    SetGridSize(FastGrid_, FittedWidths(FastGrid_, ProbColumnWidth));
    // The thermal grid's columns line up under the heat grid's.
    std::vector<int> widths = FittedWidths(HeatGrid_, HeatColumnWidth);
    const std::vector<int> thermal = FittedWidths(ThermalGrid_, HeatColumnWidth);
    // Each shared column takes the wider of what the two grids need, and both grids then get the
    // same widths.
    for (std::size_t col = 0; col < widths.size(); ++col)
        widths[col] = std::max(widths[col], thermal[col]);
    SetGridSize(HeatGrid_, widths);
    SetGridSize(ThermalGrid_, widths);
}

QWidget* ParameterEditor::BuildNeutronPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Caption(EntryText(catalog::SlowGridTitle), page));
    // Both probability grids have a fixed header row of materials and a header column of outcomes.
    SlowGrid_ = MakeGrid(ProbGridColumns, ProbGridRows, true, page);
    layout->addWidget(SlowGrid_);
    layout->addWidget(Caption(EntryText(catalog::FastGridTitle), page));
    FastGrid_ = MakeGrid(ProbGridColumns, ProbGridRows, true, page);
    layout->addWidget(FastGrid_);
    layout->addWidget(BuildPresetRow());

    auto* fields = new QGridLayout;
    FissionNeutronField_ = new QLineEdit(page);
    SourceNeutronField_ = new QLineEdit(page);
    int row = 0;
    for (auto [label, field] : {std::pair{catalog::FissionNeutronLabel, FissionNeutronField_},
                                std::pair{catalog::SourceNeutronLabel, SourceNeutronField_}}) {
        field->setFixedWidth(100);
        QSizePolicy policy = field->sizePolicy();
        // Like the grids, a field hidden during a check keeps its space.
        policy.setRetainSizeWhenHidden(true);
        field->setSizePolicy(policy);
        fields->addWidget(Caption(EntryText(label), page), row, 0);
        fields->addWidget(field, row, 1);
        ++row;
    }
    // The stretching third column keeps the captions and fields packed to the left.
    fields->setColumnStretch(2, 1);
    layout->addLayout(fields);
    layout->addStretch();
    return page;
}

QWidget* ParameterEditor::BuildPresetRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    EnrichmentSaveButton_ = Button(EntryText(catalog::EditorSaveButton), row);
    EnrichmentLoadButton_ = Button(EntryText(catalog::EditorLoadButton), row);
    EnrichmentList_ =
        PresetList({EntryText(catalog::PresetNaturalUranium), EntryText(catalog::Preset3Percent),
                    EntryText(catalog::Preset100Percent)},
                   EntryText(catalog::PresetEnrichmentInitial), row);
    ModeratorList_ =
        PresetList({EntryText(catalog::PresetLightWater), EntryText(catalog::PresetHeavyWater),
                    EntryText(catalog::PresetGraphiteWater)},
                   EntryText(catalog::PresetLightWater), row);
    ModeratorSaveButton_ = Button(EntryText(catalog::EditorSaveButton), row);
    ModeratorLoadButton_ = Button(EntryText(catalog::EditorLoadButton), row);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             EnrichmentSaveButton_, EnrichmentLoadButton_, EnrichmentList_, ModeratorList_,
             ModeratorSaveButton_, ModeratorLoadButton_})
        layout->addWidget(widget);
    layout->addStretch();

    // Enrichment presets go with uranium cells and moderator presets with moderator cells, and
    // each pair of buttons acts on the entry chosen in its own list.
    connect(EnrichmentSaveButton_, &QPushButton::clicked, this, [this] {
        SavePreset(EnrichmentList_, Parameters_.EnrichmentPresets, CellType::Uranium);
    });
    connect(EnrichmentLoadButton_, &QPushButton::clicked, this, [this] {
        LoadPreset(EnrichmentList_, Parameters_.EnrichmentPresets, CellType::Uranium);
    });
    connect(ModeratorSaveButton_, &QPushButton::clicked, this, [this] {
        SavePreset(ModeratorList_, Parameters_.ModeratorPresets, CellType::Moderator);
    });
    connect(ModeratorLoadButton_, &QPushButton::clicked, this, [this] {
        LoadPreset(ModeratorList_, Parameters_.ModeratorPresets, CellType::Moderator);
    });
    return row;
}

QWidget* ParameterEditor::BuildThermalPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Caption(EntryText(catalog::HeatTransferTitle), page));
    HeatGrid_ = MakeGrid(HeatGridSize, HeatGridSize, true, page);
    layout->addWidget(HeatGrid_);
    layout->addWidget(Caption(EntryText(catalog::OtherThermalTitle), page));
    ThermalGrid_ = MakeGrid(ThermalGridColumns, ThermalGridRows, false, page);
    layout->addWidget(ThermalGrid_);
    layout->addStretch();
    return page;
}

QWidget* ParameterEditor::BuildCommandPanel() {
    auto* panel = new QWidget;
    auto* layout = new QHBoxLayout(panel);
    LoadButton_ = Button(EntryText(catalog::EditorLoadButton), panel);
    SaveButton_ = Button(EntryText(catalog::EditorSaveButton), panel);
    PrintButton_ = Button(EntryText(catalog::EditorPrintButton), panel);
    OkButton_ = Button(EntryText(catalog::OkButton), panel);
    OkButton_->setDefault(true);                                     // Enter
    CancelButton_ = Button(EntryText(catalog::CancelButton), panel); // Esc: QDialog rejects
    for (QPushButton* button : {LoadButton_, SaveButton_, PrintButton_, OkButton_, CancelButton_})
        layout->addWidget(button);
    connect(LoadButton_, &QPushButton::clicked, this, &ParameterEditor::LoadCommand);
    connect(SaveButton_, &QPushButton::clicked, this, &ParameterEditor::SaveCommand);
    connect(PrintButton_, &QPushButton::clicked, this, &ParameterEditor::PrintCommand);
    connect(OkButton_, &QPushButton::clicked, this, &ParameterEditor::OkCommand);
    connect(CancelButton_, &QPushButton::clicked, this, &ParameterEditor::reject);
    return panel;
}

void ParameterEditor::WriteHeaders() {
    // Materials head the columns from column 1 on and outcomes head the rows from row 1 on, so the
    // value for material m and outcome k sits at row k + 1, column m + 1.
    for (QTableWidget* grid : {SlowGrid_, FastGrid_}) {
        for (int m = 0; m < CellTypeCount; ++m)
            grid->item(0, m + 1)->setText(EntryText(MaterialNameEntries[m]));
        for (int k = 0; k < OutcomeCount; ++k)
            grid->item(k + 1, 0)->setText(EntryText(OutcomeNameEntries[k]));
    }
    // The row headers of the heat grid are the column headers again.
    for (int m = 0; m < CellTypeCount; ++m) {
        HeatGrid_->item(0, m + 1)->setText(EntryText(MaterialNameEntries[m]));
        HeatGrid_->item(m + 1, 0)->setText(HeatGrid_->item(0, m + 1)->text());
    }
    for (int row = 0; row < ThermalGridRows; ++row)
        ThermalGrid_->item(row, 0)->setText(EntryText(ThermalRowEntries[row]));
}

void ParameterEditor::showEvent(QShowEvent* event) {
    // Every opening starts from the set. The texts need no separator setting: their
    // conversions always use ".".
    if (!event->spontaneous()) {
        // ShowAll first undoes any hiding left by an earlier check, and then ShowParameters
        // overwrites edits that were never taken. Spontaneous shows, the ones the window system
        // sends, skip this so that edits in progress survive.
        WriteHeaders();
        ShowAll();
        ShowParameters();
    }
    QDialog::showEvent(event);
}

void ParameterEditor::reject() {
    // Cancel and Esc both end here. Controls hidden by a check are shown again, and the widget
    // texts are not taken into the set.
    ShowAll();
    QDialog::reject();
}

void ParameterEditor::ShowParameters() {
    ShowParameterSet(Parameters_.Set, *this, DecimalMarkOf(Words_));
}

ConversionResult ParameterEditor::TakeParameters() {
    return TakeParameterTexts(*this, Parameters_.Set, Words_);
}

ConversionResult ParameterEditor::TakeProbabilityGrids() {
    return TakeProbabilityTexts(*this, Parameters_.Set, Words_);
}

CheckResult ParameterEditor::ValidateParameters() {
    // The page is remembered because the check can switch pages, and it is put back when there is
    // no single control to point at.
    const int page = Pages_->currentIndex();
    // Every value control is hidden before the check runs.
    for (EditorControl c : ValueControls)
        Control(c)->hide();
    const CheckResult result = CheckParameterTexts(*this, Parameters_.Set, Words_);
    // A failure on a value no control shows leaves nothing to point at but Load.
    if (result.Result == CheckResult::Passed || result.Place.Control == EditorControl::LoadButton) {
        // On success, or on a failure placed on Load, the first page comes back, and a failure
        // also shows every control again. After any other failure, the page and the visibility
        // stay as the check left them.
        Pages_->setCurrentIndex(page);
        if (result.Result != CheckResult::Passed)
            ShowAll();
    }
    return result;
}

// Maps a control to its grid, or to null for any control that is not one of the four grids; Text,
// SetText, Focus and SelectCell use this to tell grids from fields.
QTableWidget* ParameterEditor::Grid(EditorControl control) const {
    switch (control) {
    case EditorControl::SlowGrid:
        return SlowGrid_;
    case EditorControl::FastGrid:
        return FastGrid_;
    case EditorControl::HeatGrid:
        return HeatGrid_;
    case EditorControl::ThermalGrid:
        return ThermalGrid_;
    default:
        return nullptr;
    }
}

QLineEdit* ParameterEditor::Field(EditorControl control) const {
    switch (control) {
    case EditorControl::FissionNeutronField:
        return FissionNeutronField_;
    case EditorControl::SourceNeutronField:
        return SourceNeutronField_;
    default:
        return nullptr;
    }
}

QWidget* ParameterEditor::Control(EditorControl control) const {
    // LoadButton is the one non-value control with a widget here; a control that is neither a grid
    // nor a field gives null.
    if (control == EditorControl::LoadButton)
        return LoadButton_;
    if (QTableWidget* grid = Grid(control))
        return grid;
    return Field(control);
}

void ParameterEditor::ShowAll() {
    for (EditorControl c : ValueControls)
        Control(c)->show();
}

void ParameterEditor::Focus(const TextPlace& place) {
    // In a grid, the place's cell becomes current before the grid takes the focus.
    if (QTableWidget* grid = Grid(place.Control))
        grid->setCurrentCell(place.Row, place.Col);
    Control(place.Control)->setFocus();
}

std::string ParameterEditor::Text(const TextPlace& place) const {
    if (QTableWidget* grid = Grid(place.Control)) {
        const QTableWidgetItem* item = grid->item(place.Row, place.Col);
        // A place outside the grid's items, or on a control without text, reads as an empty
        // string.
        return item ? item->text().toStdString() : std::string();
    }
    if (QLineEdit* field = Field(place.Control))
        return field->text().toStdString();
    return {};
}

void ParameterEditor::SetText(const TextPlace& place, const std::string& text) {
    // A place on a control without text is ignored.
    if (QTableWidget* grid = Grid(place.Control))
        grid->item(place.Row, place.Col)->setText(Utf8Text(text));
    else if (QLineEdit* field = Field(place.Control))
        field->setText(Utf8Text(text));
}

void ParameterEditor::Enter(EditorControl control) {
    // Only the given control stays visible, so Enter(LoadButton) hides every value control.
    for (EditorControl c : ValueControls)
        Control(c)->setVisible(c == control);
    // The heat and thermal grids are on page 1, and everything else is on page 0.
    const bool thermalPage =
        control == EditorControl::HeatGrid || control == EditorControl::ThermalGrid;
    Pages_->setCurrentIndex(thermalPage ? 1 : 0);
    // Remembered for SelectCell, which has no control argument of its own.
    Entered_ = control;
}

void ParameterEditor::SelectCell(int col, int row) {
    // Takes the column first and passes the row first to setCurrentCell; if Entered_ is not a
    // grid, nothing happens.
    if (QTableWidget* grid = Grid(Entered_))
        grid->setCurrentCell(row, col);
}

bool ParameterEditor::Confirm(const std::string& question) {
    // Only a Yes answer returns true; any other answer returns false.
    return ShowMessage(QMessageBox::Warning, EntryText(catalog::EditorWarningCaption),
                       Utf8Text(question), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString ParameterEditor::EntryText(int entry) const {
    return CatalogQText(Texts_, entry);
}

} // namespace lattisim
