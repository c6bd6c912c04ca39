// The keyboard in the program's dialogs: bare mnemonic letters, Enter, and the check boxes
// reached by arrow keys rather than Tab.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "settings/program_settings.h"
#include "support/gui/modal_answers.h"
#include "ui/config_dialog.h"
#include "ui/dialog_base.h"
#include "ui/dialog_template.h"
#include "ui/input_dialog.h"
#include "ui/lines_dialog.h"
#include "ui/modal.h"

namespace {

// Looks the focus up anew on each call, so a series of keys follows the focus as it moves. With
// nothing focused the key goes to the dialog itself.
QWidget* Focused(QDialog& dialog) {
    QWidget* target = QApplication::focusWidget();
    return target != nullptr ? target : &dialog;
}

// Types one key where the focus is, as a user does; answers 0 so the key must close it.
ModalAnswers::Callback Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Captures by value, because the callback runs after Press has returned.
    return [key, mods](QDialog& d) {
        QTest::keyClick(Focused(d), key, mods);
        return 0;
    };
}

TEST(DialogKeysTest, ABareMnemonicLetterPressesItsButton) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int result;
    };
    // Result 1 is yes and 2 is no. Shift and Alt must make no difference to the bare letter.
    for (const Case c : {Case{"exit N", Qt::Key_N, Qt::NoModifier, 2},
                         Case{"exit Y", Qt::Key_Y, Qt::NoModifier, 1},
                         Case{"exit Shift+N", Qt::Key_N, Qt::ShiftModifier, 2},
                         Case{"exit Alt+N", Qt::Key_N, Qt::AltModifier, 2}}) {
        ModalAnswers answers;
        answers.Answer(Press(c.key, c.mods));
        EXPECT_EQ(ui::ConfirmExit(nullptr), c.result) << c.name;
    }
    // "&OK" and "&CANCEL CHANGE" of the editing confirmations.
    for (const Case c : {Case{"save O", Qt::Key_O, Qt::NoModifier, 1},
                         Case{"save C", Qt::Key_C, Qt::NoModifier, 2}}) {
        ModalAnswers answers;
        answers.Answer(Press(c.key, c.mods));
        EXPECT_EQ(ui::ConfirmSave(nullptr, "A.INI"), c.result) << c.name;
    }
}

TEST(DialogKeysTest, LettersInAnEditFieldAreTypedNotPressed) {
    ModalAnswers answers;
    QString typed;
    answers.Answer([&typed](QDialog& d) {
        auto* edit = qobject_cast<QLineEdit*>(static_cast<ui::DialogBase&>(d).Control(1002));
        edit->setFocus();
        QTest::keyClicks(edit, "Colors");  // C is CANCEL's, O is OK's letter
        // Copied while the dialog is still open, since its edit field may not be used after the
        // call that shows it.
        typed = edit->text();
        return 2;
    });
    ui::SectionInput record;
    ui::AskNewSection(nullptr, record);
    EXPECT_EQ(typed, "Colors");
    // The 2 is the callback's own answer. Had the o in "Colors" pressed OK, the result would be 1.
    EXPECT_EQ(answers.Shown().at(0).result, 2);
}

TEST(DialogKeysTest, TheExitQuestionShowsNoDefaultButtonYetEnterPressesTheFocusedOne) {
    // The buttons' ids are also their results, so the id that gets the focus is the answer
    // expected from Enter.
    for (int focus : {1, 2}) {
        ModalAnswers answers;
        answers.Answer([focus](QDialog& d) {
            auto& base = static_cast<ui::DialogBase&>(d);
            auto* yes = qobject_cast<QPushButton*>(base.Control(1));
            auto* no = qobject_cast<QPushButton*>(base.Control(2));
            base.Control(focus)->setFocus(Qt::TabFocusReason);
            // Checked with the focus already set, because a push button in a dialog can become the
            // default one by taking the focus.
            EXPECT_FALSE(yes->isDefault());
            EXPECT_FALSE(no->isDefault());
            QTest::keyClick(Focused(d), Qt::Key_Return);
            return 0;
        });
        EXPECT_EQ(ui::ConfirmExit(nullptr), focus);
    }
}

