// The question about a typed value in the real window (a key chosen from the keyboard, the
// exit), and the value kept at SIGTERM and offered at the next start, in-process and by the
// real program.
#include <QAbstractButton>
#include <QtTest/QTest>

#include "app/drop_down_list.h"
#include "edit/edit_fixture.h"
#include "support/gui/program_process.h"
#include "ui/message_dialog.h"

namespace {

// Load stands right under shell, so one step down from shell chooses it. Tests compare the whole
// text with this one to show that nothing was written.
constexpr std::string_view kFile = "[boot]\r\nshell=progman.exe\r\nload=\r\n[desktop]\r\nx=1\r\n";

// The buttons of the question: YES, NO, CANCEL.
constexpr int kYes = 1;
// The ids do not follow the order of the buttons: NO is 3 and CANCEL is 2. In the exit
// confirmation a 2 means NO.
constexpr int kNo = 3;
constexpr int kCancel = 2;

// Presses the message dialog's button with this id.
ModalAnswers::Callback Click(int id, std::string* text = nullptr) {
    // Only the pointer is captured, so the caller's string must live until the question has come
    // up.
    return [id, text](QDialog& dialog) {
        auto* message = qobject_cast<ui::MessageDialog*>(&dialog);
        EXPECT_NE(message, nullptr) << dialog.windowTitle().toStdString();
        // EXPECT_NE does not leave the function, so a dialog of another type has to be turned away
        // here before the pointer is used.
        if (message == nullptr) {
            return 2;
        }
        // The text is read before the click, since the click may end the dialog.
        if (text != nullptr) {
            *text = message->ControlText(1002).toStdString();
        }
        auto* button = qobject_cast<QAbstractButton*>(message->Control(id));
        EXPECT_NE(button, nullptr) << id;
        if (button != nullptr) {
            button->click();
        }
        // The same 2 goes back whichever button was clicked. The test that clicks YES still
        // expects the save, so the click decides the outcome.
        return 2;
    };
}

class UnsavedValueWindowTest : public EditFixture {
  protected:
    void SetUp() override {
        Open(kFile);
        Switches(false, false);
        settings::Settings.ConfirmOnDiscard = 1;
        // KeyDown reaches load only from shell; a failure here keeps the test body from running.
        ASSERT_EQ(Selected(app::ids::IDC_KEYS), "shell");
    }
    void KeyDown() { QTest::keyClick(&Window().List(app::ids::IDC_KEYS), Qt::Key_Down); }
};

TEST_F(UnsavedValueWindowTest, AnotherKeyChosenAsksAndCancelKeepsTheValueAndTheChoice) {
    TypeNewValue("winfile.exe");
    std::string asked;
    // The answer is queued before the key press, because the modal question comes up and is
    // answered inside KeyDown.
    Answers().Answer(Click(kCancel, &asked));
    KeyDown();
    ASSERT_EQ(Answers().Shown().size(), 1u);
    EXPECT_EQ(Answers().Shown()[0].texts.at(1001).toStdString(), "Unsaved Value");
    EXPECT_EQ(asked, "Save the changed value of shell?");
    EXPECT_EQ(Selected(app::ids::IDC_KEYS), "shell");
    EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), "winfile.exe");
    // The edit must still count as changed, or the next KeyDown would move on without asking.
    EXPECT_TRUE(Window().NewValueEdit().isModified());
    EXPECT_EQ(File(), kFile);

    Answers().Answer(Click(kYes));
    KeyDown();
    EXPECT_EQ(Selected(app::ids::IDC_KEYS), "load");
    // The value goes to shell, the key it was typed for, and not to load, which is selected by
    // now.
    EXPECT_EQ(File(), "[boot]\r\nshell=winfile.exe\r\nload=\r\n[desktop]\r\nx=1\r\n");
}

