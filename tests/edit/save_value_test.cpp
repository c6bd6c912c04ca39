// Saving, restoring and pasting the value of the chosen key.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include "app/drop_down_list.h"
#include "edit_fixture.h"
#include "platform/ini/line_limit.h"
#include "ui/text_codec.h"

namespace {

// Changes the value of a chosen key in the real main window and checks the bytes on disk, the two
// value fields, the editor state and the dialogs shown. Typed or pasted text stays in the edit
// field until a save takes it. The save then refuses a value the file cannot hold, asks if told
// to, makes the backup, writes, and shows the new value as the original. Restore puts the value
// that was read back into the field. The paste tests share a fixture that opens the same file and
// clears the clipboard afterwards.
constexpr std::string_view kFile =
    "; display settings\r\n"
    "[desktop]\r\n"
    "Pattern=(None)\r\n"
    "\r\n"
    "[boot]\r\n"
    "shell=progman.exe\r\n"
    "network.drv=\r\n";

// The same file after "shell" was saved as explorer.exe: only the value's text changed.
constexpr std::string_view kSaved =
    "; display settings\r\n"
    "[desktop]\r\n"
    "Pattern=(None)\r\n"
    "\r\n"
    "[boot]\r\n"
    "shell=explorer.exe\r\n"
    "network.drv=\r\n";

class SaveValueTest : public EditFixture {};

TEST_F(SaveValueTest, ConfirmationAndBackupDecideWhetherAndHowTheValueIsWritten) {
    struct Case {
        bool confirm;
        int answer;  // to the confirmation
        bool backup;
        bool written;
    };
    // The answer 0 stands in rows without a confirmation and is never queued. The value stays
    // unwritten in the two rows answered 2, and a backup is expected in the two rows that have it
    // switched on and are written.
    const Case cases[] = {
        {false, 0, false, true}, {true, 1, false, true}, {true, 2, false, false},
        {true, 1, true, true},   {true, 2, true, false}, {false, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "confirm " << c.confirm << " answer " << c.answer
                                          << " backup " << c.backup);
        Open(kFile);
        // The section selected after opening is [boot], although [desktop] comes first in the
        // file. The rest of the test relies on it, as it never chooses a section or key itself.
        ASSERT_EQ(Selected(app::ids::IDC_SECTIONS), "[boot]");
        ASSERT_EQ(Selected(app::ids::IDC_KEYS), "shell");
        Switches(c.confirm, c.backup);
        TypeNewValue("explorer.exe");

        std::string statusWhileAsked;
        // Starts as true so that the check below also fails if the callback never ran.
        bool backupBeforeAnswer = true;
        if (c.confirm) {
            // Runs while the question is open, the one moment to see the pending status text and
            // that no backup exists yet. The captured references stay valid because Press returns
            // after the dialog has closed.
            Answers().Answer([&](QDialog&) {
                statusWhileAsked = StatusLeft() + "|" + StatusRight();
                backupBeforeAnswer = Exists(kControlBak);
                return c.answer;
            });
        }
        // Dialogs are counted over the whole test, so a round looks at the increase and at the
        // dialog with this index.
        const std::size_t shownBefore = DialogCount();
        Press(app::ids::IDB_SAVE);

        EXPECT_EQ(File(), c.written ? kSaved : kFile);
        // The backup holds the bytes from before the save, not the new ones.
        EXPECT_EQ(File(kControlBak), c.backup && c.written ? std::string(kFile) : "<missing>");
        EXPECT_EQ(StatusLeft(), "Ready...");
        EXPECT_EQ(StatusRight(), "Please continue.");
        if (c.confirm) {
            ASSERT_EQ(DialogCount(), shownBefore + 1);
            EXPECT_EQ(Caption(shownBefore), "INI Quintell Confirmation");
            EXPECT_EQ(ShownText(shownBefore, 1001),
                      "Ready to make selected changes to CONTROL.INI file.  Awaiting user "
                      "confirmation...");
            EXPECT_EQ(statusWhileAsked, "Changes pending to CONTROL.INI...|Awaiting confirmation.");
            EXPECT_FALSE(backupBeforeAnswer) << "the backup comes after the confirmation";
        } else {
            EXPECT_EQ(DialogCount(), shownBefore);
        }
        if (c.written) {
            EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), "explorer.exe");
            EXPECT_FALSE(Edit().isModified());
        } else {
            // Declined: the typed text stays, still modified, and was taken into NewValue.
            EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), "progman.exe");
            EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), "explorer.exe");
            EXPECT_TRUE(Edit().isModified());
            EXPECT_EQ(State().NewValue.view(), "explorer.exe");
        }
        DeleteWindow();
        // A backup left behind would make the next round fail, since rounds without a backup
        // expect the file to be missing.
        std::filesystem::remove(HostPath(kControlBak));
    }
}

