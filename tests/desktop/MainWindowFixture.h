#pragma once

// A real main window on the offscreen screen, with its messages answered by the test.

#include "TestFiles.h"
#include "desktop/latticeview/LatticeView.h"
#include "desktop/mainwindow/MainWindow.h"
#include "text/CatalogEntries.h"

#include <QAction>
#include <QImage>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lattisim::test {

// A window and what it needs; tests that build several in one case use it directly.
struct MainWindowHarness {
    TempFolder Folder{"window"};
    Catalog Texts;
    StartupState Startup;
    std::unique_ptr<QSettings> Settings;
    std::unique_ptr<MainWindow> Window;
    std::vector<QString> Messages;
    // The answer to every message; Reply may choose by the message's text instead.
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
    std::function<QMessageBox::StandardButton(const QString&)> Reply;

    // The window in the language of a catalogue of the data folder.
    explicit MainWindowHarness(const std::string& catalogue = "Lattisim.ini")
        : Texts(std::string(LATTISIM_DATA_DIR) + "/" + catalogue) {
        Startup.DataDir = Folder.Path().string();
        Startup.HistoryFileName = Folder.File("Ndata.dta");
        WriteBytes(Startup.HistoryFileName, {}); // start-up leaves an empty history
        Startup.RowCaption = Texts.CatalogText(catalog::RowCaption);
        Startup.ColumnCaption = Texts.CatalogText(catalog::ColumnCaption);
        Open();
    }
    // A window on the test's own settings file: a second Open is the program's next start.
    void Open() {
        Window.reset();
        Settings = std::make_unique<QSettings>(QString::fromStdString(Folder.File("settings.ini")),
                                               QSettings::IniFormat);
        Window = std::make_unique<MainWindow>(Startup, Texts, Settings.get());
        Window->ShowMessage = [this](QMessageBox::Icon, const QString& text,
                                     QMessageBox::StandardButtons) {
            Messages.push_back(text);
            return Reply ? Reply(text) : Answer;
        };
        Window->show();
    }
    virtual ~MainWindowHarness() {
        if (Window)
            Window->close();
    }
    LatticeView& Lattice() { return *Window->Lattice(); }
    LatticeModel& Model() { return Window->Model(); }
    Simulation& Sim() { return Window->Sim(); }
    // The middle of a cell, in pixels of the lattice widget.
    QPoint Centre(int row, int col) {
        return {col * Model().Pitch + Model().Pitch / 2, row * Model().Pitch + Model().Pitch / 2};
    }
    QColor PixelOfCell(int row, int col) {
        const QImage image = Lattice().grab().toImage();
        // Right of the cell's short texts, inside its outline.
        return image.pixelColor(col * Model().Pitch + Model().Pitch - 3, row * Model().Pitch + 9);
    }
    QString Text(int entry) { return QString::fromStdString(Texts.CatalogText(entry)); }
    // The menu item with the catalogue entry's text.
    QAction* Menu(int entry) {
        for (QAction* action : Window->findChildren<QAction*>())
            if (action->text() == Text(entry))
                return action;
        ADD_FAILURE() << "no menu item " << entry;
        return new QAction(Window.get());
    }
    // Clicks the button of a panel that carries the catalogue entry's text.
    void ClickButton(QWidget* panel, int entry) {
        for (QPushButton* button : panel->findChildren<QPushButton*>())
            if (button->text() == Text(entry))
                return button->click();
        ADD_FAILURE() << "no button " << entry;
    }
};

struct MainWindowTest : ::testing::Test, MainWindowHarness {};

} // namespace lattisim::test
