// The program lattisim: start-up, the main window, the message loop.

#include "app/ui/MainWindow.h"
#include "support/Startup.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

} // namespace

int main(int argc, char** argv) {
    if (!DisplayAvailable()) {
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

    using namespace lattisim;
    const StartupEnvironment environment = StartupEnvironment::Current(ExecutablePath(argv[0]));
    Catalog texts(CatalogPath(environment));
    StartupState startup;
    if (IoResult started = RunStartup(environment, texts, startup); !started) {
        std::fprintf(stderr, "lattisim: %s\n", started.Error.c_str());
        QMessageBox::critical(nullptr, "Lattisim", QString::fromStdString(started.Error));
        return 1;
    }
    QSettings settings;
    MainWindow window(startup, texts, &settings);
    window.show();
    return app.exec();
}