TEST(DialogKeysTest, ConfirmationCheckBoxesAfterTheFirstAreReachedByArrowsNotTab) {
    ModalAnswers answers;
    std::vector<int> tabbed;
    std::vector<int> arrowed;
    answers.Answer([&](QDialog& d) {
        auto& base = static_cast<ui::DialogBase&>(d);
        // Finds the id of a control from its widget; 0 means that the focus is on none of the
        // dialog's controls.
        const auto idOf = [&base](QWidget* w) {
            for (const auto& [id, control] : base.Controls()) {
                if (control == w) {
                    return id;
                }
            }
            return 0;
        };
        base.Control(1001)->setFocus(Qt::TabFocusReason);
        // Each Tab leaves the group it is in: from 1001 past the other confirmations to 1005, then
        // to the checked extension 1006, then to the checked style 1009.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(Focused(d), Qt::Key_Tab);
            tabbed.push_back(idOf(QApplication::focusWidget()));
        }
        // Back to the first box, so that the arrows start from a known place and not from where
        // Tab ended.
        base.Control(1001)->setFocus(Qt::TabFocusReason);
        // From 1001 the first three keys reach 1002, 1003 and 1004. The fourth wraps round to
        // 1001, and Up wraps back to 1004.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(Focused(d), key);
            arrowed.push_back(idOf(QApplication::focusWidget()));
        }
        // The letter of a box without a tab stop still reaches it.
        QTest::keyClick(Focused(d), Qt::Key_K);
        // K is the letter of "Confirm on &Keyname Deletion". No other control shares it, so it
        // acts on the box as well as moving to it.
        EXPECT_EQ(QApplication::focusWidget(), base.Control(1003));
        EXPECT_TRUE(qobject_cast<QCheckBox*>(base.Control(1003))->isChecked());
        // "B&old-Italic" and "&OK" share their letter: it moves between them, pressing neither.
        QTest::keyClick(Focused(d), Qt::Key_O);
        EXPECT_EQ(QApplication::focusWidget(), base.Control(1011));
        QTest::keyClick(Focused(d), Qt::Key_O);
        EXPECT_EQ(QApplication::focusWidget(), base.Control(1));
        // The focus is on OK now; a dialog still visible shows that the letter did not press it.
        EXPECT_TRUE(d.isVisible());
        // With OK focused, the next O goes round to 1011 again.
        QTest::keyClick(Focused(d), Qt::Key_O);
        EXPECT_EQ(QApplication::focusWidget(), base.Control(1011));
        // Reaching a radio button by a shared letter does not choose it, whereas reaching it by an
        // arrow key does.
        EXPECT_FALSE(qobject_cast<QRadioButton*>(base.Control(1011))->isChecked());
        return 2;
    });
    ui::ConfigDialog dialog(nullptr, "DIALOG_CONFIGURE");
    settings::ProgramSettings s;
    // Checks the first button of both radio groups, 1006 and 1009, which is where Tab is expected
    // to land.
    s.BackupExtension = s.FontStyle = 1;
    ui::ConfigTransfer record = ui::MakeConfigTransfer(s);
    dialog.SetTransfer(&record);
    ui::ExecModal(dialog);
    EXPECT_EQ(tabbed, (std::vector<int>{1005, 1006, 1009}));
    // Down and Right go round the group 1001-1004, Up goes back.
    EXPECT_EQ(arrowed, (std::vector<int>{1002, 1003, 1004, 1001, 1004}));
}

