// Building the main window: menus, palette, run buttons, status strip, floating panels, and
// the deferred start-up that creates the lattice.

#include "app/ui/MainWindow.h"

#include "app/ui/ClickableLabel.h"
#include "core/ui/LatticeView.h"
#include "params/ui/ParameterEditor.h"
#include "plots/ui/CellInspector.h"
#include "plots/ui/PlotWindow.h"
#include "support/CatalogEntries.h"
#include "support/ui/AboutDialog.h"
#include "support/ui/DescriptionDialog.h"
#include "support/ui/FailureDialog.h"
#include "support/ui/RunPacer.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace lattisim {

using namespace catalog;

namespace {

// The lattice host and the pixel area of the lattice inside it.
constexpr int HostWidth = 545;
// The host keeps this fixed size; FinishStartup places the lattice view inside it 5 pixels smaller
// each way, 540 x 365.
constexpr int HostHeight = 370;

// One row of the material palette: the catalog entry naming the material, and the background and
// text colours of its clickable label.
struct PaletteEntry {
    int Entry;
    QColor Background;
    QColor TextColour;
};
// A row's index in this table is the id its radio button gets in the button group and the value
// its label passes to SetPaintKind, so the row order is the order of the kinds those receive.
const PaletteEntry Palette[6] = {
    {MaterialEmpty, QColor(0, 128, 0), Qt::white},
    {MaterialUranium, QColor(255, 0, 0), Qt::black},
    {MaterialModerator, QColor(0, 0, 255), Qt::white},
    {MaterialAbsorber, Qt::black, Qt::white},
    {MaterialSource, QColor(255, 0, 255), Qt::white},
    {MaterialDetector, QColor(128, 0, 128), Qt::white},
};

// A label that wraps its words, used for the titles of the palette and the floating panels.
QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Only the widgets are built here; the lattice view, the driver and the pacer come later in
// FinishStartup, so until then Grid_ is null and every handler that touches it must check first.
MainWindow::MainWindow(StartupState& startup, Catalog& texts, QWidget* parent)
    : QMainWindow(parent), Startup_(startup), Texts_(texts),
      History_(std::make_unique<HistoryFile>(startup.HistoryFileName)) {
    // Messages are shown as modal boxes under the program's caption; the button the user pressed
    // is returned to the caller.
    ShowMessage = [this](QMessageBox::Icon icon, const QString& text,
                         QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, Text(MainCaption), text, buttons, this);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    setWindowTitle(Text(MainCaption));
    move(70, 44);

    auto* central = new QWidget(this);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    LatticeHost_ = new QWidget(central);
    LatticeHost_->setFixedSize(HostWidth, HostHeight);
    top->addWidget(LatticeHost_, 0, Qt::AlignTop);
    top->addWidget(BuildPalette());
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(top);
    outer->addWidget(BuildStatusStrip());
    setCentralWidget(central);
    BuildMenus();
    BuildFloatingPanels();
    ShowRunState(false);
    // Continue_ is hidden explicitly after ShowRunState(false), so it starts hidden whatever that
    // call does with it.
    Continue_->hide();

    // The deferred start-up runs once the window exists.
    Timer2_ = new QTimer(this);
    // The single shot fires from the event loop after the constructor has returned and the window
    // exists, and calls FinishStartup exactly once.
    Timer2_->setSingleShot(true);
    Timer2_->setInterval(10);
    connect(Timer2_, &QTimer::timeout, this, &MainWindow::FinishStartup);
    Timer2_->start();
    // Also single-shot and 10 ms, but not started here: RefreshPlotView runs only once some other
    // code starts this timer.
    Timer1_ = new QTimer(this);
    Timer1_->setSingleShot(true);
    Timer1_->setInterval(10);
    connect(Timer1_, &QTimer::timeout, this, &MainWindow::RefreshPlotView);

    // The other windows exist from the start, hidden.
    ShowData_ = new CellInspector(Texts_, this);
    PlotDlg_ = new PlotWindow(Texts_, this);
    // The plot window reports its errors through the main window's warning boxes.
    PlotDlg_->ShowError = [this](const QString& text) { Message(QMessageBox::Warning, text); };
    ErrorDlg_ = new FailureDialog(Texts_, this);
    AboutDlg_ = new AboutDialog(Texts_, this);
    DescriptionDlg_ = new DescriptionDialog(Texts_, Startup_.ProgramDir, this);
}

MainWindow::~MainWindow() = default;

// A mouse press on the feedback group toggles the feedback, but only once the lattice exists; the
// event is still passed on to the base class, not consumed.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GroupBox2_ && event->type() == QEvent::MouseButtonPress && Grid_)
        ToggleFeedback();
    return QMainWindow::eventFilter(watched, event);
}

