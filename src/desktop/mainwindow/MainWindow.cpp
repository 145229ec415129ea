// Building the main window: menus, palette, run buttons, status strip, floating panels, and
// the wiring of the lattice and the other windows.

#include "desktop/mainwindow/MainWindow.h"

#include "desktop/DisplayColours.h"
#include "desktop/DisplayText.h"
#include "desktop/dialogs/AboutDialog.h"
#include "desktop/dialogs/CriticalRodDialog.h"
#include "desktop/dialogs/DescriptionDialog.h"
#include "desktop/dialogs/FailureDialog.h"
#include "desktop/inspector/CellInspector.h"
#include "desktop/latticeview/ColourKey.h"
#include "desktop/latticeview/LatticeView.h"
#include "desktop/mainwindow/ClickableLabel.h"
#include "desktop/mainwindow/FloatingPanels.h"
#include "desktop/mainwindow/LayoutMenus.h"
#include "desktop/mainwindow/StatusStrip.h"
#include "desktop/parameters/ParameterEditor.h"
#include "desktop/plotwindow/PlotWindow.h"
#include "text/CatalogEntries.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

namespace lattisim {

using namespace catalog;

namespace {

// The host of the lattice: the lattice's pixel area and a margin of five pixels.
constexpr int HostWidth = StartupLatticeWidth + 5;
// Both host dimensions add the same five-pixel margin; the constructor later adds the colour key's
// preferred width to the minimum width.
constexpr int HostHeight = StartupLatticeHeight + 5;

// The user's setting that keeps the run's speed.
constexpr const char* SpeedSetting = "run/speed";

// Makes a word-wrapping label owned by parent, so that a long catalogue text breaks onto several
// lines.
QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The build order matters. Lattice and palette come first, and the palette creates the run buttons
// and coordinate labels. The layout menus come before BuildMenus, which puts their submenus into
// File. BuildFloatingPanels must run before the Status_ connections, because it creates
// BaseValuePanel_.
MainWindow::MainWindow(StartupState& startup, Catalog& texts, QSettings* settings, QWidget* parent)
    : QMainWindow(parent), Startup_(startup), Texts_(texts), Settings_(settings),
      LayoutFolder_(settings, LayoutFolderSetting), Simulation_(startup.HistoryFileName) {
    // The default hook opens a modal box titled with the window's caption and returns the pressed
    // button; Message and the layout menus' Tell both go through it.
    ShowMessage = [this](QMessageBox::Icon icon, const QString& text,
                         QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, Text(MainCaption), text, buttons, this);
        // For standard buttons, exec returns the pressed button's StandardButton value as an int.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    Simulation_.Random().Seed = TimeOfDaySeed();
    // Through the private DriverObserver base, the driver calls this window's HistoryPoint and
    // LatticeChanged during a run.
    Simulation_.Driver().Observer = this;
    // Until a run starts, the pacer keeps the driver's idle interval; ApplyPace replaces it from
    // the chosen speed when Continue begins a run.
    Pacer_.Interval = SimulationDriver::IdleIntervalMs;
    setWindowTitle(Text(MainCaption));
    move(70, 44);

    auto* central = new QWidget(this);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    // The lattice area takes whatever room the window has beyond what the palette and the
    // status strip need; the lattice stays centred in it.
    LatticeHost_ = new QWidget(central);
    LatticeHost_->setMinimumSize(HostWidth, HostHeight);
    LatticeHost_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // eventFilter re-centres the lattice each time the host is resized.
    LatticeHost_->installEventFilter(this);
    Lattice_ = new LatticeView(Simulation_, LatticeHost_);
    // The cells' compact numbers ("3,01k") follow the catalogue's language.
    Lattice_->Options.Mark = DecimalMarkOf(Texts_);
    // The key of the temperature colours keeps its room at the host's right edge while it is
    // hidden, so that the window keeps its size when it appears.
    ColourKey_ = new ColourKey(Texts_, LatticeHost_);
    // The key starts out matching the lattice's colouring option; ToggleView and SelectColouring
    // keep the two in step afterwards.
    ColourKey_->setVisible(Lattice_->Options.ShowTemperatures);
    // This widens the minimum set above. If StartupLatticeWidth were 400 and the key's hint 60,
    // the host would be at least 465 pixels wide; CentreLattice subtracts the same hint.
    LatticeHost_->setMinimumWidth(HostWidth + ColourKey_->sizeHint().width());
    // Stretch 1 gives every extra pixel of width to the host, while the palette keeps its natural
    // width.
    top->addWidget(LatticeHost_, 1);
    top->addWidget(BuildPalette());
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The row of host and palette takes all extra height; the status strip below stays at its
    // fixed height.
    outer->addLayout(top, 1);
    Status_ = new StatusStrip(Texts_, central);
    Status_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    outer->addWidget(Status_);
    setCentralWidget(central);
    // ProgramDir is joined to "examples/" by plain concatenation, so it has to end with a path
    // separator.
    LayoutMenus_ = new LayoutMenus(Texts_, Startup_.ProgramDir + "examples/", settings, this);
    // An example or a recent layout replaces the lattice as File > Load does: edits not yet
    // saved are asked about first.
    LayoutMenus_->Load = [this](const QString& path) {
        if (ConfirmDiscardEdits())
            LoadLayoutFrom(path);
    };
    // Messages from the layout menus use the window's hook with only an OK button.
    LayoutMenus_->Tell = [this](QMessageBox::Icon icon, const QString& text) {
        Message(icon, text);
    };
    // SaveLayoutTo and LoadLayoutFrom emit LayoutFileUsed only after a successful save or load, so
    // only files that worked enter the recent list.
    connect(this, &MainWindow::LayoutFileUsed, LayoutMenus_, &LayoutMenus::Remember);
    // The dialogs start among the user's own layouts; the examples have a menu of their own
    // (and an installed copy cannot save beside them).
    connect(this, &MainWindow::LayoutFileUsed, this, [this](const QString& path) {
        if (!LayoutMenus_->IsExample(path))
            LayoutFolder_.Remember(path);
    });
    // BuildMenus must precede ShowRunState, which uses RunAction_ and OneStepAction_ from the Run
    // menu.
    BuildMenus();
    BuildFloatingPanels();
    ShowRunState(false);
    // No stopped run exists yet, so Continue is hidden and the space bar will start a run.
    ContinueButton_->hide();
    // ShowRunState(false) set the caption while Continue was still visible, which gives
    // "Continue"; recomputing after the hide gives "Start".
    ShowRunActionText(false);

    PlotRefreshTimer_ = new QTimer(this);
    // SelectColouring restarts this single-shot timer, so several colouring changes within 10 ms
    // lead to one plot rebuild.
    PlotRefreshTimer_->setSingleShot(true);
    PlotRefreshTimer_->setInterval(10);
    connect(PlotRefreshTimer_, &QTimer::timeout, this, &MainWindow::RefreshPlotView);

    // The other windows exist from the start, hidden.
    Inspector_ = new CellInspector(Texts_, this);
    Plot_ = new PlotWindow(Texts_, this);
    Plot_->ShowError = [this](const QString& text) { Message(QMessageBox::Warning, text); };
    // The page and colouring are read from the status strip each time the plot asks, so the plot
    // follows choices made later.
    Plot_->SetSources({&Model(), Startup_.HistoryFileName,
                       [this] { return Status_->StatisticsPage(); },
                       [this] { return Status_->Colouring(); }});
    // The editor works directly on the model's parameter set.
    Editor_ = new ParameterEditor(Model().Parameters, Texts_, settings, this);
    Failure_ = new FailureDialog(Texts_, this);
    About_ = new AboutDialog(Texts_, this);
    // The description in the catalogue's language.
    Description_ = new DescriptionDialog(
        Texts_, Startup_.LanguageDir.empty() ? Startup_.ProgramDir : Startup_.LanguageDir, this);

    ConnectLattice();
    connect(Status_, &StatusStrip::StatisticsPageChosen, this, &MainWindow::SelectStatisticsPage);
    connect(Status_, &StatusStrip::ColouringChosen, this, &MainWindow::SelectColouring);
    connect(Status_, &StatusStrip::FeedbackClicked, this, &MainWindow::ToggleFeedback);
    // Clicking the ratio's caption brings the base-value panel to the front.
    connect(Status_, &StatusStrip::RatioCaptionClicked, BaseValuePanel_, &FloatingPanel::ShowOnTop);
    // Fills the status strip, fuel names, rod and cell size from the model before the window is
    // first shown.
    ShowDisplays();
}

MainWindow::~MainWindow() = default;

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the lattice host are acted on; every event still goes on to the base class,
    // whose result is returned.
    if (watched == LatticeHost_ && event->type() == QEvent::Resize)
        CentreLattice();
    return QMainWindow::eventFilter(watched, event);
}

// Looks up a catalogue entry by number and returns it as a QString.
QString MainWindow::Text(int entry) const {
    return CatalogQText(Texts_, entry);
}

void MainWindow::ConnectLattice() {
    CentreLattice();
    // Reads Pacer_.Running at each call, so the lattice always sees the current run state.
    Lattice_->IsRunning = [this] { return Pacer_.Running; };
    Lattice_->ShowInspector = [this](const CellPos& cell, const QPoint& at) {
        Inspector_->Open(Model(), cell, at);
    };
    Lattice_->HideInspector = [this] { Inspector_->hide(); };
    // Painting changes the totals, so every edit refreshes the displays.
    connect(Lattice_, &LatticeView::CellsEdited, this, &MainWindow::ShowDisplays);
    // Each number is padded to two digits with zeros. Row 7 appends " 07" to the row caption,
    // while 123 appends " 123" unchanged.
    connect(Lattice_, &LatticeView::HoverChanged, this, [this](const CellPos& pos) {
        RowLabel_->setText(QString::fromStdString(Startup_.RowCaption) +
                           QString(" %1").arg(pos.Row, 2, 10, QChar('0')));
        ColumnLabel_->setText(QString::fromStdString(Startup_.ColumnCaption) +
                              QString(" %1").arg(pos.Col, 2, 10, QChar('0')));
    });
}

// The menu bar gets File, Edit, Run, Plots, Settings, an Exit item on the bar itself, and Help, in
// the order they are added here.
void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(Text(FileMenu));
    QAction* save = file->addAction(Text(SaveLayoutMenu));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &MainWindow::SaveLayoutCommand);
    QAction* load = file->addAction(Text(LoadLayoutMenu));
    load->setShortcut(QKeySequence::Open);
    connect(load, &QAction::triggered, this, &MainWindow::LoadLayoutCommand);
    file->addMenu(LayoutMenus_->ExamplesMenu());
    file->addMenu(LayoutMenus_->RecentMenu());
    file->addSeparator();
    QAction* quit = file->addAction(Text(ExitMenu));
    quit->setShortcut(QKeySequence::Quit);
    // close() goes through closeEvent, which refuses to close when ConfirmDiscardEdits returns
    // false.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    BuildEditMenu();
    BuildRunMenu();

    QMenu* plots = menuBar()->addMenu(Text(PlotsMenu));
    // Pairs each catalogue caption with its plot mode; each action captures its mode by value.
    const std::pair<int, PlotModeKind> modes[] = {{TimeFunctionsMenu, PlotModeKind::TimeFunctions},
                                                  {XSectionMenu, PlotModeKind::XSection},
                                                  {YSectionMenu, PlotModeKind::YSection}};
    for (const auto& [entry, mode] : modes)
        connect(plots->addAction(Text(entry)), &QAction::triggered, this,
                [this, mode] { OpenPlot(mode); });

    QMenu* settings = menuBar()->addMenu(Text(SettingsMenu));
    connect(settings->addAction(Text(EnrichmentModeratorMenu)), &QAction::triggered, this,
            &MainWindow::OpenFuelPanel);
    connect(settings->addAction(Text(LatticeMenu)), &QAction::triggered, this,
            [this] { CellSizePanel_->ShowOnTop(); });
    // One dialog serves every use of the menu item. Each search takes the model as it stands then,
    // and a chosen position goes through SetRodFromPanel, as the rod panel's does.
    auto* criticalRod = new CriticalRodDialog(Texts_, this);
    connect(criticalRod, &CriticalRodDialog::RodPositionChosen, this, &MainWindow::SetRodFromPanel);
    connect(settings->addAction(Text(FindCriticalRodMenu)), &QAction::triggered, criticalRod,
            [this, criticalRod] { criticalRod->Search(Model()); });

    // An action directly on the menu bar, doing the same as File > Exit.
    QAction* exit = menuBar()->addAction(Text(ExitTopMenu));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* help = menuBar()->addMenu(Text(HelpMenu));
    QAction* description = help->addAction(Text(DescriptionMenu));
    description->setShortcut(QKeySequence::HelpContents);
    connect(description, &QAction::triggered, this, [this] { Description_->ShowDescription(); });
    connect(help->addAction(Text(AboutMenu)), &QAction::triggered, this,
            [this] { About_->ShowAbout(); });
    // The parameter editor is for teachers: its menu item stays hidden, and Ctrl+Shift+P
    // opens it.
    QAction* editorItem = help->addAction(Text(EditorCaption));
    editorItem->setVisible(false);
    connect(editorItem, &QAction::triggered, this, &MainWindow::OpenParameterEditor);
    // A separate action added to the window carries the shortcut; its WindowShortcut context lets
    // it fire whenever this window is active.
    auto* editorShortcut = new QAction(this);
    editorShortcut->setShortcut(QKeySequence("Ctrl+Shift+P"));
    editorShortcut->setShortcutContext(Qt::WindowShortcut);
    connect(editorShortcut, &QAction::triggered, this, &MainWindow::OpenParameterEditor);
    addAction(editorShortcut);
}

