// The Edit menu in the window: undo and redo of a saved value, a new key and a deleted section,
// byte for byte, by their keys; Find by Ctrl+F; the restore from the backup.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include "app/edit_dialogs.h"
#include "edit_fixture.h"
#include "ui/dialog_base.h"
#include "ui/text_codec.h"

namespace {

// [boot] has two keys, one with an empty value, and "progman" occurs once in the whole file. The
// search tests rely on that single hit, and the restore test on network.drv being missing from its
// backup.
constexpr std::string_view kFile =
    "; display settings\r\n"
    "[desktop]\r\n"
    "Pattern=(None)\r\n"
    "\r\n"
    "[boot]\r\n"
    "shell=progman.exe\r\n"
    "network.drv=\r\n";

class UndoWindowTest : public EditFixture {
  protected:
    // The window shown and active, so that its keys reach it, with the file chosen.
    void OpenShown(std::string_view bytes) {
        WriteDosFile(kControlIni, bytes);
        StartWindow(true);
        ASSERT_TRUE(ChooseFile("CONTROL.INI"));
        // Confirmation is off by default here, so an undo or redo runs without a dialog until a
        // test turns the question on.
        Switches(false, false);
    }
    // A key pressed where the focus is, as the user presses it. A dialog answered in the test
    // leaves no window active, as the window manager would make the main window again.
    void Keys(QKeyCombination keys) {
        if (!Window().isActiveWindow()) {
            Window().activateWindow();
            // Activation arrives through the event loop, so the key may go out only after the
            // wait. Sent earlier, a window shortcut would not fire.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        }
        // Without a focused widget the window itself takes the key, which is still enough for its
        // menu shortcuts.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &Window(), keys.key(),
                        keys.keyboardModifiers());
    }
    // Addresses the items by position: the Edit menu is second in the menu bar, and in it 0 is
    // undo and 1 is redo. A new item put before these shifts the indexes used by the tests.
    QAction* EditItem(int index) {
        QMenu* edit = Window().menuBar()->actions().at(1)->menu();
        return edit->actions().at(index);
    }
};

ModalAnswers::Callback Typing(std::vector<std::pair<int, std::string>> fields) {
    // The callback holds its own copy of the fields, as it runs when the dialog opens, after this
    // function has returned.
    return [fields](QDialog& dialog) {
        auto* base = qobject_cast<ui::DialogBase*>(&dialog);
        for (const auto& [id, text] : fields) {
            auto* edit = base != nullptr ? qobject_cast<QLineEdit*>(base->Control(id)) : nullptr;
            EXPECT_NE(edit, nullptr) << id;
            if (edit != nullptr) {
                edit->setText(ui::BytesToDisplay(text));
            }
        }
        return 1;
    };
}

TEST_F(UndoWindowTest, ASavedValueIsUndoneAndRedoneByTheKeysInTheValueField) {
    OpenShown(kFile);
    ASSERT_TRUE(ChooseSection("boot"));
    ASSERT_TRUE(ChooseKey("shell"));
    // Nothing has been saved yet, so there is no step to undo.
    EXPECT_FALSE(EditItem(0)->isEnabled());
    TypeNewValue("explorer.exe");
    Press(app::ids::IDB_SAVE);
    const std::string saved = File();
    // Guards the comparisons below: if the save had changed nothing, the undo and redo checks
    // could not tell the two states apart.
    ASSERT_NE(saved, kFile);
    EXPECT_TRUE(EditItem(0)->isEnabled());
    EXPECT_FALSE(EditItem(1)->isEnabled());

    // The value field has an undo of its own for Ctrl+Z. With the focus there, the key must still
    // reach the undo of the file once the typed text has been saved.
    Edit().setFocus();
    Keys(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(File(), kFile);
    EXPECT_EQ(StatusLeft(), "Undone: the save of shell in [boot].");
    EXPECT_EQ(Selected(app::ids::IDC_KEYS), "shell");
    // The undo reloads the entry, so the field shows the old value again and not the text typed
    // before the save.
    EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), "progman.exe");
    EXPECT_TRUE(EditItem(1)->isEnabled());

    Keys(Qt::CTRL | Qt::Key_Y);
    EXPECT_EQ(File(), saved);
    EXPECT_EQ(StatusLeft(), "Redone: the save of shell in [boot].");
    EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), "explorer.exe");
    Keys(Qt::CTRL | Qt::Key_Z);
    // Ctrl+Shift+Z is a second key for redo, so after another undo it must give the same bytes as
    // Ctrl+Y did.
    Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(File(), saved);
    EXPECT_EQ(DialogCount(), 0u);
}