// Every visible text comes from the catalog, converted here to a QString.
QString MainWindow::Text(int entry) const {
    return QString::fromStdString(Texts_.CatalogText(entry));
}

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(Text(FileMenu));
    connect(file->addAction(Text(SaveLayoutMenu)), &QAction::triggered, this,
            &MainWindow::SaveLayoutCommand);
    connect(file->addAction(Text(LoadLayoutMenu)), &QAction::triggered, this,
            &MainWindow::LoadLayoutCommand);
    file->addSeparator();
    connect(file->addAction(Text(ExitMenu)), &QAction::triggered, this, &QWidget::close);

    QMenu* plots = menuBar()->addMenu(Text(PlotsMenu));
    // Each plot menu item pairs a catalog entry with a plot mode; the lambda captures the mode by
    // value, so each item opens its own mode.
    const std::pair<int, int> modes[] = {{TimeFunctionsMenu, pmTimeFunctions},
                                         {XSectionMenu, pmXSection},
                                         {YSectionMenu, pmYSection}};
    for (const auto& [entry, mode] : modes)
        connect(plots->addAction(Text(entry)), &QAction::triggered, this,
                [this, mode] { OpenPlot(mode); });

    QMenu* settings = menuBar()->addMenu(Text(SettingsMenu));
    connect(settings->addAction(Text(EnrichmentModeratorMenu)), &QAction::triggered, this,
            &MainWindow::OpenEnrichmentPanel);
    // The floating panels are siblings in the central widget, so raise puts the cell-size panel
    // above any other one shown.
    connect(settings->addAction(Text(LatticeMenu)), &QAction::triggered, this, [this] {
        Panel3_->show();
        Panel3_->raise();
    });

    // An action placed straight on the menu bar, closing the window just as File > Exit does.
    QAction* exit = menuBar()->addAction(Text(ExitTopMenu));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* help = menuBar()->addMenu(Text(HelpMenu));
    connect(help->addAction(Text(DescriptionMenu)), &QAction::triggered, this,
            [this] { DescriptionDlg_->ShowDescription(); });
    connect(help->addAction(Text(AboutMenu)), &QAction::triggered, this,
            [this] { AboutDlg_->ShowAbout(); });
    // The parameter editor is for teachers: its menu item stays hidden, and Ctrl+Shift+P
    // opens it.
    QAction* editorItem = help->addAction("Testreszabás");
    editorItem->setVisible(false);
    connect(editorItem, &QAction::triggered, this, &MainWindow::OpenParameterEditor);
    // Qt does not fire the shortcut of an action that is not visible, so a second action, added to
    // the window itself, carries Ctrl+Shift+P and opens the same editor.
    auto* editorShortcut = new QAction(this);
    editorShortcut->setShortcut(QKeySequence("Ctrl+Shift+P"));
    editorShortcut->setShortcutContext(Qt::WindowShortcut);
    connect(editorShortcut, &QAction::triggered, this, &MainWindow::OpenParameterEditor);
    addAction(editorShortcut);
}