void MainWindow::BuildRunMenu() {
    QMenu* run = menuBar()->addMenu(Text(RunMenu));
    // One key starts a run, stops it and continues it; the item says which it will do.
    RunAction_ = run->addAction(Text(catalog::StartButton));
    // The caption is refreshed by StartStopOrContinue after each use and by aboutToShow before the
    // menu opens.
    RunAction_->setShortcut(Qt::Key_Space);
    connect(RunAction_, &QAction::triggered, this, &MainWindow::StartStopOrContinue);
    connect(run, &QMenu::aboutToShow, this, [this] { ShowRunActionText(); });
    OneStepAction_ = run->addAction(Text(catalog::OneStepButton));
    // Both Right and Period make one step.
    OneStepAction_->setShortcuts({Qt::Key_Right, Qt::Key_Period});
    connect(OneStepAction_, &QAction::triggered, this, [this] {
        // A step in the middle of a run is ignored; ShowRunState also disables this action while
        // running.
        if (!Pacer_.Running)
            OneStep();
    });
}

// The items' order must match RunSpeed's values, because the index and the speed are converted
// into each other in both directions.
QWidget* MainWindow::BuildSpeedList(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    SpeedList_ = new QComboBox(box);
    for (int entry : {SpeedOneGeneration, SpeedStandard, SpeedFour, SpeedTwenty, SpeedFastest})
        SpeedList_->addItem(Text(entry));
    auto* caption = new QLabel(Text(SpeedCaption), box);
    caption->setBuddy(SpeedList_);
    row->addWidget(caption);
    row->addWidget(SpeedList_, 1);
    bool stored = false;
    // When there are no settings, no stored value, or a value that is not an integer, stored stays
    // false and the default speed is used.
    const int index = Settings_ ? Settings_->value(SpeedSetting).toInt(&stored) : 0;
    Speed_ = stored ? RunSpeedFromIndex(index) : DefaultRunSpeed;
    SpeedList_->setCurrentIndex(int(Speed_));
    // activated fires only on the user's choice, not on setCurrentIndex, so SetSpeed's own
    // setCurrentIndex does not call back into it.
    connect(SpeedList_, &QComboBox::activated, this,
            [this](int index) { SetSpeed(RunSpeedFromIndex(index)); });
    return box;
}

