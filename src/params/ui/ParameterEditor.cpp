/*
 * Builds the modal dialog that edits a PhysicsParameters set, and renders a set as HTML for
 * printing. The constructor makes two tab pages of grids and fields, a preset row and a command
 * row, then sizes each grid to its header texts. Each show the program causes refills the controls
 * from the set. The check and the transfers between texts and set are done by functions handed the
 * editor itself; they reach its controls through Text, SetText, Enter, SelectCell and Confirm, by
 * EditorControl and cell. Message boxes and the file and printer dialogs go through function
 * members set in the constructor.
 */
#include "params/ui/ParameterEditor.h"

#include "params/ParameterFile.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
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

// Qt filter string: .prb files are offered first, with all files as the second choice.
const QString FileFilter = "Probability files (*.prb);;All files (*)";

// Grid sizes of the design; a cell grows where the font needs more.
constexpr int ProbColumnWidth = 57;
constexpr int HeatColumnWidth = 55;
// Minimum row height in pixels; SetGridSize raises it to the font height plus 4 when that is
// larger.
constexpr int DesignRowHeight = 18;

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}
QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// A string grid: the header cells (first row when fixedRow, first column) are greyed and
// cannot be edited or selected, so the value cells keep their column and row numbers.
QTableWidget* MakeGrid(int columns, int rows, bool fixedRow, QWidget* parent) {
    // Qt takes rows first, while this function takes columns first.
    auto* grid = new QTableWidget(rows, columns, parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing into a selected cell starts editing, as do a double-click, the edit key and a click
    // on the selected cell.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid->setWordWrap(false);
    const QBrush headerBrush = grid->palette().button();
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            auto* item = new QTableWidgetItem;
            // Header cells get only ItemIsEnabled, without ItemIsSelectable or ItemIsEditable, and
            // the palette's button colour.
            if (col == 0 || (fixedRow && row == 0)) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(headerBrush);
            }
            // Every cell gets an item, so WriteHeaders, FittedWidths and SetText can use item(row,
            // col) directly.
            grid->setItem(row, col, item);
        }
    QSizePolicy policy = grid->sizePolicy();
    policy.setRetainSizeWhenHidden(true); // hidden during the check, the layout stays put
    grid->setSizePolicy(policy);
    return grid;
}

// Column widths: the design width, or what the widest text of the column needs.
std::vector<int> FittedWidths(const QTableWidget* grid, int designWidth) {
    const QFontMetrics metrics(grid->font());
    std::vector<int> widths(static_cast<std::size_t>(grid->columnCount()), designWidth);
    // Each text gets 10 pixels of margin; e.g. a header 62 pixels wide makes a 57-wide column 72.
    for (int col = 0; col < grid->columnCount(); ++col)
        for (int row = 0; row < grid->rowCount(); ++row)
            widths[col] =
                std::max(widths[col], metrics.horizontalAdvance(grid->item(row, col)->text()) + 10);
    return widths;
}

void SetGridSize(QTableWidget* grid, const std::vector<int>& widths) {
    // Rows take the larger of the design height and the font height plus 4; e.g. a 20-pixel font
    // gives 24.
    const int rowHeight = std::max(DesignRowHeight, QFontMetrics(grid->font()).height() + 4);
    // The fixed size is the sum of the column widths and row heights plus the frame on both sides,
    // with no room for scroll bars, which MakeGrid turns off.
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
    grid->setFixedSize(width, height);
}

QLabel* Caption(const char* text, QWidget* parent) {
    return new QLabel(Utf8(text), parent);
}

QPushButton* Button(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // Not auto-default, so Enter does not press whichever button has focus; OK alone is made the
    // default.
    button->setAutoDefault(false);
    return button;
}

// A drop-down list of presets showing its initial text until an entry is chosen.
QComboBox* PresetList(const QStringList& entries, const QString& initialText, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->addItems(entries);
    list->setPlaceholderText(initialText);
    // Index -1 leaves no entry chosen, so the placeholder shows, and SavePreset and LoadPreset do
    // nothing until the user picks one.
    list->setCurrentIndex(-1);
    return list;
}

