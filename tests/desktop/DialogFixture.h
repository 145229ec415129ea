#pragma once

// What the tests of the small dialogs share: the program's own catalogue, and a way to act on
// a dialog once its modal exec has shown it.

#include "text/Catalog.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lattisim::test {

struct DialogTest : ::testing::Test {
    Catalog Texts{std::string(LATTISIM_DATA_DIR) + "/Lattisim.ini"};

    QString Text(int entry) { return QString::fromStdString(Texts.CatalogText(entry)); }
};

// Runs `action` once a modal exec has shown the dialog, or after two seconds in any case, so
// that a dialog that fails to show cannot hang the test.
inline void WhenShown(QDialog& dialog, std::function<void()> action) {
    auto* poll = new QTimer(&dialog);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &dialog, action, polls = 0]() mutable {
        if (dialog.isVisible() || ++polls > 200) {
            poll->stop();
            poll->deleteLater();
            action();
        }
    });
    poll->start(10);
}

} // namespace lattisim::test
