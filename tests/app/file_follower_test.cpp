// The window follows the open file while another program, in a process of its own, changes
// it: no click, the choices and a typed value kept, one refresh for a burst, none for the
// program's own writes. Waits are bounded polls; no test measures time.
#include "app/file_follower.h"

#include <functional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include "edit/edit_fixture.h"
#include "ui/status_bar.h"

namespace {

constexpr std::string_view kFile = "[boot]\r\nshell=progman.exe\r\nload=\r\n[desktop]\r\nx=1\r\n";
constexpr char kCaution[] = "Caution: file changed by another program...";

class FileFollowerTest : public EditFixture {
  protected:
    void SetUp() override {
        Open(kFile);
        Switches(false, false);
        ASSERT_EQ(Selected(app::ids::IDC_KEYS), "shell");
    }

    // Runs `script` in /bin/sh in the Windows directory, as another program would.
    void Elsewhere(const QString& script) {
        QProcess shell;
        shell.setWorkingDirectory(QString::fromStdString(Prefix().WindowsDir().string()));
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        ASSERT_TRUE(shell.waitForFinished(30000));
        ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    }

    // Lets the window run until `done` holds; false after a bound meant for a hung program.
    static bool Eventually(const std::function<bool()>& done) {
        QDeadlineTimer bound(20000);
        while (!done()) {
            if (bound.hasExpired()) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(10);
        }
        return true;
    }
    // Runs the window a while longer, so that a second report would have come.
    static void RunOn() {
        QDeadlineTimer wait(1500);
        while (!wait.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(10);
        }
    }
    int Reports() { return Window().Follower().Reports(); }
};

TEST_F(FileFollowerTest, ASectionAppendedIsListedWithoutAClick) {
    ASSERT_TRUE(ChooseKey("load"));
    TypeNewValue("typed");
    Elsewhere(QStringLiteral("printf '[added]\\r\\nk=1\\r\\n' >> CONTROL.INI"));
    ASSERT_TRUE(Eventually([&] { return Entries(app::ids::IDC_SECTIONS).size() == 3; }));
    EXPECT_EQ(Entries(app::ids::IDC_SECTIONS),
              (std::vector<std::string>{"[added]", "[boot]", "[desktop]"}));
    EXPECT_EQ(Selected(app::ids::IDC_SECTIONS), "[boot]");
    EXPECT_EQ(Selected(app::ids::IDC_KEYS), "load");
    EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), "typed");
    EXPECT_TRUE(Window().NewValueEdit().isModified());
    EXPECT_EQ(StatusLeft(), kCaution);
    EXPECT_EQ(Answers().Shown().size(), 0u) << "a refresh never asks";
}

TEST_F(FileFollowerTest, AValueChangedByARenameIsReadAgain) {
    Elsewhere(QStringLiteral("sed -i 's/progman/other/' CONTROL.INI"));
    ASSERT_TRUE(Eventually([&] { return Text(app::ids::IDC_ORIGINAL) == "other.exe"; }));
    EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), "other.exe");
    EXPECT_EQ(StatusLeft(), kCaution);
    // Replaced by a rename, the file is still followed.
    Elsewhere(QStringLiteral("sed -i 's/other/third/' CONTROL.INI"));
    ASSERT_TRUE(Eventually([&] { return Text(app::ids::IDC_ORIGINAL) == "third.exe"; }));
}

TEST_F(FileFollowerTest, AChosenKeyDeletedChoosesTheFirst) {
    Elsewhere(QStringLiteral("sed -i '/^shell=/d' CONTROL.INI"));
    ASSERT_TRUE(Eventually([&] { return Selected(app::ids::IDC_KEYS) == "load"; }));
    EXPECT_EQ(Entries(app::ids::IDC_KEYS), std::vector<std::string>{"load"});
    EXPECT_EQ(StatusLeft(), kCaution);
    EXPECT_EQ(StatusRight(), "Key shell is gone; the first one is chosen.");
}

TEST_F(FileFollowerTest, AFileDeletedIsClearedFromTheFileDown) {
    Elsewhere(QStringLiteral("rm CONTROL.INI"));
    ASSERT_TRUE(Eventually([&] { return Entries(app::ids::IDC_SECTIONS).empty(); }));
    EXPECT_EQ(StatusLeft(), "Caution: file deleted or renamed by another program...");
    EXPECT_FALSE(Enabled(app::ids::IDC_NEWVALUE));
    EXPECT_EQ(Window().State().FullPath, "C:\\WINDOWS\\*.INI");
}

// A link to the file: a change made through the link's target is followed too.
TEST_F(FileFollowerTest, AFileOpenedThroughALinkIsFollowed) {
    Elsewhere(
        QStringLiteral("mkdir -p real && printf '[t]\\r\\nk=1\\r\\n' > real/T.TXT && "
                       "ln -s real/T.TXT LINKED.INI"));
    Press(app::ids::IDB_FILE_REFRESH);
    ASSERT_TRUE(ChooseFile("LINKED.INI"));
    ASSERT_EQ(Selected(app::ids::IDC_SECTIONS), "[t]");
    Elsewhere(QStringLiteral("sed -i 's/k=1/k=2/' real/T.TXT"));
    ASSERT_TRUE(Eventually([&] { return Text(app::ids::IDC_ORIGINAL) == "2"; }));
}

TEST_F(FileFollowerTest, ABurstOfAHundredChangesGivesOneRefresh) {
    QProcess writer;
    writer.start(QStringLiteral(QUINTL_PROFILE_WRITER),
                 {QStringLiteral("C:\\WINDOWS\\CONTROL.INI"), QStringLiteral("burst"),
                  QStringLiteral("k"), QStringLiteral("100")});
    // The window runs while the writer does.
    ASSERT_TRUE(Eventually([&] { return writer.state() == QProcess::NotRunning; }));
    ASSERT_EQ(writer.exitCode(), 0);
    ASSERT_TRUE(Eventually([&] { return Entries(app::ids::IDC_SECTIONS).size() == 3; }));
    ASSERT_TRUE(ChooseSection("burst"));
    EXPECT_EQ(Entries(app::ids::IDC_KEYS).size(), 100u);
    RunOn();
    EXPECT_EQ(Reports(), 1);
}

TEST_F(FileFollowerTest, OtherFilesOfTheDirectoryDoNotRefresh) {
    Elsewhere(
        QStringLiteral("for i in 1 2 3 4 5; do echo $i > OTHER.INI; mv OTHER.INI O.TXT; done"));
    RunOn();
    EXPECT_EQ(Reports(), 0);
}

TEST_F(FileFollowerTest, TheProgramsOwnWritesDoNotRefresh) {
    TypeNewValue("winfile.exe");
    Press(app::ids::IDB_SAVE);
    ASSERT_EQ(File(), "[boot]\r\nshell=winfile.exe\r\nload=\r\n[desktop]\r\nx=1\r\n");
    RunOn();
    EXPECT_EQ(Reports(), 0);
    EXPECT_NE(StatusLeft(), kCaution);
}

}  // namespace