TEST_F(SaveValueTest, AnUntouchedValueLeavesTheFileAsItIs) {
    // Nothing of a long value is lost; one past the line limit cannot be saved at all.
    const std::string longValue(400, 'v');
    const std::string file = "[a]\r\nlong=" + longValue + "\r\nshort=x\r\n";
    Open(file);
    Switches(true, true);
    for (const char* key : {"long", "short"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(ChooseKey(key));
        // The confirmation is accepted in both rounds, so the unchanged file is due to the
        // untouched value and not to a declined question.
        Answers().Answer(1);
        Press(app::ids::IDB_SAVE);
        EXPECT_EQ(File(), file);
        EXPECT_EQ(File(kControlBak), file) << "confirmation and backup still run";
    }
}

TEST_F(SaveValueTest, AnUntouchedSaveKeepsWhatAnotherProgramWroteMeanwhile) {
    Open(kFile);
    Switches(false, false);
    // Replaces the 7 characters of "progman" with 8, giving shell=winfile2.exe on disk while the
    // window still shows progman.exe. Writing the shown value back would undo the other program's
    // change.
    const std::string changed = std::string(kFile).replace(kFile.find("progman"), 7, "winfile2");
    WriteDosFile(kControlIni, changed);
    Press(app::ids::IDB_SAVE);
    EXPECT_EQ(File(), changed);
    // The window reads the file again after the save, so the other program's value appears as the
    // original.
    EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), "winfile2.exe");
}

TEST_F(SaveValueTest, ATypedValueGoesIntoTheFileAsItIsNow) {
    Open(kFile);
    Switches(false, false);
    // Another program adds a key after the file was loaded; the save keeps it.
    std::string changed(kFile);
    // The text ends inside [boot], so the added line becomes a third key of the section being
    // saved.
    changed += "added=1\r\n";
    WriteDosFile(kControlIni, changed);
    TypeNewValue("explorer.exe");
    Press(app::ids::IDB_SAVE);
    EXPECT_EQ(File(), std::string(kSaved) + "added=1\r\n");
}