QWidget* MainWindow::BuildPalette() {
    auto* panel = new QFrame;
    panel->setAutoFillBackground(true);
    QPalette teal = panel->palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    teal.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(teal);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(Caption(Text(PaletteTitle), panel));

    // The radio group and, beside it, the coloured labels that do the same.
    auto* group = new QButtonGroup(panel);
    auto* grid = new QGridLayout;
    for (int kind = 0; kind < 6; ++kind) {
        // The radio button's id in the group is its row index, and idClicked hands that id to
        // SetPaintKind.
        Materials_[kind] = new QRadioButton(Text(Palette[kind].Entry), panel);
        group->addButton(Materials_[kind], kind);
        auto* label = new ClickableLabel(Text(Palette[kind].Entry), panel);
        label->setAutoFillBackground(true);
        QPalette colours = label->palette();
        colours.setColor(QPalette::Window, Palette[kind].Background);
        colours.setColor(QPalette::WindowText, Palette[kind].TextColour);
        label->setPalette(colours);
        label->setMinimumWidth(80);
        // The coloured label calls the same slot as the radio button; keeping the radio buttons in
        // step after a label click is left to SetPaintKind.
        connect(label, &ClickableLabel::Clicked, this, [this, kind] { SetPaintKind(kind); });
        grid->addWidget(Materials_[kind], kind, 0);
        grid->addWidget(label, kind, 1);
    }
    // Checking the button from code emits no idClicked, so this sets only the visible choice and
    // calls no SetPaintKind.
    Materials_[ctEmpty]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &MainWindow::SetPaintKind);
    layout->addLayout(grid);

    Start_ = new QPushButton(Text(catalog::StartButton), panel);
    Stop_ = new QPushButton(Text(catalog::StopButton), panel);
    Continue_ = new QPushButton(Text(catalog::ContinueButton), panel);
    OneStep_ = new QPushButton(Text(catalog::OneStepButton), panel);
    for (QPushButton* button : {Start_, Stop_, Continue_, OneStep_})
        layout->addWidget(button);
    connect(Start_, &QPushButton::clicked, this, &MainWindow::Start);
    connect(Stop_, &QPushButton::clicked, this, &MainWindow::Stop);
    connect(Continue_, &QPushButton::clicked, this, &MainWindow::Continue);
    connect(OneStep_, &QPushButton::clicked, this, &MainWindow::OneStep);

    auto* coordinates = new QFrame(panel);
    coordinates->setFrameShape(QFrame::Panel);
    coordinates->setFrameShadow(QFrame::Sunken);
    auto* coordinatesLayout = new QVBoxLayout(coordinates);
    // The coordinate labels start with their captions alone; the hover handler set up in
    // FinishStartup appends the row and column numbers.
    Label43_ = new QLabel(QString::fromStdString(Startup_.RowCaption), coordinates);
    Label44_ = new QLabel(QString::fromStdString(Startup_.ColumnCaption), coordinates);
    coordinatesLayout->addWidget(Label43_);
    coordinatesLayout->addWidget(Label44_);
    layout->addWidget(coordinates);

    RodButton_ = new QPushButton(Text(ControlRodButton), panel);
    connect(RodButton_, &QPushButton::clicked, this, &MainWindow::OpenRodPanel);
    layout->addWidget(RodButton_);
    layout->addStretch();
    return panel;
}

