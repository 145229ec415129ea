// Takes the screenshots of docs/screenshots from the real window, rendered off screen:
//   cmake --build build --target make_screenshots
//   QT_QPA_PLATFORM=offscreen build/bin/make_screenshots docs/screenshots examples

#include "desktop/dialogs/FailureDialog.h"
#include "desktop/latticeview/LatticeView.h"
#include "desktop/mainwindow/MainWindow.h"
#include "desktop/mainwindow/RunPacer.h"
#include "desktop/parameters/ParameterEditor.h"
#include "desktop/plotwindow/PlotWindow.h"
#include "text/CatalogEntries.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>

using namespace lattisim;

namespace {

bool Save(QWidget& window, const QString& path) {
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// The window with one of its menus open (and one of that menu's submenus), drawn where they
// open, as the user sees them.
bool SaveWithMenuOpen(MainWindow& window, Catalog& texts, int menuEntry, int submenuEntry,
                      const QString& path) {
    const auto find = [&](const QList<QAction*>& actions, int entry) -> QAction* {
        for (QAction* action : actions)
            if (action->text().toStdString() == texts.CatalogText(entry))
                return action;
        return nullptr;
    };
    QMenuBar* bar = window.menuBar();
    QAction* item = find(bar->actions(), menuEntry);
    if (!item || !item->menu())
        return false;
    QImage shot = window.grab().toImage();
    QPainter painter(&shot);
    QMenu* menu = item->menu();
    menu->adjustSize();
    const QPoint at = bar->mapTo(&window, bar->actionGeometry(item).bottomLeft());
    painter.drawImage(at, menu->grab().toImage());
    if (QAction* sub = submenuEntry ? find(menu->actions(), submenuEntry) : nullptr) {
        sub->menu()->adjustSize();
        painter.drawImage(at + menu->actionGeometry(sub).topRight() + QPoint(-4, 0),
                          sub->menu()->grab().toImage());
    }
    painter.end();
    const bool saved = shot.save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_screenshots OUTPUT-FOLDER EXAMPLES-FOLDER\n");
        return 2;
    }
    const QString out = argv[1];
    const QString examples = argv[2];
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "lattisim-shots";
    std::filesystem::create_directories(data);

    Catalog texts(
        QDir(QCoreApplication::applicationDirPath()).filePath("Lattisim.ini").toStdString());
    StartupState startup;
    startup.DataDir = data.string();
    startup.HistoryFileName = (data / "Ndata.dta").string();
    startup.RowCaption = texts.CatalogText(34);
    startup.ColumnCaption = texts.CatalogText(35);
    MainWindow window(startup, texts);
    // The pictures' edits are not kept: closing the window drops them without asking.
    window.ShowMessage = [](QMessageBox::Icon, const QString&, QMessageBox::StandardButtons) {
        return QMessageBox::Discard;
    };
    QImage failure;
    // The failure report drawn over the window, as the user sees it; then its OK.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        FailureDialog& dialog = *window.FailureBox();
        if (!dialog.isVisible())
            return;
        poll.stop();
        failure = window.grab().toImage();
        QPainter painter(&failure);
        const QImage report = dialog.grab().toImage();
        painter.drawImage((failure.width() - report.width()) / 2,
                          (failure.height() - report.height()) / 2, report);
        painter.end();
        dialog.OkButton()->click();
    });
    poll.start(20);
    window.show();
    QTest::qWait(50);
    bool ok = Save(window, out + "/idle.png");

    window.LoadLayoutFrom(examples + "/pile.mnt");
    QTest::qWait(50);
    ok = Save(window, out + "/painted.png") && ok;

    // The rod pulled out: the pile heats up.
    window.SetRodFromPanel(0);
    window.Start();
    window.findChildren<QTabBar*>().at(1)->setCurrentIndex(1); // temperatures
    QTest::qWait(8000);
    ok = Save(window, out + "/running.png") && ok;

    // The run's controls: the speed, the rod's status, the colour key of the temperatures, and
    // the Run menu with its keys.
    window.SetSpeed(RunSpeed::Four);
    window.SetRodFromPanel(30);
    QTest::qWait(1500);
    ok = SaveWithMenuOpen(window, texts, catalog::RunMenu, 0, out + "/run-menu.png") && ok;
    window.Stop();
    window.SetSpeed(RunSpeed::Standard);
    window.SetRodFromPanel(0);

    // A rectangle being filled with a Shift drag, and the Edit menu with the materials' keys.
    window.SetPaintKind(CellType::Absorber);
    LatticeView& lattice = *window.Lattice();
    const int pitch = window.Model().Pitch;
    const auto centre = [pitch](int row, int col) {
        return QPoint(col * pitch + pitch / 2, row * pitch + pitch / 2);
    };
    QTest::mousePress(&lattice, Qt::LeftButton, Qt::ShiftModifier, centre(11, 4));
    QTest::mouseMove(&lattice, centre(14, 10));
    QTest::qWait(100);
    ok = SaveWithMenuOpen(window, texts, catalog::EditMenu, catalog::MaterialMenu,
                          out + "/edit-menu.png") &&
         ok;
    QTest::mouseRelease(&lattice, Qt::LeftButton, Qt::ShiftModifier, centre(14, 10));
    window.Continue();
    QTest::qWait(200);

    PlotWindow& plot = *window.Plots();
    window.findChildren<QTabBar*>().at(0)->setCurrentIndex(2); // uranium temperatures
    window.OpenPlot(PlotModeKind::TimeFunctions);
    QTest::qWait(2000);
    ok = Save(plot, out + "/plot-time.png") && ok;
    window.OpenPlot(PlotModeKind::XSection);
    plot.SectionSelector()->setValue(12);
    QTest::qWait(500);
    ok = Save(plot, out + "/plot-x-section.png") && ok;
    window.OpenPlot(PlotModeKind::YSection);
    plot.SectionSelector()->setValue(8);
    QTest::qWait(500);
    ok = Save(plot, out + "/plot-y-section.png") && ok;
    plot.hide();
    window.Stop();

    // The teacher's parameter editor, shown without its modal loop for the picture.
    window.Editor()->show();
    QTest::qWait(200);
    ok = Save(*window.Editor(), out + "/editor.png") && ok;
    window.Editor()->hide();

    // The runaway pile at the smallest cells, hot and full of large numbers.
    window.LoadLayoutFrom(examples + "/runaway.mnt");
    window.Start();
    window.findChildren<QTabBar*>().at(1)->setCurrentIndex(1); // temperatures
    QTest::qWait(6000);
    ok = Save(window, out + "/runaway.png") && ok;
    window.Stop();

    window.LoadLayoutFrom(examples + "/runaway.mnt");
    window.Start();
    window.Stop();
    for (int i = 0; i < 5000 && failure.isNull(); ++i)
        window.OneStep();
    ok = !failure.isNull() && failure.save(out + "/failure.png") && ok;
    std::printf("%s %s/failure.png\n", failure.isNull() ? "no failure for" : "wrote", argv[1]);
    window.close();
    std::filesystem::remove_all(data);
    return ok ? 0 : 1;
}