// A value that is no UTF-8 shows as Windows-1252; an edit of it keeps the bytes of the
// characters the user did not touch, unless a typed character has no byte there.
TEST_F(SaveValueTest, AnEditKeepsTheEncodingOfTheValueShown) {
    // `value` and `saved` are raw file bytes, `appended` is UTF-8 for the text added at the end.
    // With "caf\xE9", an added "à" is stored as the single byte E0, but omega has no such byte, so
    // the whole value turns into UTF-8 and the old E9 becomes C3 A9.
    const struct {
        const char* value;
        const char* appended;
        const char* saved;
    } cases[] = {
        {"caf\xE9", "!", "caf\xE9!"},
        {"caf\xE9", "\xC3\xA0", "caf\xE9\xE0"},          // "à" fits one byte as well
        {"caf\xE9", "\xE2\x82\xAC", "caf\xE9\x80"},      // the euro sign is 80 there
        {"caf\xE9", "\xCE\xA9", "caf\xC3\xA9\xCE\xA9"},  // omega has no byte
        {"\x93q\x94 \x81", "!", "\x93q\x94 \x81!"},  // quotes, and a byte 1252 leaves unassigned
        {"caf\xC3\xA9", "\xC3\xA0", "caf\xC3\xA9\xC3\xA0"},  // UTF-8 stays UTF-8
        {"cafe", "\xC3\xA0", "cafe\xC3\xA0"},
        // "\xC3" and a typed copyright sign would make the bytes of "\xC3\xA9", read as UTF-8.
        {"\xC3", "\xC2\xA9", "\xC3\x83\xC2\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        Open(std::string("[a]\r\nk=") + c.value + "\r\n");
        Switches(false, false);
        // Moves the caret to the end without selecting, so the insertion adds to the value instead
        // of replacing it.
        Edit().end(false);
        Edit().insert(ui::BytesToDisplay(c.appended));
        Press(app::ids::IDB_SAVE);
        EXPECT_EQ(File(), std::string("[a]\r\nk=") + c.saved + "\r\n");
        DeleteWindow();
    }
}

TEST_F(SaveValueTest, RestoreBringsBackTheValueAsRead) {
    Open(kFile);
    Switches(false, false);
    TypeNewValue("explorer.exe");
    // Restore resets three things together: the text, the modified flag and NewValue. The save
    // that follows therefore counts as untouched and leaves the file as it was.
    Press(app::ids::IDB_RESTORE);
    EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), "progman.exe");
    EXPECT_FALSE(Edit().isModified());
    EXPECT_EQ(State().NewValue.view(), "progman.exe");
    EXPECT_EQ(DialogCount(), 0u);
    Press(app::ids::IDB_SAVE);
    EXPECT_EQ(File(), kFile);
}

TEST_F(SaveValueTest, AClearedValueIsWrittenEmptyAndCanBeGivenOneAgain) {
    Open(kFile);
    Switches(false, false);
    TypeNewValue("");
    Press(app::ids::IDB_SAVE);
    std::string expected(kFile);
    // Cuts the 11 characters of "progman.exe", so the expected line is "shell=" with nothing after
    // it. The key itself must survive.
    expected.replace(expected.find("progman.exe"), 11, "");
    EXPECT_EQ(File(), expected);
    EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), "");
    // The field and its buttons have to stay enabled on an empty value, or the key could not be
    // given a value again.
    EXPECT_TRUE(Enabled(app::ids::IDC_NEWVALUE));
    for (int id : {app::ids::IDB_PASTE, app::ids::IDB_RESTORE, app::ids::IDB_SAVE}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    TypeNewValue("progman.exe");
    Press(app::ids::IDB_SAVE);
    EXPECT_EQ(File(), kFile);
}

// "run=" of WIN.INI, the key people most often set: a listed key with an empty value takes one.
TEST_F(SaveValueTest, AnEmptyValueOfWinIniTakesAValue) {
    const std::string win = "[windows]\r\nload=\r\nrun=\r\nBeep=yes\r\n";
    Open(win, kWinIni);
    Switches(false, false);
    ASSERT_TRUE(ChooseSection("windows"));
    // Chosen by name, because load stands before it and is empty as well: writing to the wrong one
    // would otherwise be easy to miss.
    ASSERT_TRUE(ChooseKey("run"));
    ASSERT_TRUE(Enabled(app::ids::IDC_NEWVALUE));
    ASSERT_TRUE(Enabled(app::ids::IDB_SAVE));
    TypeNewValue("calc.exe");
    Press(app::ids::IDB_SAVE);
    EXPECT_EQ(File(kWinIni), "[windows]\r\nload=\r\nrun=calc.exe\r\nBeep=yes\r\n");
    EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), "calc.exe");
    EXPECT_EQ(DialogCount(), 0u);
}