TEST_F(UnsavedValueWindowTest, AtExitTheValueIsAskedAboutBeforeTheExit) {
    settings::Settings.ConfirmOnExit = 1;
    TypeNewValue("winfile.exe");
    Answers().Answer(Click(kCancel));
    EXPECT_FALSE(Window().CloseQuery());
    ASSERT_EQ(Answers().Shown().size(), 1u) << "no exit confirmation after Cancel";

    // Two dialogs follow each other here: NO drops the typed value, then 2 declines the exit.
    // Shown() keeps the earlier question, so the count is 1 + 2 = 3 and the new ones have the
    // indexes 1 and 2.
    Answers().Answer(Click(kNo)).Answer(2);  // the exit declined
    EXPECT_FALSE(Window().CloseQuery());
    ASSERT_EQ(Answers().Shown().size(), 3u);
    EXPECT_EQ(Answers().Shown()[1].texts.at(1001).toStdString(), "Unsaved Value");
    EXPECT_EQ(Answers().Shown()[2].texts.at(1001).toStdString(), "Are you sure you wish to close");
    EXPECT_EQ(File(), kFile);
}

TEST_F(UnsavedValueWindowTest, AtSigtermTheValueIsKeptInTheSettingsAndNotInTheFile) {
    // The blanks at both ends show that the kept value is exact: it is stored in quotes, which
    // hold them.
    TypeNewValue(" winfile.exe ");
    Window().EndWithoutAsking();
    const std::string settings = ReadSettings().value_or("");
    EXPECT_NE(settings.find("[Unsaved Value]\r\nFile=C:\\WINDOWS\\CONTROL.INI\r\nSection=boot\r\n"
                            "Key=shell\r\nValue=\" winfile.exe \"\r\n"),
              std::string::npos)
        << settings;
    EXPECT_EQ(File(), kFile);
}

TEST_F(UnsavedValueWindowTest, NothingIsKeptWithoutATypedChange) {
    // This is the value shell already has, so typing it leaves nothing to keep.
    TypeNewValue("progman.exe");
    Window().EndWithoutAsking();
    EXPECT_EQ(ReadSettings().value_or("").find("Unsaved"), std::string::npos);
}

// The real program: a value kept is offered at the start; restored, it is in the edit as
// typed and unsaved, and a SIGTERM keeps it again. Declined, it is gone. The .INI file never
// changes.
TEST_F(UnsavedValueWindowTest, TheRealProgramOffersItAndKeepsItAgainAtSigterm) {
    DeleteWindow();
    // Serves both as the settings given to the program and as the block expected back after
    // SIGTERM.
    const std::string kept =
        "[Unsaved Value]\r\nFile=C:\\WINDOWS\\CONTROL.INI\r\nSection=boot\r\nKey=shell\r\n"
        "Value=\"winfile.exe\"\r\n";
    const std::string offer =
        "INI Quintell: Unsaved Value A changed value of shell in "
        "C:\\WINDOWS\\CONTROL.INI was not saved. Restore it?";
    WriteSettings({});
    // Confirm Exit is on, yet Terminate must end the program with no exit question answered.
    Prefix().WriteFile(Prefix().WindowsDir() / "QUINTL.INI",
                       "[INI Quintell 1.0x]\r\nConfirm Exit=1\r\n" + kept);
    {
        ProgramProcess program(ProgramProcess::Options().Set("QUINTELL_AUTO_YES", "Unsaved Value"));
        // Waiting for the offer makes sure the signal comes after the value was restored or
        // declined.
        ASSERT_TRUE(program.ErrorsShow(offer)) << program.Errors();
        ASSERT_TRUE(program.Terminate());
        EXPECT_EQ(File(), kFile);
        EXPECT_NE(ReadSettings().value_or("").find(kept), std::string::npos)
            << ReadSettings().value_or("");
    }
    {
        // Starts from the settings the first run left, so the order of the two blocks matters.
        // Without QUINTELL_AUTO_YES the offer is declined.
        ProgramProcess program;
        ASSERT_TRUE(program.ErrorsShow(offer)) << program.Errors();
        ASSERT_TRUE(program.Terminate());
        EXPECT_EQ(ReadSettings().value_or("").find("Unsaved"), std::string::npos);
        EXPECT_EQ(File(), kFile);
    }
}

}  // namespace