TEST_F(UndoWindowTest, TypingInTheValueFieldIsUndoneThereFirst) {
    OpenShown(kFile);
    ASSERT_TRUE(ChooseSection("boot"));
    ASSERT_TRUE(ChooseKey("shell"));
    Edit().setFocus();
    // The letter is typed but not saved, so Ctrl+Z has something to take back in the field itself.
    // The file check confirms that the key did not also act on the file.
    QTest::keyClicks(&Edit(), "x");
    Keys(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(Edit().text().toStdString(), "progman.exe");
    EXPECT_EQ(File(), kFile);
}

TEST_F(UndoWindowTest, ANewKeyIsUndoneAndRedoneWithTheConfirmationNamingIt) {
    OpenShown(kFile);
    ASSERT_TRUE(ChooseSection("desktop"));
    Answers().Answer(Typing({{1005, "Wallpaper"}, {1006, "tiles.bmp"}}));
    Press(app::ids::IDB_KEY_NEW);
    const std::string added = File();
    ASSERT_NE(added.find("Wallpaper=tiles.bmp\r\n"), std::string::npos);

    // Confirmation is turned on after the key was added, so the question belongs to the undo. The
    // answer has to be queued before the key is pressed, as the dialog opens during the key press.
    Switches(true, false);
    Answers().Answer(1);
    const std::size_t before = DialogCount();
    Keys(Qt::CTRL | Qt::Key_Z);
    ASSERT_EQ(DialogCount(), before + 1);
    // The expected text comes from the program's own function, so the test pins the name of the
    // step and not the wording around it.
    EXPECT_EQ(ShownText(before, 1001),
              app::ConfirmUndoText(true, "the new key Wallpaper in [desktop]"));
    EXPECT_EQ(File(), kFile);
    EXPECT_EQ(Selected(app::ids::IDC_SECTIONS), "[desktop]");

    // Redo asks as well and uses up an answer of its own. Keys() first makes the window active
    // again after the dialog just closed.
    Answers().Answer(1);
    Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(File(), added);
    EXPECT_EQ(Selected(app::ids::IDC_KEYS), "Wallpaper");
}

TEST_F(UndoWindowTest, ADeletedSectionIsUndoneAndRedoneFromTheMenu) {
    OpenShown(kFile);
    ASSERT_TRUE(ChooseSection("desktop"));
    Press(app::ids::IDB_SECTION_DELETE);
    const std::string deleted = File();
    ASSERT_EQ(deleted.find("[desktop]"), std::string::npos);

    // Triggering the action goes past the shortcut and the focus, so this covers the menu path
    // alone.
    EditItem(0)->trigger();
    EXPECT_EQ(File(), kFile);
    // The undo brings back the selection along with the lines: the section returns to the list and
    // is chosen with its first key.
    EXPECT_EQ(Selected(app::ids::IDC_SECTIONS), "[desktop]");
    EXPECT_EQ(Selected(app::ids::IDC_KEYS), "Pattern");
    EditItem(1)->trigger();
    EXPECT_EQ(File(), deleted);
}

TEST_F(UndoWindowTest, AnUndoOfLinesAnotherProgramChangedIsRefused) {
    OpenShown(kFile);
    ASSERT_TRUE(ChooseSection("boot"));
    ASSERT_TRUE(ChooseKey("shell"));
    TypeNewValue("explorer.exe");
    Press(app::ids::IDB_SAVE);
    std::string theirs = File();
    // 12 is the length of "explorer.exe". The replacement changes the very line that the save
    // wrote, so the undo no longer finds what it would take back.
    theirs.replace(theirs.find("explorer.exe"), 12, "winfile.exe");
    WriteDosFile(kControlIni, theirs);

    // This closes the refusal message. Confirmation is off, so it is the single dialog.
    Answers().Answer(1);
    Keys(Qt::CTRL | Qt::Key_Z);
    ASSERT_EQ(DialogCount(), 1u);
    EXPECT_EQ(Title(0), "Undo Refused");
    EXPECT_EQ(File(), theirs);
    // A refused undo is not used up and stays available.
    EXPECT_TRUE(EditItem(0)->isEnabled());
}

TEST_F(UndoWindowTest, CtrlFFindsAValueInAnotherSectionAndChoosesIt) {
    OpenShown(kFile);
    ASSERT_TRUE(ChooseSection("desktop"));
    ASSERT_EQ(Selected(app::ids::IDC_SECTIONS), "[desktop]");
    // The file has "progman" in small letters, so a hit also shows that the search ignores case.
    // The start is in [desktop], so the search has to cross into another section.
    Answers().Answer(Typing({{app::kFindText, "PROGMAN"}}));
    Keys(Qt::CTRL | Qt::Key_F);
    ASSERT_EQ(DialogCount(), 1u);
    EXPECT_EQ(Caption(0), "Find");
    EXPECT_EQ(Selected(app::ids::IDC_SECTIONS), "[boot]");
    EXPECT_EQ(Selected(app::ids::IDC_KEYS), "shell");
    EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), "progman.exe");
    EXPECT_EQ(StatusLeft(), "Found: PROGMAN");

    // F3 goes on: nothing else holds it, so the search comes round to the same entry.
    Keys(Qt::Key_F3);
    EXPECT_EQ(Selected(app::ids::IDC_KEYS), "shell");
    EXPECT_EQ(StatusLeft(), "Found from the top of the file: PROGMAN");
    EXPECT_EQ(File(), kFile);
}

