// A file handed over from outside while a dialog is up waits for the dialog: the command that
// put it up is still running on the current file.
#include "app/when_no_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "support/gui/main_window_fixture.h"

namespace {

constexpr int kDeadlineMs = 30000;  // a bound for a hang, not a speed check

class WhenNoDialogTest : public MainWindowFixture {};

TEST_F(WhenNoDialogTest, AFileHandedOverDuringADialogOpensAfterIt) {
    WriteDosFile("C:\\WINDOWS\\SYSTEM.INI", "[boot]\r\nshell=progman.exe\r\n");
    WriteDosFile("C:\\WINDOWS\\WIN.INI", "[windows]\r\nload=\r\n");
    app::MainWindow& window = StartWindow(true);
    ASSERT_TRUE(OpenFile("C:\\WINDOWS\\WIN.INI"));

    QDialog dialog(&window);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
    bool ran = false;
    app::WhenNoDialogIsUp(&window, [&] {
        ran = true;
        window.OpenNamedFile("C:\\WINDOWS\\SYSTEM.INI");
    });
    QTest::qWait(350);  // a few rounds of the check
    EXPECT_FALSE(ran);
    EXPECT_EQ(window.State().FileName, "WIN.INI");

    dialog.reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, kDeadlineMs));
    EXPECT_EQ(window.State().FileName, "SYSTEM.INI");
    EXPECT_EQ(window.State().FullPath, "C:\\WINDOWS\\SYSTEM.INI");
}

TEST_F(WhenNoDialogTest, WithoutADialogItRunsAtOnce) {
    app::MainWindow& window = StartWindow();
    bool ran = false;
    app::WhenNoDialogIsUp(&window, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

}  // namespace
