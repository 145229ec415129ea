// The program lattisim: start-up, the main window, the message loop.

#include "desktop/ProgramArguments.h"
#include "desktop/QtTranslation.h"
#include "desktop/mainwindow/MainWindow.h"
#include "text/CatalogEntries.h"
#include "text/DataFolders.h"
#include "text/Startup.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Qt aborts with a message about plugins when there is no screen; say it plainly instead.
bool DisplayAvailable() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::string ExecutablePath(const char* argv0) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::absolute(argv0).string() : self.string();
}

// Says why the program cannot start, on standard error and, unless only checking, in a box.
int StartupFailure(const std::string& message, bool showBox) {
    std::fprintf(stderr, "lattisim: %s\n", message.c_str());
    if (showBox)
        QMessageBox::critical(nullptr, "Lattisim", QString::fromStdString(message));
    return 1;
}

std::string MissingCatalogueMessage(const lattisim::StartupEnvironment& environment) {
    std::string message = std::string("cannot find the catalogue ") + lattisim::CatalogFileName +
                          "; the program is not installed completely. Looked in:";
    for (const std::string& folder : lattisim::DataFolderCandidates(environment))
        message += "\n  " + folder;
    return message;
}

} // namespace

int main(int argc, char** argv) {
    using namespace lattisim;
    if (AsksForCheck(std::vector<std::string>(argv + 1, argv + argc))) {
        // The check builds the window and shows nothing, so it needs no screen: it draws
        // offscreen whatever display the environment names or lacks (a -platform option
        // still wins).
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "lattisim: no display found; on a machine without a screen start "
                     "it as: xvfb-run %s\n",
                     argv[0]);
        return 1;
    }
    QApplication app(argc, argv);
    // The user's settings live under these names: ~/.config/Lattisim/Lattisim.conf.
    QApplication::setOrganizationName("Lattisim");
    QApplication::setApplicationName("Lattisim");
    // Numbers are written and read with "." whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");

    const ProgramArguments arguments =
        ParseProgramArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!arguments.Error.empty() || arguments.Help) {
        if (!arguments.Error.empty())
            std::fprintf(stderr, "lattisim: %s\n", arguments.Error.c_str());
        std::fputs(ProgramUsage, arguments.Help ? stdout : stderr);
        return arguments.Help ? 0 : 2;
    }
    const bool showBoxes = !arguments.Check;

    const StartupEnvironment environment = StartupEnvironment::Current(ExecutablePath(argv[0]));
    const std::optional<std::string> dataFolder = FindDataFolder(environment);
    if (!dataFolder)
        return StartupFailure(MissingCatalogueMessage(environment), showBoxes);
    const LanguageChoice language = ChooseLanguage(*dataFolder, arguments.Language, environment);
    if (!language.Error.empty()) {
        std::fprintf(stderr, "lattisim: %s\n", language.Error.c_str());
        return 2;
    }
    Catalog texts(language.Folder + CatalogFileName);
    // Qt's standard buttons and dialogs speak the catalogue's language too.
    const std::unique_ptr<QTranslator> qtTexts =
        LoadQtTranslation(QString::fromStdString(texts.CatalogText(catalog::CatalogueLanguage)));
    if (qtTexts)
        QCoreApplication::installTranslator(qtTexts.get());
    StartupState startup;
    if (IoResult started = RunStartup(environment, texts, startup); !started)
        return StartupFailure(started.ErrorIn(CatalogWords(texts)), showBoxes);
    startup.ProgramDir = *dataFolder;
    startup.LanguageDir = language.Folder;

    QSettings settings;
    MainWindow window(startup, texts, &settings);
    if (arguments.Check) {
        std::printf("catalogue: %s\ntitle: %s\n", texts.Path().c_str(),
                    window.windowTitle().toStdString().c_str());
        return 0;
    }
    window.show();
    // Loaded once the window is up, so that a refused file's message has its window. A layout
    // holds a parameter set too, so a parameter file given with it comes second.
    if (!arguments.LayoutFile.empty()) {
        const QString layout = QFile::decodeName(arguments.LayoutFile.c_str());
        QTimer::singleShot(0, &window, [&window, layout] { window.LoadLayoutFrom(layout); });
    }
    if (!arguments.ParameterFile.empty()) {
        const QString parameters = QFile::decodeName(arguments.ParameterFile.c_str());
        QTimer::singleShot(0, &window,
                           [&window, parameters] { window.LoadParametersFrom(parameters); });
    }
    return app.exec();
}