QWidget* MainWindow::BuildStatusStrip() {
    auto* strip = new QFrame;
    strip->setFrameShape(QFrame::Panel);
    strip->setFrameShadow(QFrame::Raised);
    auto* layout = new QHBoxLayout(strip);

    // Five pages of statistics; the tab chooses the one on top.
    auto* pagesColumn = new QVBoxLayout;
    Pages_ = new QStackedWidget(strip);
    // Each page has two labelled values; the value label of page p, row r is stored at Displays_[p
    // * 2 + r], so the maximum steam value of page 3, row 1, is Displays_[7].
    const std::array<std::array<int, 2>, 5> pageLabels = {{
        {FastNeutronsLabel, SlowNeutronsLabel},
        {ProducedPowerLabel, RemovedPowerLabel},
        {MaxUraniumLabel, MinUraniumLabel},
        {MaxModeratorTempLabel, MaxSteamLabel},
        {DetectedFastLabel, DetectedSlowLabel},
    }};
    for (int page = 0; page < 5; ++page) {
        auto* widget = new QWidget(Pages_);
        auto* grid = new QGridLayout(widget);
        grid->setContentsMargins(2, 2, 2, 2);
        for (int row = 0; row < 2; ++row) {
            grid->addWidget(new QLabel(Text(pageLabels[page][row]), widget), row, 0);
            auto* value = new QLabel(widget);
            value->setMinimumWidth(110);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(value, row, 1);
            Displays_[page * 2 + row] = value;
        }
        Pages_->addWidget(widget);
    }
    pagesColumn->addWidget(Pages_);
    TabSet1_ = new QTabBar(strip);
    TabSet1_->setShape(QTabBar::RoundedSouth);
    // The tabs are added in page order, so a tab's index is the index of the page
    // SelectStatisticsPage receives.
    for (int entry : {TabNeutrons, TabPower, TabUranium, TabModerator, TabDetectors})
        TabSet1_->addTab(Text(entry));
    connect(TabSet1_, &QTabBar::currentChanged, this, &MainWindow::SelectStatisticsPage);
    pagesColumn->addWidget(TabSet1_);
    layout->addLayout(pagesColumn);

    auto* clock = new QGridLayout;
    clock->addWidget(new QLabel(Text(catalog::TimeLabel), strip), 0, 0);
    TimeLabel_ = new QLabel(strip);
    TimeLabel_->setMinimumWidth(100);
    clock->addWidget(TimeLabel_, 0, 1);
    // Clicking the ratio caption opens the base-value panel for the multiplication factor.
    auto* ratioLabel = new ClickableLabel(Text(RatioLabel), strip);
    connect(ratioLabel, &ClickableLabel::Clicked, this, [this] {
        Panel9_->show();
        Panel9_->raise();
    });
    clock->addWidget(ratioLabel, 1, 0);
    STLabel_ = new QLabel(strip);
    clock->addWidget(STLabel_, 1, 1);
    TabSet2_ = new QTabBar(strip);
    TabSet2_->setShape(QTabBar::RoundedSouth);
    TabSet2_->addTab(Text(TabNeutronView));
    TabSet2_->addTab(Text(TabTemperatureView));
    // The second tab bar chooses between the neutron and temperature colouring of the lattice.
    connect(TabSet2_, &QTabBar::currentChanged, this, &MainWindow::SelectColouring);
    clock->addWidget(TabSet2_, 2, 0, 1, 2);
    layout->addLayout(clock);

    auto* feedback = new QGroupBox(Text(FeedbackGroup), strip);
    // A click anywhere on the switch toggles the feedback.
    GroupBox2_ = feedback;
    feedback->installEventFilter(this);
    auto* feedbackLayout = new QVBoxLayout(feedback);
    auto* state = new ClickableLabel(Text(FeedbackOn), feedback);
    Label14_ = state;
    connect(state, &ClickableLabel::Clicked, this, &MainWindow::ToggleFeedback);
    feedbackLayout->addWidget(Label14_);
    layout->addWidget(feedback);

    auto* names = new QFrame(strip);
    names->setFrameShape(QFrame::Panel);
    names->setFrameShadow(QFrame::Sunken);
    auto* namesLayout = new QVBoxLayout(names);
    // The names start at natural uranium and light water, the first item of each combo box on the
    // enrichment panel.
    Label41_ = new QLabel(Text(EnrichmentNatural), names);
    Label42_ = new QLabel(Text(ModeratorLightWater), names);
    namesLayout->addWidget(Label41_);
    namesLayout->addWidget(Label42_);
    layout->addWidget(names);
    return strip;
}

// A panel that is a child of the central widget but in no layout: its geometry is absolute, it
// starts hidden, and being created after the layout's widgets it is drawn above them, over the
// lattice.
QFrame* MainWindow::FloatingPanel(const QPoint& at, const QSize& size) {
    auto* panel = new QFrame(centralWidget());
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->setGeometry(QRect(at, size));
    panel->hide();
    return panel;
}