// Values and names past the 255 characters fields once held: shown, edited and saved whole.
TEST_F(SaveValueTest, LongValuesAndKeyNamesAreSavedWhole) {
    // The line is 701 characters long, 300 for the key, one for the equals sign and 400 for the
    // value. Both parts exceed 255, so a cut in either would show in the saved bytes.
    const std::string value(400, 'v');
    const std::string key(300, 'k');
    const std::string file = "[a]\r\n" + key + "=" + value + "\r\n";
    Open(file);
    Switches(false, true);
    ASSERT_EQ(Selected(app::ids::IDC_KEYS), key);
    ASSERT_EQ(Text(app::ids::IDC_NEWVALUE), value);
    Edit().end(false);
    // Sent as key presses, so the text passes through the same typing path and limit as a user's
    // input.
    QTest::keyClicks(&Edit(), "+tail");
    Press(app::ids::IDB_SAVE);
    EXPECT_EQ(File(), "[a]\r\n" + key + "=" + value + "+tail\r\n");
    EXPECT_EQ(File(kControlBak), file);
    EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), value + "+tail");
    EXPECT_EQ(DialogCount(), 0u);
}

// "[x" of a line "[x=1" is a key no write can make: a report of its own, not the one for a name
// the user typed, and the file as it was.
TEST_F(SaveValueTest, AKeyNoWriteCanNameGetsAReportOfItsOwn) {
    const std::string file = "[a]\r\n[x=1\r\n";
    Open(file);
    Switches(false, false);
    // Confirms that the list offers this key at all; without it the save would never get as far as
    // the report.
    ASSERT_EQ(Selected(app::ids::IDC_KEYS), "[x");
    TypeNewValue("2");
    Answers().Answer(1);
    Press(app::ids::IDB_SAVE);
    ASSERT_EQ(DialogCount(), 1u);
    // A name typed for a new key is reported as "Keyname Creation Error" instead, so the title
    // tells the two cases apart.
    EXPECT_EQ(Title(0), "Keyname Save Error");
    EXPECT_EQ(File(), file);
}

TEST_F(SaveValueTest, AValueTheFileCannotHoldIsRefusedBeforeAnyQuestion) {
    Open(kFile);
    Switches(true, true);
    // The blanks at both ends are what gets the value refused.
    TypeNewValue(" padded ");
    Answers().Answer(1);
    Press(app::ids::IDB_SAVE);
    // The confirmation is switched on, yet a single dialog appears and it is the report. So the
    // value is checked before the question is asked and before a backup is made.
    ASSERT_EQ(DialogCount(), 1u);
    EXPECT_EQ(Title(0), "Entry String/Value Error");
    EXPECT_EQ(File(), kFile);
    EXPECT_FALSE(Exists(kControlBak));
    EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), " padded ");
    EXPECT_TRUE(Edit().isModified());
}

TEST_F(SaveValueTest, AVanishedFileIsLeftAloneWithoutAWord) {
    Open(kFile);
    Switches(true, true);
    // Removed after loading, so the window still shows the key and the save command can be
    // pressed. No answer is queued, as neither a question nor a report may appear, and the save
    // must not create the file again.
    std::filesystem::remove(HostPath(kControlIni));
    TypeNewValue("explorer.exe");
    Press(app::ids::IDB_SAVE);
    EXPECT_EQ(DialogCount(), 0u);
    EXPECT_FALSE(Exists(kControlIni));
    EXPECT_FALSE(Exists(kControlBak));
}

TEST_F(SaveValueTest, NothingIsSavedWithoutASelectedKey) {
    Open("[a]\r\nk=v\r\n");
    Switches(false, false);
    TypeNewValue("w");
    // Index -1 clears the selection while the typed "w" stays in the field, so the save has a
    // value but no key to write it to.
    Window().List(app::ids::IDC_KEYS).SelectIndex(-1);
    Press(app::ids::IDB_SAVE);
    EXPECT_EQ(File(), "[a]\r\nk=v\r\n");
    EXPECT_EQ(DialogCount(), 0u);
}

