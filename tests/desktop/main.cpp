// Widget tests run in one process with a real application object. Listing the tests (done by
// the build) must not need a display, so the application is created only to run them.

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // The windows keep the user's settings; the tests keep theirs in a folder of their own,
    // fresh for every run, and never touch the real ones.
    QTemporaryDir settings;
    if (!settings.isValid() || setenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit(), 1) != 0)
        return 1;
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