QString Cell(const QString& text, bool header = false) {
    const QString tag = header ? "th" : "td";
    // The text is escaped, so a name with < or & shows as written.
    return "<" + tag + ">" + text.toHtmlEscaped() + "</" + tag + ">";
}

QString ProbTableHtml(const char* caption, const ProbTable& table, const ProbRow& rod) {
    QString html = "<h3>" + Utf8(caption).toHtmlEscaped() + "</h3><table>";
    // An empty corner cell, one column per material and one for the rod row; each outcome then
    // makes one row.
    html += "<tr>" + Cell("", true);
    for (const char* name : MaterialNames)
        html += Cell(Utf8(name), true);
    html += Cell(Utf8("Kontroll rúd"), true) + "</tr>";
    for (int k = 0; k < OutcomeCount; ++k) {
        html += "<tr>" + Cell(Utf8(OutcomeNames[k]), true);
        // table[m][k] is material m, outcome k, so materials run across and outcomes down.
        for (int m = 0; m < CellTypeCount; ++m)
            html += Cell(Utf8(ProbabilityText(table[m][k])));
        html += Cell(Utf8(ProbabilityText(rod[k]))) + "</tr>";
    }
    return html + "</table>";
}

// Drops surrounding blanks and one final colon; e.g. " Heat: " becomes "Heat".
QString Trimmed(const char* text) {
    QString s = Utf8(text).trimmed();
    if (s.endsWith(':'))
        s.chop(1);
    return s;
}

} // namespace

// One HTML page holds both probability tables with their rod rows, the heat-transfer matrix, the
// heat capacities in one row, then a two-column row for each remaining value. The inline style
// sheet gives QTextDocument the borders and right-aligned numbers.
QString ParameterSetHtml(const ParameterSet& set) {
    QString html = "<html><head><style>"
                   "table { border-collapse: collapse; margin-bottom: 12px; }"
                   "th, td { border: 1px solid #808080; padding: 3px 6px; }"
                   "td { text-align: right; } th { background-color: #e0e0e0; }"
                   "</style></head><body>";
    html += "<h2>" + Utf8("Testreszabás").toHtmlEscaped() + "</h2>";
    html +=
        ProbTableHtml("Lassú neutronok valószínűségei ( x 10000)", set.SlowProb, set.RodSlowProb);
    html +=
        ProbTableHtml("Gyors neutronok valószínűségei ( x 10000)", set.FastProb, set.RodFastProb);

    // Column i, row j holds HeatTransfer[i][j], as in the editor.
    html +=
        "<h3>" + Utf8("Hőátadási tényezők").toHtmlEscaped() + "</h3><table><tr>" + Cell("", true);
    for (const char* name : MaterialNames)
        html += Cell(Utf8(name), true);
    html += "</tr>";
    for (int j = 0; j < CellTypeCount; ++j) {
        html += "<tr>" + Cell(Utf8(MaterialNames[j]), true);
        for (int i = 0; i < CellTypeCount; ++i)
            html += Cell(Utf8(RealText(set.HeatTransfer[i][j])));
        html += "</tr>";
    }
    html += "</table>";

    html += "<h3>" + Utf8("Egyéb hőtani paraméterek").toHtmlEscaped() + "</h3><table><tr>" +
            Cell("", true);
    for (const char* name : MaterialNames)
        html += Cell(Utf8(name), true);
    // ThermalRowNames[0] labels the capacity row; entries 1 to 4 label the single values below it.
    html += "</tr><tr>" + Cell(Trimmed(ThermalRowNames[0]), true);
    for (double capacity : set.HeatCapacity)
        html += Cell(Utf8(RealText(capacity)));
    html += "</tr></table><table>";
    const std::pair<const char*, double> values[] = {
        {ThermalRowNames[1], set.FissionHeat},
        {ThermalRowNames[2], set.BoilingPoint},
        {ThermalRowNames[3], set.BoilingHeat},
        {ThermalRowNames[4], set.CoolingFactor},
        {"Hasadási neutronok száma", set.FissionNeutronCount},
        {"Forrás-neutronok száma", set.SourceNeutronCount},
        {"HeatScale", set.HeatScale},
    };
    for (const auto& [name, value] : values)
        html += "<tr>" + Cell(Trimmed(name), true) + Cell(Utf8(RealText(value))) + "</tr>";
    return html + "</table></body></html>";
}