TEST_F(UndoWindowTest, TheDirectorySearchListsHitsAndOpensTheChosenOne) {
    // A second file with the same word in a value gives the search a hit outside the chosen file.
    WriteDosFile("C:\\WINDOWS\\OTHER.INI", "[fonts]\r\nArial=progman.fon\r\n");
    OpenShown(kFile);
    // The answers are used in order: the first fills the Find dialog and ticks the box for every
    // file, the second picks from the list of hits.
    Answers()
        .Answer([](QDialog& dialog) {
            auto* base = qobject_cast<ui::DialogBase*>(&dialog);
            qobject_cast<QLineEdit*>(base->Control(app::kFindText))->setText("progman");
            qobject_cast<QCheckBox*>(base->Control(app::kFindEveryFile))->setChecked(true);
            return 1;
        })
        .Answer([](QDialog& dialog) {
            auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("hits"));
            EXPECT_NE(list, nullptr);
            if (list == nullptr) {
                // Declines the dialog, so that a missing list fails the test without being
                // dereferenced below.
                return 2;
            }
            // One hit is shell in CONTROL.INI, the other is Arial in OTHER.INI, which comes
            // second.
            EXPECT_EQ(list->topLevelItemCount(), 2);
            QTreeWidgetItem* other = list->topLevelItem(1);
            EXPECT_EQ(other->text(0).toStdString(), "OTHER.INI");
            EXPECT_EQ(other->text(1).toStdString(), "fonts");
            EXPECT_EQ(other->text(2).toStdString(), "Arial");
            EXPECT_EQ(other->text(3).toStdString(), "progman.fon");
            // Accepting the dialog opens the current row, so it is set before returning 1.
            list->setCurrentItem(other);
            return 1;
        });
    Press(app::ids::CM_FIND);
    EXPECT_EQ(Selected(app::ids::IDC_FILES), "OTHER.INI");
    EXPECT_EQ(Selected(app::ids::IDC_KEYS), "Arial");
    EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), "progman.fon");
}

TEST_F(UndoWindowTest, ARestoreShowsItsDifferencesFirstAndCanBeUndone) {
    // Differs from kFile in two ways: Pattern has another value and network.drv is absent. This
    // gives the comparison one changed and one removed entry.
    const std::string backup =
        "; display settings\r\n[desktop]\r\nPattern=Boxes\r\n\r\n[boot]\r\nshell=progman.exe\r\n";
    // The backup is on disk before the window starts, and the restore item is enabled because of
    // it.
    WriteDosFile(kControlBak, backup);
    OpenShown(kFile);
    QAction* restore = Window().FileMenu().actions().first();
    EXPECT_TRUE(restore->isEnabled());

    std::string entries, lines, fileWhileAsked;
    // The texts and the file are read while the dialog is open. The comparison belongs to the
    // dialog, and the file is rewritten after the answer, so both are out of reach later.
    Answers().Answer([&](QDialog& dialog) {
        entries = dialog.findChild<QPlainTextEdit*>(QStringLiteral("entries"))
                      ->toPlainText()
                      .toStdString();
        lines =
            dialog.findChild<QPlainTextEdit*>(QStringLiteral("lines"))->toPlainText().toStdString();
        fileWhileAsked = File();
        return 1;
    });
    restore->trigger();
    ASSERT_EQ(DialogCount(), 1u);
    EXPECT_EQ(Caption(0), "Restore from Backup");
    // Showing the differences must not touch the file yet.
    EXPECT_EQ(fileWhileAsked, kFile);
    // The direction is from the current file to the backup: "~" marks a change with the old value
    // first, and "-" marks an entry that the restore takes away.
    EXPECT_EQ(entries,
              "~ [desktop]\n    ~ Pattern=(None)  ->  Boxes\n~ [boot]\n    - network.drv=\n");
    EXPECT_NE(lines.find("- Pattern=(None)\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("+ Pattern=Boxes\n"), std::string::npos) << lines;
    EXPECT_EQ(File(), backup);
    EXPECT_EQ(StatusLeft(), "Restored from CONTROL.BAK.");

    // The whole restore is one step, so a single undo brings back both the old Pattern value and
    // the network.drv line.
    Keys(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(File(), kFile);
}

}  // namespace
