/*
 * Checks the message boxes for errors and questions: texts, buttons, keys, results and icon. Which
 * code type an operation accepts is settled at compile time by concepts. At run time the tests
 * work with an operation's name and a bare number, which OperationNamed turns into a callable that
 * casts the number to the right type. ModalAnswers closes each dialog and keeps what it showed.
 * ShowError gives 1 whatever closed the box, so where the key matters the result is read from that
 * record and not from the return value.
 */
#include "ui/message_dialog.h"

#include <functional>

#include <QApplication>
#include <QTest>

#include "ui/status_bar.h"
#include "ui_test_support.h"

namespace {

using MessageDialogTest = UiTest;

// Each operation takes its own kind of code: a question, a status kind or a bare number does not
// compile where an error is meant, nor the other way round.
template <typename Code>
concept ShowsError = requires(QWidget* w, Code c) {
    // The call is only checked for being well formed and is not run. If it does not compile, the
    // concept is false instead of an error, which is what makes the negative assertions below
    // possible.
    ui::ShowError(w, c);
};
template <typename Code>
concept AsksYesNo = requires(QWidget* w, Code c) {
    ui::AskYesNo(w, c);
};
template <typename Code>
concept AsksRetryCancel = requires(QWidget* w, Code c) {
    ui::AskRetryCancel(w, c);
};
// These positive checks give the negative ones their worth: a concept that was false for every
// type would pass those too. Both questions take the same code type.
static_assert(ShowsError<ui::ErrorCode> && AsksYesNo<ui::QuestionCode> &&
              AsksRetryCancel<ui::QuestionCode>);
// Plain int is included so that a bare number cannot slip in without a cast.
static_assert(!ShowsError<ui::QuestionCode> && !ShowsError<ui::StatusKind> && !ShowsError<int>);
static_assert(!AsksYesNo<ui::ErrorCode> && !AsksYesNo<ui::StatusKind> && !AsksYesNo<int>);
static_assert(!AsksRetryCancel<ui::ErrorCode> && !AsksRetryCancel<int>);

// The tables below hold bare numbers, so that one table covers the three operations and the
// numbers that no table lists; each call casts to the operation's own code type on purpose.
using Operation = std::function<int(QWidget*, int)>;

// The operation is a name for OperationNamed; title and message are the texts expected in the
// controls 1001 and 1002.
struct MessageCase {
    const char* operation;
    int code;
    const char* title;
    const char* message;
};

// Two names are compared and anything else yields AskRetryCancel, so the names in the tables must
// be spelt exactly.
Operation OperationNamed(const std::string& name) {
    if (name == "ShowError") {
        return [](QWidget* parent, int code) {
            return ui::ShowError(parent, static_cast<ui::ErrorCode>(code));
        };
    }
    if (name == "AskYesNo") {
        return [](QWidget* parent, int code) {
            return ui::AskYesNo(parent, static_cast<ui::QuestionCode>(code));
        };
    }
    return [](QWidget* parent, int code) {
        return ui::AskRetryCancel(parent, static_cast<ui::QuestionCode>(code));
    };
}

// Besides the named codes, each operation gets numbers it has no text for. These must still open a
// dialog, with the title "Undefined Error" and a message that differs between errors and
// questions. The number 11 is undefined for both ShowError and AskRetryCancel, since a number
// counts only within its operation.
const MessageCase kCases[] = {
    {"ShowError", int(ui::ERR_SUPPORT_FILES), "Support File Error",
     "Warning: One or more support file(s) are reported invalid or missing from the INI Quintell "
     "default directory.  Select program features may be unavailable."},
    {"ShowError", int(ui::ERR_PATH), "Target .INI Path Error",
     "The selected .INI file cannot be found in the specified directory path.  Please select the "
     "desired file using the drop-down drive, directory, and filename listbox controls."},
    {"ShowError", int(ui::ERR_READ_ONLY), "Target .INI Attribute Error",
     "The target .INI file is tagged with the \"Read Only\" attribute and cannot be edited by INI "
     "Quintell at this time.  The file attribute can be reset from File Manager."},
    {"ShowError", int(ui::ERR_NOT_ARCHIVE), "Target .INI Attribute Error",
     "The target .INI file has a non-Archive file attribute tag and cannot be edited by INI "
     "Quintell at this time.  The file attribute can be reset from File Manager."},
    {"ShowError", int(ui::ERR_FORMAT), "Target .INI Format Error",
     "The selected file does not contain any recognized .INI sections or keynames.  Please make "
     "sure the file is a valid Windows or Windows application .INI file before making changes."},
    {"ShowError", int(ui::ERR_DUP_SECTION), "Section Creation Error",
     "The selected new section already exists in the target file.  INI Quintell is unable to "
     "create duplicate sections in the same file.  Please select a different section name."},
    {"ShowError", int(ui::ERR_DUP_KEY), "Keyname Creation Error",
     "The selected new keyname already exists in the target section.  INI Quintell is unable to "
     "create duplicate keynames in the same section.  Please select a different keyname."},
    {"ShowError", int(ui::ERR_BACKUP), "Backup File Creation Error",
     "INI Quintell is unable to create a backup file for the selected .INI file."},
    {"ShowError", int(ui::ERR_CLIPBOARD_EMPTY), "Clipboard Pasting Error",
     "INI Quintell is unable to retrieve text from the Windows clipboard.  The clipboard may be "
     "empty, or containing non-text data."},
    {"ShowError", int(ui::ERR_CLIPBOARD_BITMAP), "Clipboard Pasting Error",
     "INI Quintell is unable to retrieve text from the Windows clipboard.  The clipboard contains "
     "a bitmap image or other non-text data."},
    {"ShowError", 0, "Undefined Error", "INI Quintell has generated an undefined error condition."},
    {"ShowError", 11, "Undefined Error",
     "INI Quintell has generated an undefined error condition."},
    {"ShowError", 99, "Undefined Error",
     "INI Quintell has generated an undefined error condition."},
    {"AskYesNo", int(ui::ASK_BACKUP_FAILED), "Backup File Creation Error",
     "INI Quintell is unable to create a backup file for the selected .INI file.  Do you wish to "
     "continue with saving the current changes to the original .INI file?"},
    {"AskYesNo", 12, "Undefined Error", "Undefined error requiring user action."},
    {"AskYesNo", 13, "Undefined Error", "Undefined error requiring user action."},
    {"AskRetryCancel", int(ui::ASK_DISK_RETRY), "Disk Access Error",
     "INI Quintell is unable to access a valid disk in the specified drive.  Do you wish to retry "
     "this disk access attempt?"},
    {"AskRetryCancel", 14, "Undefined Error", "Undefined error requiring user action."},
    {"AskRetryCancel", 11, "Undefined Error", "Undefined error requiring user action."},
};

TEST_F(MessageDialogTest, EveryCodeShowsItsTitleAndMessage) {
    for (const MessageCase& c : kCases) {
        ModalAnswers answers;
        answers.Answer(1);
        OperationNamed(c.operation)(nullptr, c.code);
        // Has to stop the test on failure, because the next line takes the first entry without a
        // check.
        ASSERT_EQ(answers.Shown().size(), 1u);
        const ModalAnswers::Dialog& shown = answers.Shown()[0];
        EXPECT_EQ(shown.className, "ui::MessageDialog");
        // The window caption is the same for all codes; the title from the table appears inside
        // the dialog, in control 1001.
        EXPECT_EQ(shown.title, "INI Quintell");
        EXPECT_EQ(shown.texts.at(1001), QString::fromLatin1(c.title)) << c.operation << c.code;
        EXPECT_EQ(shown.texts.at(1002), QString::fromLatin1(c.message)) << c.operation << c.code;
    }
}

// The buttons follow from the operation and not from the code, so 0, for which ShowError has no
// text of its own, is enough here.
TEST_F(MessageDialogTest, ButtonsOfTheThreeResources) {
    struct Case {
        const char* operation;
        const char* first;
        const char* second;  // nullptr: none
    };
    const Case cases[] = {
        {"ShowError", "&OK", nullptr},
        {"AskYesNo", "&YES", "&NO"},
        {"AskRetryCancel", "&RETRY", "&CANCEL"},
    };
    for (const Case& c : cases) {
        ModalAnswers answers;
        answers.Answer(1);
        OperationNamed(c.operation)(nullptr, 0);
        const auto& texts = answers.Shown().at(0).texts;
        EXPECT_EQ(texts.at(1), QString::fromLatin1(c.first));
        if (c.second == nullptr) {
            // An error offers a single button, so the record must have no entry at all for control
            // 2.
            EXPECT_EQ(texts.count(2), 0u) << c.operation;
        } else {
            EXPECT_EQ(texts.at(2), QString::fromLatin1(c.second));
        }
    }
}

TEST_F(MessageDialogTest, QuestionsAnswerTheButtonPressedAndShowErrorAlwaysOne) {
    for (const char* operation : {"AskYesNo", "AskRetryCancel"}) {
        // The answer must come back for these numbers too, whichever text the operation finds for
        // them.
        for (int code : {11, 12, 13}) {
            for (int button : {1, 2}) {
                ModalAnswers answers;
                answers.Answer(button);
                EXPECT_EQ(OperationNamed(operation)(nullptr, code), button)
                    << operation << " " << code;
            }
        }
    }
    ModalAnswers answers;
    // The second box is closed with 2, yet ShowError must still return 1: its result says nothing
    // about how the user left it.
    answers.Answer(1).Answer(2);
    EXPECT_EQ(ui::ShowError(nullptr, ui::ERR_PATH), 1);
    EXPECT_EQ(ui::ShowError(nullptr, ui::ERR_PATH), 1);
}

// Sends a key where the user's key would go: the control with the focus.
void Type(QDialog& dialog, Qt::Key key) {
    // Falls back to the dialog when no control has the focus, so the key is still delivered.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : &dialog, key);
}

TEST_F(MessageDialogTest, EscapeGivesTwoAndEnterTheDefaultButton) {
    for (const char* operation : {"ShowError", "AskYesNo", "AskRetryCancel"}) {
        ModalAnswers answers;
        // The first of the two calls below gets Escape and the second, through the other handler,
        // Return.
        answers.Answer([](QDialog& d) {
            Type(d, Qt::Key_Escape);
            // Shows that the key closed the dialog by itself; the 0 returned afterwards presses
            // nothing.
            EXPECT_FALSE(d.isVisible());
            return 0;
        });
        answers.Answer([](QDialog& d) {
            Type(d, Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
            return 0;
        });
        OperationNamed(operation)(nullptr, 11);
        OperationNamed(operation)(nullptr, 13);
        // Taken from the record because ShowError's return value would be 1 here and hide what
        // Escape did.
        EXPECT_EQ(answers.Shown().at(0).result, 2) << operation;
        EXPECT_EQ(answers.Shown().at(1).result, 1) << operation;
    }
}

TEST_F(MessageDialogTest, ShowsTheRedHandIcon) {
    ModalAnswers answers;
    answers.Answer([](QDialog& d) {
        const QImage image = d.grab().toImage();
        // The icon stands at 167,9 dialog units; its middle shows the hand's red.
        auto& base = static_cast<ui::DialogBase&>(d);
        // With base units of 6 by 12, for example, this is 167 * 6 / 4 = 250 and 9 * 12 / 8 = 13,
        // both truncated.
        const QPoint at = ui::DialogUnitsToPixels(QPoint(167, 9), base.BaseUnits());
        bool red = false;
        // Searches a square of 32 by 32 pixels from that corner and stops at the first pure red
        // one. The test therefore does not depend on the exact drawing, but a red that is even
        // slightly off does not count.
        for (int y = at.y(); y < at.y() + 32 && !red; ++y) {
            for (int x = at.x(); x < at.x() + 32 && !red; ++x) {
                red = image.pixelColor(x, y) == QColor(255, 0, 0);
            }
        }
        EXPECT_TRUE(red);
        return 1;
    });
    ui::ShowError(nullptr, ui::ERR_FORMAT);
}

}  // namespace