class PasteValueTest : public EditFixture {
  protected:
    // The focus is put on the value field so that every paste test starts from the same place,
    // with shell=progman.exe loaded.
    void SetUp() override {
        Open(kFile);
        Edit().setFocus();
    }
    // The clipboard belongs to the application and outlives the window, so text or an image left
    // there would reach the next test.
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(PasteValueTest, TextGoesInAtTheCaretReplacingTheSelection) {
    QGuiApplication::clipboard()->setText(QStringLiteral("NEW"));
    // The arguments are a start and a length: seven characters go, ".exe" stays, and the result is
    // NEW.exe.
    Edit().setSelection(0, 7);  // "progman"
    Press(app::ids::IDB_PASTE);
    EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), "NEW.exe");
    EXPECT_TRUE(Edit().isModified());
    EXPECT_EQ(State().NewValue.view(), "progman.exe") << "taken only by a save";
    EXPECT_EQ(DialogCount(), 0u);
}

TEST_F(PasteValueTest, OnlyTheFirstLineOfTheClipboardIsTaken) {
    // The cut falls before the carriage return, so no part of the line break may end up in the
    // value.
    QGuiApplication::clipboard()->setText(QStringLiteral("first\r\nsecond"));
    Edit().selectAll();
    Press(app::ids::IDB_PASTE);
    EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), "first");
}

// The limit is the line limit in bytes of the stored text: "é" takes two.
TEST_F(PasteValueTest, ThePasteStopsAtTheTypingLimit) {
    constexpr qsizetype kLimit = static_cast<qsizetype>(platform::ini::kMaxLineLength);
    // Leaves room for exactly four bytes. Of "abcdef" four letters fit; of three "é" with two
    // bytes each, two fit and the third is dropped whole.
    const QString head(kLimit - 4, QLatin1Char('h'));
    const QString e(QChar(0xE9));
    const struct {
        QString shown;
        QString clipboard;
        QString result;
    } cases[] = {
        {QString(), QString(300, QLatin1Char('x')), QString(300, QLatin1Char('x'))},
        {QString(), QString(kLimit + 7, QLatin1Char('x')), QString(kLimit, QLatin1Char('x'))},
        {head, QStringLiteral("abcdef"), head + QStringLiteral("abcd")},
        {head, e + e + e, head + e + e},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard.left(10).toStdString());
        // SetControlText takes stored bytes, so the display text is converted first. Setting the
        // field anew also removes what the previous case pasted.
        Window().SetControlText(app::ids::IDC_NEWVALUE, ui::DisplayToBytes(c.shown));
        QGuiApplication::clipboard()->setText(c.clipboard);
        Edit().end(false);
        Press(app::ids::IDB_PASTE);
        EXPECT_EQ(Edit().text(), c.result) << Edit().text().size();
        EXPECT_TRUE(Edit().isModified());
    }
}

TEST_F(PasteValueTest, AnEmptyClipboardOrAnImageIsReported) {
    const std::string before = Text(app::ids::IDC_NEWVALUE);
    // Both rounds use one window and one list of dialogs, so the count is 1 and then 2, and
    // `round` is also the index of the report.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "empty" : "image");
        if (round == 0) {
            QGuiApplication::clipboard()->clear();
        } else {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            QGuiApplication::clipboard()->setImage(image);
        }
        Answers().Answer(1);
        Press(app::ids::IDB_PASTE);
        ASSERT_EQ(DialogCount(), static_cast<std::size_t>(round + 1));
        EXPECT_EQ(Title(round), "Clipboard Pasting Error");
        EXPECT_EQ(ShownText(round, 1002),
                  "INI Quintell is unable to retrieve text from the Windows clipboard.  The "
                  "clipboard may be empty, or containing non-text data.");
        EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), before);
        // A refused paste must not mark the field as modified, or a later save would treat the
        // untouched value as typed.
        EXPECT_FALSE(Edit().isModified());
    }
}

}  // namespace