ParameterEditor::ParameterEditor(PhysicsParameters& parameters, const std::string& programDir,
                                 QWidget* parent)
    : QDialog(parent), Parameters_(parameters), ProgramDir_(Utf8(programDir)) {
    setWindowTitle(Utf8("Testreszabás"));
    setModal(true);

    Pages_ = new QTabWidget(this);
    Pages_->setTabPosition(QTabWidget::South);
    Pages_->addTab(BuildNeutronPage(), Utf8("Neutronfizikai paraméterek"));
    Pages_->addTab(BuildThermalPage(), Utf8("Hőtani paraméterek"));
    Pages_->tabBar()->setStyleSheet("QTabBar::tab { min-width: 220px; }");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages_);
    layout->addWidget(BuildCommandPanel());
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed border

    // Returns the pressed button as exec gives it; Error and Confirm go through it.
    ShowMessage = [this](QMessageBox::Icon icon, const QString& caption, const QString& text,
                         QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, caption, text, buttons, this);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    ChooseOpenPath = [this](const QString& start) {
        QFileDialog dialog(this, QString(), start, FileFilter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix("prb");
        // An empty string means no choice, and LoadCommand and SaveCommand then do nothing.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
    // Qt's save dialog asks before it overwrites a file.
    ChooseSavePath = [this](const QString& start) {
        QFileDialog dialog(this, QString(), start, FileFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix("prb");
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
    ChoosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };

    // The headers are written before sizing, because FittedWidths measures the texts then in the
    // cells.
    WriteHeaders();
    SetGridSize(SlowGrid_, FittedWidths(SlowGrid_, ProbColumnWidth));
    SetGridSize(FastGrid_, FittedWidths(FastGrid_, ProbColumnWidth));
    // The thermal grid's columns line up under the heat grid's.
    std::vector<int> widths = FittedWidths(HeatGrid_, HeatColumnWidth);
    const std::vector<int> thermal = FittedWidths(ThermalGrid_, HeatColumnWidth);
    // Each column takes the wider of the two grids; e.g. 60 in the heat grid and 70 in the thermal
    // grid gives both 70.
    for (std::size_t col = 0; col < widths.size(); ++col)
        widths[col] = std::max(widths[col], thermal[col]);
    SetGridSize(HeatGrid_, widths);
    SetGridSize(ThermalGrid_, widths);
}

QWidget* ParameterEditor::BuildNeutronPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Caption("Lassú neutronok valószínűségei ( x 10000)", page));
    SlowGrid_ = MakeGrid(ProbGridColumns, ProbGridRows, true, page);
    layout->addWidget(SlowGrid_);
    layout->addWidget(Caption("Gyors neutronok valószínűségei ( x 10000)", page));
    FastGrid_ = MakeGrid(ProbGridColumns, ProbGridRows, true, page);
    layout->addWidget(FastGrid_);
    layout->addWidget(BuildPresetRow());

    auto* fields = new QGridLayout;
    FissionNeutronEdit_ = new QLineEdit(page);
    SourceNeutronEdit_ = new QLineEdit(page);
    int row = 0;
    // Both edits keep their place when hidden, as the grids do, and share a fixed 100-pixel width;
    // column 2 takes the spare width, so they stay on the left.
    for (auto [label, edit] : {std::pair{"Hasadási neutronok száma:  ", FissionNeutronEdit_},
                               std::pair{"Forrás-neutronok száma: ", SourceNeutronEdit_}}) {
        edit->setFixedWidth(100);
        QSizePolicy policy = edit->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        edit->setSizePolicy(policy);
        fields->addWidget(Caption(label, page), row, 0);
        fields->addWidget(edit, row, 1);
        ++row;
    }
    fields->setColumnStretch(2, 1);
    layout->addLayout(fields);
    layout->addStretch();
    return page;
}

