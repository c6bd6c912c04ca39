// main() of every GUI test program: one QApplication on the offscreen platform for all tests,
// with temporary and runtime directories of its own that go when the program ends.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/ini/profile.h"
#include "support/private_temp_dirs.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const PrivateTempDirs dirs;
    platform::ini::EnableChangeWatch();  // as the program turns it on
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