void MainWindow::BuildFloatingPanels() {
    // Cell size.
    Panel3_ = FloatingPanel({150, 100}, {230, 150});
    {
        auto* layout = new QGridLayout(Panel3_);
        layout->addWidget(Caption(Text(ResizeTitle), Panel3_), 0, 0, 1, 2);
        layout->addWidget(new QLabel(Text(CellSizeLabel), Panel3_), 1, 0);
        // The field starts at 20; its text and the clear choice are handed unparsed to
        // ApplyCellSize, which does the checking.
        Edit1_ = new QLineEdit("20", Panel3_);
        layout->addWidget(Edit1_, 1, 1);
        CheckBox1_ = new QCheckBox(Text(ClearLatticeCheck), Panel3_);
        layout->addWidget(CheckBox1_, 2, 0, 1, 2);
        auto* apply = new QPushButton(Text(ApplyButton), Panel3_);
        auto* cancel = new QPushButton(Text(CancelButton), Panel3_);
        layout->addWidget(apply, 3, 0);
        layout->addWidget(cancel, 3, 1);
        connect(apply, &QPushButton::clicked, this,
                [this] { ApplyCellSize(Edit1_->text(), CheckBox1_->isChecked()); });
        // Cancel only hides the panel; the edited text stays for the next time it is opened.
        connect(cancel, &QPushButton::clicked, Panel3_, &QWidget::hide);
    }

    // Control rod.
    Panel4_ = FloatingPanel({420, 60}, {110, 240});
    {
        auto* layout = new QVBoxLayout(Panel4_);
        for (int entry : {RodTitleLine1, RodTitleLine2, RodTitleLine3})
            layout->addWidget(new QLabel(Text(entry), Panel4_), 0, Qt::AlignHCenter);
        // The bar runs from 0 to 100, shown as a percentage in the read-only field beside it;
        // valueChanged calls SetRodFromPanel whether the user or code moves the bar.
        ScrollBar1_ = new QScrollBar(Qt::Vertical, Panel4_);
        ScrollBar1_->setRange(0, 100);
        ScrollBar1_->setMinimumHeight(110);
        layout->addWidget(ScrollBar1_, 1, Qt::AlignHCenter);
        auto* row = new QHBoxLayout;
        Edit2_ = new QLineEdit(Panel4_);
        Edit2_->setReadOnly(true);
        Edit2_->setMaximumWidth(50);
        row->addWidget(Edit2_);
        row->addWidget(new QLabel("%", Panel4_));
        layout->addLayout(row);
        connect(ScrollBar1_, &QScrollBar::valueChanged, this, &MainWindow::SetRodFromPanel);
    }

    // Base value of the multiplication factor.
    Panel9_ = FloatingPanel({150, 120}, {260, 170});
    {
        auto* layout = new QGridLayout(Panel9_);
        layout->addWidget(Caption(Text(BaseTitleLine1) + " " + Text(BaseTitleLine2), Panel9_), 0, 0,
                          1, 2);
        auto* valueLabel = new ClickableLabel(Text(BaseValueLabel), Panel9_);
        // A click on this label switches the lattice between neutron and temperature view.
        connect(valueLabel, &ClickableLabel::Clicked, this, [this] {
            // Before FinishStartup there is no lattice to switch, so the click does nothing.
            if (!Grid_)
                return;
            Grid_->Model().ShowTemperatures = !Grid_->Model().ShowTemperatures;
            // The flag alone does not repaint; update schedules the redraw of the view.
            Grid_->update();
        });
        layout->addWidget(valueLabel, 1, 0);
        Edit3_ = new QLineEdit("1.000", Panel9_);
        layout->addWidget(Edit3_, 1, 1);
        CheckBox2_ = new QCheckBox(Text(MeasureBaseCheck), Panel9_);
        // Checked while Grid_ is still null, so the toggled handler below does nothing now and the
        // model's MeasureBase is not set by this initial state.
        CheckBox2_->setChecked(true);
        layout->addWidget(CheckBox2_, 2, 0, 1, 2);
        auto* apply = new QPushButton(Text(ApplyButton), Panel9_);
        auto* cancel = new QPushButton(Text(CancelButton), Panel9_);
        layout->addWidget(apply, 3, 0);
        layout->addWidget(cancel, 3, 1);
        connect(apply, &QPushButton::clicked, this, &MainWindow::ApplyBaseValue);
        connect(cancel, &QPushButton::clicked, Panel9_, &QWidget::hide);
        connect(CheckBox2_, &QCheckBox::toggled, this, [this](bool on) {
            if (Grid_)
                Grid_->Model().MeasureBase = on;
        });
    }

    // Enrichment and moderator.
    Panel11_ = FloatingPanel({140, 90}, {280, 170});
    {
        auto* layout = new QGridLayout(Panel11_);
        layout->addWidget(Caption(Text(FuelTitleLine1) + " " + Text(FuelTitleLine2), Panel11_), 0,
                          0, 1, 2);
        layout->addWidget(new QLabel(Text(EnrichmentLabel), Panel11_), 1, 0);
        ComboBox1_ = new QComboBox(Panel11_);
        // The combo index is what ApplyEnrichmentAndModerator receives: 0 natural, 1 three
        // percent, 2 one hundred percent; the moderator box below gives 0 light and 1 heavy water.
        for (int entry : {EnrichmentNatural, Enrichment3Percent, Enrichment100Percent})
            ComboBox1_->addItem(Text(entry));
        layout->addWidget(ComboBox1_, 1, 1);
        layout->addWidget(new QLabel(Text(MaterialModerator), Panel11_), 2, 0);
        ComboBox2_ = new QComboBox(Panel11_);
        for (int entry : {ModeratorLightWater, ModeratorHeavyWater})
            ComboBox2_->addItem(Text(entry));
        layout->addWidget(ComboBox2_, 2, 1);
        auto* apply = new QPushButton(Text(ApplyButton), Panel11_);
        auto* cancel = new QPushButton(Text(CancelButton), Panel11_);
        layout->addWidget(apply, 3, 0);
        layout->addWidget(cancel, 3, 1);
        connect(apply, &QPushButton::clicked, this, [this] {
            ApplyEnrichmentAndModerator(ComboBox1_->currentIndex(), ComboBox2_->currentIndex());
        });
        connect(cancel, &QPushButton::clicked, Panel11_, &QWidget::hide);
    }
}