// Up and Down move along the row of font styles as Left and Right do, and the arrows go round
// the column of extensions, each choosing the button they reach; the group boxes hold their
// controls, so that the bus names a group with its buttons.
TEST(DialogKeysTest, ArrowsMoveAlongARadioRowOrColumnAndGroupsHoldTheirControls) {
    ModalAnswers answers;
    std::vector<int> moved;
    answers.Answer([&](QDialog& d) {
        auto& base = static_cast<ui::DialogBase&>(d);
        const auto idOf = [&base](QWidget* w) {
            for (const auto& [id, control] : base.Controls()) {
                if (control == w) {
                    return id;
                }
            }
            return 0;
        };
        // Each entry is a starting control and the keys typed from there. The first walks the row
        // of styles, the second the column of extensions.
        for (const auto& [from, keys] : std::vector<std::pair<int, std::vector<Qt::Key>>>{
                 {1009, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left}},
                 {1006, {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up}}}) {
            base.Control(from)->setFocus(Qt::TabFocusReason);
            for (Qt::Key key : keys) {
                QTest::keyClick(Focused(d), key);
                const int id = idOf(QApplication::focusWidget());
                // The cast is tested first, so a focus that lands on some other kind of control
                // fails the check instead of crashing the test.
                EXPECT_TRUE(qobject_cast<QRadioButton*>(base.Control(id)) != nullptr &&
                            qobject_cast<QRadioButton*>(base.Control(id))->isChecked())
                    << id;
                moved.push_back(id);
            }
        }
        const auto titleOfBox = [&base](int id) {
            // Looks at the direct parent only, so a control that lies merely inside the outline of
            // a box, without being its child, is reported as "<dialog>".
            auto* box = qobject_cast<QGroupBox*>(base.Control(id)->parentWidget());
            return box != nullptr ? box->title().toStdString() : std::string("<dialog>");
        };
        for (int id = 1001; id <= 1004; ++id) {
            EXPECT_EQ(titleOfBox(id), "Confirmation Options") << id;
        }
        // The check box for backup files, 1005, belongs to the same box as the three extensions it
        // goes with.
        for (int id = 1005; id <= 1008; ++id) {
            EXPECT_EQ(titleOfBox(id), "Backup Options") << id;
        }
        for (int id = 1009; id <= 1012; ++id) {
            EXPECT_EQ(titleOfBox(id), "Display Font Style") << id;
        }
        // OK stands outside the groups, which also shows that the helper can tell the two cases
        // apart.
        EXPECT_EQ(titleOfBox(1), "<dialog>");
        return 2;
    });
    ui::ConfigDialog dialog(nullptr, "DIALOG_CONFIGURE");
    settings::ProgramSettings s;
    s.BackupExtension = s.FontStyle = 1;
    ui::ConfigTransfer record = ui::MakeConfigTransfer(s);
    dialog.SetTransfer(&record);
    ui::ExecModal(dialog);
    // The first five ids come from the row: 1010, 1011, back to 1010, 1011, 1010. The other four
    // come from the column: 1007, 1008, round the end to 1006, and Up round the start to 1008.
    EXPECT_EQ(moved, (std::vector<int>{1010, 1011, 1010, 1011, 1010, 1007, 1008, 1006, 1008}));
}

// Each picture of a message box or the About box is read by what it shows.
TEST(DialogKeysTest, EveryPictureOfADialogIsNamed) {
    for (const char* resource : {"DIALOG_ERRORMSG", "DIALOG_CONFIRM_ENTRY", "DIALOG_ABOUT"}) {
        // Built straight from the template and never shown, as the labels and their names can be
        // read without running the dialog.
        ui::DialogBase dialog(nullptr, ui::FindDialogTemplate(resource));
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        int pictures = 0;
        for (QLabel* label : labels) {
            // A label that holds only text has a null pixmap, so this picks out the pictures.
            if (!label->pixmap().isNull()) {
                ++pictures;
                EXPECT_FALSE(label->accessibleName().isEmpty()) << resource;
            }
        }
        // Without this count, a dialog in which no picture was found would pass with nothing
        // checked.
        EXPECT_EQ(pictures, 1) << resource;
    }
}

}  // namespace