QWidget* ParameterEditor::BuildPresetRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    EnrichmentSave_ = Button("Save", row);
    EnrichmentLoad_ = Button("Load", row);
    // The entry order is the slot order: indexes 0 to 2 are slots 0 to 2 of the preset table.
    EnrichmentList_ = PresetList({"Nat. U", "3% U-235", "100% U-235"}, "Nat.U", row);
    ModeratorList_ =
        PresetList({"Light water", "Heavy water", "Graphite+water"}, "Light water", row);
    ModeratorSave_ = Button("Save", row);
    ModeratorLoad_ = Button("Load", row);
    for (QWidget* w :
         std::initializer_list<QWidget*>{EnrichmentSave_, EnrichmentLoad_, EnrichmentList_,
                                         ModeratorList_, ModeratorSave_, ModeratorLoad_})
        layout->addWidget(w);
    layout->addStretch();

    // Each button acts on the slot chosen in the list beside it and passes its cell kind, uranium
    // or moderator, on to SavePreset or LoadPreset.
    connect(EnrichmentSave_, &QPushButton::clicked, this,
            [this] { SavePreset(EnrichmentList_, Parameters_.EnrichmentPresets, ctUranium); });
    connect(EnrichmentLoad_, &QPushButton::clicked, this,
            [this] { LoadPreset(EnrichmentList_, Parameters_.EnrichmentPresets, ctUranium); });
    connect(ModeratorSave_, &QPushButton::clicked, this,
            [this] { SavePreset(ModeratorList_, Parameters_.ModeratorPresets, ctModerator); });
    connect(ModeratorLoad_, &QPushButton::clicked, this,
            [this] { LoadPreset(ModeratorList_, Parameters_.ModeratorPresets, ctModerator); });
    return row;
}

QWidget* ParameterEditor::BuildThermalPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Caption("Hőátadási tényezők", page));
    HeatGrid_ = MakeGrid(HeatGridSize, HeatGridSize, true, page);
    layout->addWidget(HeatGrid_);
    layout->addWidget(Caption("Egyéb hőtani paraméterek", page));
    ThermalGrid_ = MakeGrid(ThermalGridColumns, ThermalGridRows, false, page);
    layout->addWidget(ThermalGrid_);
    layout->addStretch();
    return page;
}

QWidget* ParameterEditor::BuildCommandPanel() {
    auto* panel = new QWidget;
    auto* layout = new QHBoxLayout(panel);
    Load_ = Button("Load", panel);
    Save_ = Button("Save", panel);
    Print_ = Button("Print", panel);
    Ok_ = Button("OK", panel);
    Ok_->setDefault(true);             // Enter
    Cancel_ = Button("Cancel", panel); // Esc: QDialog rejects
    for (QPushButton* b : {Load_, Save_, Print_, Ok_, Cancel_})
        layout->addWidget(b);
    connect(Load_, &QPushButton::clicked, this, &ParameterEditor::LoadCommand);
    connect(Save_, &QPushButton::clicked, this, &ParameterEditor::SaveCommand);
    connect(Print_, &QPushButton::clicked, this, &ParameterEditor::PrintCommand);
    connect(Ok_, &QPushButton::clicked, this, &ParameterEditor::OkCommand);
    connect(Cancel_, &QPushButton::clicked, this, &ParameterEditor::reject);
    return panel;
}

// Row 0 carries the material names from column 1, and column 0 the outcome names from row 1, so
// the value for material m and outcome k sits at column m + 1, row k + 1.
void ParameterEditor::WriteHeaders() {
    for (QTableWidget* grid : {SlowGrid_, FastGrid_}) {
        for (int m = 0; m < CellTypeCount; ++m)
            grid->item(0, m + 1)->setText(Utf8(MaterialNames[m]));
        for (int k = 0; k < OutcomeCount; ++k)
            grid->item(k + 1, 0)->setText(Utf8(OutcomeNames[k]));
    }
    // The row headers of the heat grid are the column headers again.
    for (int m = 0; m < CellTypeCount; ++m) {
        HeatGrid_->item(0, m + 1)->setText(Utf8(MaterialNames[m]));
        HeatGrid_->item(m + 1, 0)->setText(HeatGrid_->item(0, m + 1)->text());
    }
    // The thermal grid has no header row, so its names start at row 0.
    for (int row = 0; row < ThermalGridRows; ++row)
        ThermalGrid_->item(row, 0)->setText(Utf8(ThermalRowNames[row]));
}