// Everything that needs the lattice is created here, in order: the view first, since its model is
// handed to the driver, the parameter editor and the plot window.
void MainWindow::FinishStartup() {
    // The lattice fills its host less five pixels, centred in it.
    Grid_ = new LatticeView(HostWidth - 5, HostHeight - 5, LatticeHost_);
    CentreLattice();
    // A child created after its parent is already visible stays hidden until shown.
    Grid_->show();
    Pacer_ = std::make_unique<RunPacer>();
    Pacer_->Interval = SimulationDriver::IdleIntervalMs;
    LatticeModel& model = Grid_->Model();
    model.TemperatureFeedback = true;
    // One chained assignment starts all three temperature extremes at 20 degrees.
    model.MaxUraniumTemperature = model.MinUraniumTemperature = model.MaxModeratorTemperature =
        20.0;
    // The generator gets a time-of-day seed before the driver that uses it is built, so each start
    // runs differently.
    Random_.Seed = TimeOfDaySeed();
    Driver_ = std::make_unique<SimulationDriver>(model, Random_);
    // The driver holds only a raw pointer; the history file is owned by this window through
    // History_ and so lives as long as the driver.
    Driver_->History = History_.get();
    Driver_->Observer = this;
    // Pacer_ is created above, so this lambda never reads a null pacer.
    Grid_->IsRunning = [this] { return Pacer_->Running; };
    Grid_->ShowInspector = [this](const CellPos& cell, const QPoint& at) {
        ShowData_->Open(Grid_->Model(), cell, at);
    };
    Grid_->HideInspector = [this] { ShowData_->hide(); };
    Editor_ = new ParameterEditor(model.Parameters, Startup_.ProgramDir, this);
    // The plot window gets getters, not values: the driver's interval and both tab indices are
    // read each time the plot asks for them.
    PlotDlg_->SetSources({&model, Startup_.HistoryFileName, [this] { return Driver_->IntervalMs; },
                          [this] { return TabSet1_->currentIndex(); },
                          [this] { return TabSet2_->currentIndex(); }});
    connect(Grid_, &LatticeView::HoverChanged, this, [this](const CellPos& pos) {
        // The row is padded to two digits with zeros, so row 7 shows as its caption followed by "
        // 07".
        Label43_->setText(QString::fromStdString(Startup_.RowCaption) +
                          QString(" %1").arg(pos.Row, 2, 10, QChar('0')));
        Label44_->setText(QString::fromStdString(Startup_.ColumnCaption) +
                          QString(" %1").arg(pos.Col, 2, 10, QChar('0')));
    });
    // When a tab bar already stands at index 0, setting 0 again emits no currentChanged, so these
    // calls alone need not reach SelectStatisticsPage or SelectColouring; ShowIdleDisplays follows
    // either way.
    TabSet1_->setCurrentIndex(0);
    TabSet2_->setCurrentIndex(0);
    ShowIdleDisplays();
}

} // namespace lattisim
