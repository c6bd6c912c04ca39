// Set-up, placement, close query, move and destroy handlers of the real main window.
#include <QCoreApplication>
#include <QMenu>
#include <QMoveEvent>
#include <QSignalSpy>
#include <QTest>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "services/screen.h"
#include "settings/program_settings.h"
#include "support/gui/main_window_fixture.h"
#include "support/gui/modal_answers.h"
#include "ui/bit_button.h"

namespace {

using namespace app::ids;

// Runs each test on a pretended screen of 1024 x 768, so that the centred position is a fixed
// number. Tests write the stored settings first and start the window afterwards, because set-up
// reads them; what the window saved is then looked up in the settings file.
class WindowSetupTest : public MainWindowFixture {
  protected:
    WindowSetupTest() { services::SetScreenSizeOverride(QSize(1024, 768)); }
    // The override is shared by the whole process and would otherwise reach the tests that run
    // after this one.
    ~WindowSetupTest() override { services::SetScreenSizeOverride(std::nullopt); }

    // The settings as a user left them, on this screen unless told otherwise.
    void WriteStoredSettings(int xPos, int yPos, int confirmExit, int xRes = 1024, int yRes = 768) {
        WriteSettings({"Last Path 1=", "Last Path 2=", "Last Path 3=", "Last Path 4=",
                       "XRes=" + std::to_string(xRes), "YRes=" + std::to_string(yRes),
                       "XPos=" + std::to_string(xPos), "YPos=" + std::to_string(yPos),
                       "Confirm Exit=" + std::to_string(confirmExit), "Font Style=1"});
    }

    // Matches a whole line through the line ends on both sides, so XPos=7 is not found in XPos=70.
    // A missing settings file gives false.
    bool SettingsHave(const std::string& line) {
        const auto text = ReadSettings();
        return text && text->find("\r\n" + line + "\r\n") != std::string::npos;
    }

    // For a window of 528 x 280 this is (512 - 264, 384 - 140) = (248, 244).
    static constexpr QPoint kCentre{1024 / 2 - 528 / 2, 768 / 2 - 280 / 2};
};

TEST_F(WindowSetupTest, FirstRunWritesTheSettingsFileAndCentresTheWindow) {
    ASSERT_FALSE(ReadSettings().has_value());
    app::MainWindow& w = StartWindow();
    ASSERT_TRUE(ReadSettings().has_value());
    // The file still has -101, the mark for centring, while the settings in memory already hold
    // the centred position: the file was written before the window was placed, and the new
    // position reaches it only with a later save.
    EXPECT_TRUE(SettingsHave("XPos=-101"));
    EXPECT_TRUE(SettingsHave("AutoLoad Context Help=0"));
    EXPECT_EQ(w.pos(), kCentre);
    // The placement counts as a move.
    EXPECT_EQ(settings::Settings.XPos, kCentre.x());
    EXPECT_EQ(settings::Settings.YPos, kCentre.y());

    EXPECT_EQ(w.State().FullPath.view(), "C:\\WINDOWS\\WIN.INI");
    EXPECT_EQ(w.State().FileName.view(), "WIN.INI");
    EXPECT_EQ(StatusLeft(), "Ready...");
    EXPECT_EQ(StatusRight(), "Please continue.");
    EXPECT_EQ(Text(IDC_PATH), "C:\\WINDOWS\\*.INI");
    for (int id : {IDC_SECTIONS, IDC_KEYS, IDC_NEWVALUE, IDB_SAVE, IDB_KEY_NEW}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
}

TEST_F(WindowSetupTest, PlacementFollowsTheStoredPositionOnTheSameScreen) {
    struct Case {
        int xPos, yPos, xRes, yRes;
        QPoint expected;
    };
    // The stored position counts only if both XRes and YRes match the screen, and it gives way to
    // the centre only if both coordinates are -101.
    const Case cases[] = {
        {40, 50, 1024, 768, {40, 50}},
        {-101, 200, 1024, 768, {-101, 200}},  // only one of them says centre
        {200, -101, 1024, 768, {200, -101}},
        {-101, -101, 1024, 768, kCentre},
        {2000, 3000, 1024, 768, {2000, 3000}},  // off the screen, as stored
        {40, 50, 800, 768, kCentre},            // another screen: centred whatever the position
        {40, 50, 1024, 600, kCentre},
    };
    for (const Case& c : cases) {
        WriteStoredSettings(c.xPos, c.yPos, 0, c.xRes, c.yRes);
        EXPECT_EQ(StartWindow().pos(), c.expected) << c.xPos << ", " << c.yPos;
        // The next case needs a new window, since placement happens at set-up.
        DeleteWindow();
    }
}

TEST_F(WindowSetupTest, ClosingNotesTheScreenAndThePositionAndSavesWithoutAQuestion) {
    // Stored for 800 x 600, so the window ignores 40, 50 and starts centred. Closing must then
    // replace all four numbers: 1024, 768, 248 and 244.
    WriteStoredSettings(40, 50, 0, 800, 600);
    app::MainWindow& w = StartWindow();
    ASSERT_EQ(w.pos(), kCentre);
    // The spy has to be connected before the close, which emits the signal.
    QSignalSpy quit(&w, &app::MainWindow::quitRequested);
    EXPECT_TRUE(w.close());  // no dialog is answered: none may come up
    EXPECT_TRUE(SettingsHave("XRes=1024"));
    EXPECT_TRUE(SettingsHave("YRes=768"));
    EXPECT_TRUE(SettingsHave("XPos=" + std::to_string(kCentre.x())));
    EXPECT_TRUE(SettingsHave("YPos=" + std::to_string(kCentre.y())));
    // The destroy handler ran: fonts released, buttons gone, the loop may end.
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(w.DisplayFont(1), nullptr);
    EXPECT_TRUE(w.findChildren<ui::BitButton*>().isEmpty());
}

TEST_F(WindowSetupTest, ClosingWhileMinimisedKeepsThePositionFromBefore) {
    WriteStoredSettings(40, 50, 0);
    app::MainWindow& w = StartWindow(true);
    w.move(70, 80);
    // Move events may arrive late from the platform, so the test waits until the handler has noted
    // 70, 80 before it minimises the window.
    QTRY_COMPARE(settings::Settings.XPos, 70);
    QTRY_COMPARE(settings::Settings.YPos, 80);
    w.showMinimized();
    QTRY_VERIFY(w.isMinimized());
    // The platform moves the minimised window where it shows its icon.
    w.move(0, 0);
    // Sent by hand so that the handler surely sees a move to 0, 0 while minimised, whether or not
    // the platform reports one.
    QMoveEvent moved(QPoint(0, 0), QPoint(70, 80));
    QCoreApplication::sendEvent(&w, &moved);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(SettingsHave("XPos=70"));
    EXPECT_TRUE(SettingsHave("YPos=80"));
}

TEST_F(WindowSetupTest, AnsweringNoKeepsEverythingAsItWas) {
    WriteDosFile("C:\\WINDOWS\\CONTROL.INI", "[a]\r\nk=v\r\n");
    WriteStoredSettings(40, 50, 1);
    app::MainWindow& w = StartWindow();
    // Changes the state after the settings were stored, so a save by the refused close would show
    // up as a difference in the file.
    ASSERT_TRUE(ChooseFile("CONTROL.INI"));
    // A copy, not a reference: it is compared entry by entry once the close was refused.
    const auto recentBefore = settings::RecentPaths;
    const auto settingsBefore = ReadSettings();

    {
        ModalAnswers answers;
        answers.Answer(2);  // "&NO"
        EXPECT_FALSE(w.close());
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].texts.at(1001), "Are you sure you wish to close");
        EXPECT_EQ(answers.Shown()[0].texts.at(1002), "Ini Quintell at this time?");
    }
    // After NO nothing is written at all, not even the newly chosen file.
    EXPECT_EQ(ReadSettings(), settingsBefore);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(settings::RecentPaths[k].view(), recentBefore[k].view());
    }
    // The fonts and the exit button are still there, so the destroy handler did not run.
    EXPECT_NE(w.DisplayFont(1), nullptr);
    EXPECT_TRUE(Enabled(IDB_EXIT));

    ModalAnswers answers;
    answers.Answer(1);  // "&YES"
    EXPECT_TRUE(w.close());
    // The stored entry was empty, so this path can only come from the save made by the accepted
    // close.
    EXPECT_TRUE(SettingsHave("Last Path 1=C:\\WINDOWS\\CONTROL.INI"));
}