void ParameterEditor::showEvent(QShowEvent* event) {
    // Every opening starts from the set. The texts need no separator setting: their
    // conversions always use ".".
    if (!event->spontaneous()) {
        WriteHeaders();
        // Controls hidden by an interrupted check are shown again before the values are filled in.
        ShowAll();
        ShowParameters();
    }
    QDialog::showEvent(event);
}

void ParameterEditor::reject() {
    // A check may have left only one control visible; Cancel and Esc show them all before closing.
    ShowAll();
    QDialog::reject();
}

void ParameterEditor::ShowParameters() {
    ShowParameterSet(Parameters_.Set, *this);
}

ConversionResult ParameterEditor::TakeParameters() {
    return TakeParameterTexts(*this, Parameters_.Set);
}

ConversionResult ParameterEditor::TakeProbabilityGrids() {
    return TakeProbabilityTexts(*this, Parameters_.Set);
}

CheckResult ParameterEditor::ValidateParameters() {
    // Hides every value control, then lets CheckParameterTexts walk the texts; it reaches them
    // through Enter, which shows one at a time and turns to its page. On success, or on a failure
    // placed at Load, the user's page comes back. Other failures stay on the page the check last
    // turned to, for Focus.
    const int page = Pages_->currentIndex();
    for (EditorControl c : ValueControls)
        Control(c)->hide();
    const CheckResult result = CheckParameterTexts(*this, Parameters_.Set);
    // A failure on a value no control shows leaves nothing to point at but Load.
    if (result.Result == CheckResult::Passed || result.Place.Control == EditorControl::LoadButton) {
        Pages_->setCurrentIndex(page);
        if (result.Result != CheckResult::Passed)
            ShowAll();
    }
    return result;
}

void ParameterEditor::OkCommand() {
    const CheckResult check = ValidateParameters();
    // Declined returns without a message and leaves the dialog open.
    if (check.Result == CheckResult::Declined)
        return;
    if (check.Result == CheckResult::Invalid) {
        // OK and Cancel of this box act the same.
        ShowMessage(QMessageBox::Critical, Utf8(ErrorCaption), Utf8(check.Message),
                    QMessageBox::Ok | QMessageBox::Cancel);
        // Puts the cursor on the failing cell or field, which Enter left visible.
        Focus(check.Place);
        return;
    }
    if (ConversionResult taken = TakeParameters(); !taken) {
        // The check has read the same texts by the same rules, so this is not expected.
        Error(Utf8(taken.Error));
        return;
    }
    // The controls reappear before the dialog closes, so a later opening finds them all shown.
    ShowAll();
    accept();
}

void ParameterEditor::LoadCommand() {
    if (const QString path = ChooseOpenPath(StartFolder()); !path.isEmpty())
        LoadFrom(path);
}

void ParameterEditor::SaveCommand() {
    if (const QString path = ChooseSavePath(StartFolder()); !path.isEmpty())
        SaveTo(path);
}

void ParameterEditor::PrintCommand() {
    // HighResolution gives the document the printer's full resolution.
    QPrinter printer(QPrinter::HighResolution);
    if (ChoosePrinter(printer))
        PrintTo(printer);
}

void ParameterEditor::LoadFrom(const QString& path) {
    // The file replaces the set at once (Cancel does not undo it), but only when it is whole
    // and its values leave the physics defined.
    ParameterSet loaded = Parameters_.Set;
    if (IoResult read = LoadParameterFile(path.toStdString(), loaded); !read) {
        Error(Utf8(read.Error));
        return;
    }
    // The path is put before the problem's text, e.g. "/home/u/a.prb: ...".
    if (const std::optional<std::string> problem = PhysicsProblem(loaded)) {
        Error(path + ": " + Utf8(*problem));
        return;
    }
    Parameters_.Set = loaded;
    ShowParameters();
}

void ParameterEditor::SaveTo(const QString& path) {
    // Saving takes the texts into the set without the check of OK; Cancel keeps them.
    if (ConversionResult taken = TakeParameters(); !taken) {
        Error(Utf8(taken.Error));
        return;
    }
    if (IoResult saved = SaveParameterFile(path.toStdString(), Parameters_.Set); !saved)
        Error(Utf8(saved.Error));
}