// Speed changes come both from the list and from code; the list is updated here too, so it always
// shows Speed_.
void MainWindow::SetSpeed(RunSpeed speed) {
    Speed_ = speed;
    SpeedList_->setCurrentIndex(int(speed));
    if (Settings_)
        Settings_->setValue(SpeedSetting, int(speed));
    // A run goes on at the new speed from its next tick.
    if (Pacer_.Running)
        ApplyPace();
}

QWidget* MainWindow::BuildPalette() {
    // Created without a parent; adding it to the top layout in the constructor gives it one.
    auto* panel = new QFrame;
    panel->setAutoFillBackground(true);
    QPalette teal = panel->palette();
    // A teal background with white text for the whole palette.
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    teal.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(teal);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(Caption(Text(PaletteTitle), panel));

    // The radio group and, beside it, the coloured labels that do the same.
    auto* group = new QButtonGroup(panel);
    auto* grid = new QGridLayout;
    // Kinds 0 to 5 are the six paintable CellType values; each one's radio button uses the kind as
    // its group id, so idClicked maps back to the material.
    for (int kind = 0; kind < 6; ++kind) {
        MaterialButtons_[kind] = new QRadioButton(Text(PaletteMaterialNames[kind]), panel);
        group->addButton(MaterialButtons_[kind], kind);
        auto* label = new ClickableLabel(Text(PaletteMaterialNames[kind]), panel);
        label->setAutoFillBackground(true);
        // The swatch has the colour the lattice fills a cold cell of the material with.
        const CellType material = static_cast<CellType>(kind);
        const QColor swatch =
            ToQColor(CellColourTable()[material][RampIndex(material, CoolantTemperature)]);
        QPalette colours = label->palette();
        colours.setColor(QPalette::Window, swatch);
        // ReadableOn picks the label's text colour for the swatch from the given default white.
        colours.setColor(QPalette::WindowText, ReadableOn(swatch, Qt::white));
        label->setPalette(colours);
        label->setMinimumWidth(80);
        connect(label, &ClickableLabel::Clicked, this,
                [this, material] { SetPaintKind(material); });
        grid->addWidget(MaterialButtons_[kind], kind, 0);
        grid->addWidget(label, kind, 1);
    }
    // The palette starts with Empty chosen.
    MaterialButtons_[CellType::Empty]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this,
            [this](int id) { SetPaintKind(static_cast<CellType>(id)); });
    layout->addLayout(grid);

    StartButton_ = new QPushButton(Text(catalog::StartButton), panel);
    StopButton_ = new QPushButton(Text(catalog::StopButton), panel);
    ContinueButton_ = new QPushButton(Text(catalog::ContinueButton), panel);
    OneStepButton_ = new QPushButton(Text(catalog::OneStepButton), panel);
    // Each run button has a place of its own, kept while it is hidden, so that none moves
    // under the pointer when the others come and go.
    for (QPushButton* button : {StartButton_, StopButton_, ContinueButton_, OneStepButton_}) {
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        layout->addWidget(button);
    }
    connect(StartButton_, &QPushButton::clicked, this, &MainWindow::Start);
    connect(StopButton_, &QPushButton::clicked, this, &MainWindow::Stop);
    connect(ContinueButton_, &QPushButton::clicked, this, &MainWindow::Continue);
    connect(OneStepButton_, &QPushButton::clicked, this, &MainWindow::OneStep);
    layout->addWidget(BuildSpeedList(panel));

    auto* coordinates = new QFrame(panel);
    coordinates->setFrameShape(QFrame::Panel);
    coordinates->setFrameShadow(QFrame::Sunken);
    auto* coordinatesLayout = new QVBoxLayout(coordinates);
    // The labels show only their captions until the pointer first hovers over a cell.
    RowLabel_ = new QLabel(QString::fromStdString(Startup_.RowCaption), coordinates);
    ColumnLabel_ = new QLabel(QString::fromStdString(Startup_.ColumnCaption), coordinates);
    coordinatesLayout->addWidget(RowLabel_);
    coordinatesLayout->addWidget(ColumnLabel_);
    layout->addWidget(coordinates);

    RodButton_ = new QPushButton(Text(ControlRodButton), panel);
    // The button toggles: OpenRodPanel hides the panel when it is already visible.
    connect(RodButton_, &QPushButton::clicked, this, &MainWindow::OpenRodPanel);
    layout->addWidget(RodButton_);
    // The stretch keeps every palette item packed at the top.
    layout->addStretch();
    return panel;
}