TEST_F(WindowSetupTest, ExitButtonAndMenuItemRunTheCloseQuery) {
    WriteStoredSettings(40, 50, 1);
    app::MainWindow& w = StartWindow(true);
    QSignalSpy quit(&w, &app::MainWindow::quitRequested);
    {
        ModalAnswers answers;
        answers.Answer(2);
        Press(IDB_EXIT);
        EXPECT_EQ(answers.Shown().size(), 1u);
    }
    {
        ModalAnswers answers;
        answers.Answer(2);
        // Exit is taken as the last item of the File menu; the check of its command id catches a
        // change in the order.
        QAction* exit = w.FileMenu().actions().last();
        ASSERT_EQ(exit->data().toInt(), CM_EXIT);
        exit->trigger();
        EXPECT_EQ(answers.Shown().size(), 1u);
    }
    EXPECT_TRUE(w.isVisible());
    // Both refused closes must leave the signal unsent, so that the count of 1 at the end belongs
    // to the accepted one.
    EXPECT_EQ(quit.count(), 0);

    ModalAnswers answers;
    answers.Answer(1);
    Press(IDB_EXIT);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(quit.count(), 1);
}

// The destroy handler deletes the very button whose command closed the window.
TEST_F(WindowSetupTest, ClickingTheExitButtonClosesTheWindowItDestroys) {
    // With Confirm Exit at 0 no dialog comes between the click and the destruction.
    WriteStoredSettings(40, 50, 0);
    app::MainWindow& w = StartWindow(true);
    QSignalSpy quit(&w, &app::MainWindow::quitRequested);
    // A real mouse click, so the button's own event handling is still under way when its command
    // closes the window.
    QTest::mouseClick(&w.Button(IDB_EXIT), Qt::LeftButton);
    QTRY_COMPARE(quit.count(), 1);
    QCoreApplication::sendPostedEvents();
    // Deferred deletions are asked for by type, since a plain sendPostedEvents may leave them for
    // the event loop. Only after this can the search for buttons be relied on to come back empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.findChildren<ui::BitButton*>().isEmpty());
}

}  // namespace