void ParameterEditor::PrintTo(QPrinter& printer) const {
    QTextDocument document;
    // Prints the set as it stands, not the texts in the controls, so edits not yet taken by OK or
    // Save are not printed.
    document.setHtml(ParameterSetHtml(Parameters_.Set));
    document.print(&printer);
}

QString ParameterEditor::StartFolder() const {
    // Dialogs start in the program's folder when it exists and can be written, otherwise in the
    // user's documents folder.
    const QFileInfo program(ProgramDir_);
    if (program.isDir() && program.isWritable())
        return ProgramDir_;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Maps a control to its grid, or to null for the fields and the Load button; Field does the same
// for the two edits, and Control joins both with Load.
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
        return FissionNeutronEdit_;
    case EditorControl::SourceNeutronField:
        return SourceNeutronEdit_;
    default:
        return nullptr;
    }
}

QWidget* ParameterEditor::Control(EditorControl control) const {
    if (control == EditorControl::LoadButton)
        return Load_;
    if (QTableWidget* grid = Grid(control))
        return grid;
    return Field(control);
}

void ParameterEditor::ShowAll() {
    for (EditorControl c : ValueControls)
        Control(c)->show();
}

void ParameterEditor::Focus(const TextPlace& place) {
    // For a grid the cell is made current before focus, so the cursor lands on it; a field just
    // takes focus.
    if (QTableWidget* grid = Grid(place.Control))
        grid->setCurrentCell(place.Row, place.Col);
    Control(place.Control)->setFocus();
}

void ParameterEditor::SavePreset(QComboBox* list, PresetTable& table, int kind) {
    const int slot = list->currentIndex();
    // With no entry chosen (index -1), or an index beyond the table, nothing happens.
    if (slot < 0 || slot >= PresetSlotCount)
        return;
    // Writes straight into the chosen slot of the preset table; a failed conversion shows its
    // message.
    if (ConversionResult taken = TakePresetSlot(*this, kind, table[slot]); !taken)
        Error(Utf8(taken.Error));
}

void ParameterEditor::LoadPreset(QComboBox* list, const PresetTable& table, int kind) {
    const int slot = list->currentIndex();
    if (slot < 0 || slot >= PresetSlotCount)
        return;
    ShowPresetSlot(table[slot], kind, *this);
}

void ParameterEditor::Error(const QString& text) {
    ShowMessage(QMessageBox::Critical, Utf8(ErrorCaption), text, QMessageBox::Ok);
}

// A place naming neither a grid nor a field, such as the Load button, or a cell without an item,
// gives an empty string.
std::string ParameterEditor::Text(const TextPlace& place) const {
    if (QTableWidget* grid = Grid(place.Control)) {
        const QTableWidgetItem* item = grid->item(place.Row, place.Col);
        return item ? item->text().toStdString() : std::string();
    }
    if (QLineEdit* field = Field(place.Control))
        return field->text().toStdString();
    return {};
}

// Unlike Text, this assumes the cell has an item, which MakeGrid gave every cell.
void ParameterEditor::SetText(const TextPlace& place, const std::string& text) {
    if (QTableWidget* grid = Grid(place.Control))
        grid->item(place.Row, place.Col)->setText(Utf8(text));
    else if (QLineEdit* field = Field(place.Control))
        field->setText(Utf8(text));
}

// Shows only the named value control and turns to its page: the heat and thermal grids are on page
// 1, the rest on page 0. SelectCell later acts on the control remembered here.
void ParameterEditor::Enter(EditorControl control) {
    for (EditorControl c : ValueControls)
        Control(c)->setVisible(c == control);
    const bool thermalPage =
        control == EditorControl::HeatGrid || control == EditorControl::ThermalGrid;
    Pages_->setCurrentIndex(thermalPage ? 1 : 0);
    Entered_ = control;
}

void ParameterEditor::SelectCell(int col, int row) {
    // Rows and columns are passed in Qt's order, swapped from this function's.
    if (QTableWidget* grid = Grid(Entered_))
        grid->setCurrentCell(row, col);
}

bool ParameterEditor::Confirm(const std::string& question) {
    // Only Yes confirms; No, or closing the box, counts as no.
    return ShowMessage(QMessageBox::Warning, Utf8(WarningCaption), Utf8(question),
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace lattisim