void MainWindow::BuildFloatingPanels() {
    // The panels are children of the central widget, so they float over the lattice area rather
    // than open as separate windows.
    QWidget* over = centralWidget();
    CellSizePanel_ = new CellSizePanel(Texts_, over);
    // Applied carries the typed text and the clear flag; ApplyCellSize ignores text that is not a
    // whole number.
    connect(CellSizePanel_, &CellSizePanel::Applied, this, &MainWindow::ApplyCellSize);

    RodPanel_ = new RodPanel(Texts_, over);
    connect(RodPanel_, &RodPanel::PositionChosen, this, &MainWindow::SetRodFromPanel);

    BaseValuePanel_ = new BaseValuePanel(Texts_, over);
    connect(BaseValuePanel_, &BaseValuePanel::ApplyRequested, this, &MainWindow::ApplyBaseValue);
    connect(BaseValuePanel_, &BaseValuePanel::MeasureToggled, this,
            [this](bool on) { MeasureBase_ = on; });
    connect(BaseValuePanel_, &BaseValuePanel::ViewToggleRequested, this, &MainWindow::ToggleView);

    FuelPanel_ = new FuelPanel(Texts_, over);
    // Indexes outside the panel's lists leave the corresponding preset unchanged.
    connect(FuelPanel_, &FuelPanel::Applied, this, &MainWindow::ApplyEnrichmentAndModerator);
}

} // namespace lattisim
