/*
 * Types into the new-section and new-key dialogs and checks what lands in the caller's record. A
 * test fills a SectionInput or KeyInput, queues a handler that works on the open dialog, and then
 * calls AskNewSection or AskNewKey. After a result of 1 the record holds the bytes of the fields;
 * after 2 its name stays as it was. Handlers return the button to press, or 0 where a key has
 * already closed the dialog. Room in a field is counted in bytes, not characters, which the tests
 * with é depend on.
 */
#include "ui/input_dialog.h"

#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "platform/ini/line_limit.h"
#include "ui/modal.h"
#include "ui_test_support.h"

namespace {

using InputDialogTest = UiTest;

// The most bytes a field gives back; the typing tests reach this number exactly.
constexpr std::size_t kLimit = platform::ini::kMaxLineLength;

// The static_cast is unchecked, so the dialog must derive from ui::DialogBase. The result is null
// when the id belongs to something other than a line edit.
QLineEdit* Edit(QDialog& dialog, int id) {
    return qobject_cast<QLineEdit*>(static_cast<ui::DialogBase&>(dialog).Control(id));
}

// Sets just the four caption lines; key and value keep their initial state, which the tests below
// expect to read as empty.
ui::KeyInput KeyRecord(const char* section) {
    ui::KeyInput record;
    record.line1 = "Current Section...";
    // The brackets are part of the caller's text; the dialog shows the line as it gets it.
    record.line2 = std::string("[") + section + "]";
    record.line3 = "New Keyname to Add...";
    record.line4 = "New Entry String/Value (required)...";
    return record;
}

TEST_F(InputDialogTest, NewKeyDialogShowsItsLinesAndStartsInTheKeyField) {
    ui::KeyInput record = KeyRecord("boot");
    ModalAnswers answers;
    answers.Answer([](QDialog& d) {
        // The focus must skip the four text lines and land in the key field, so the user can type
        // at once.
        EXPECT_EQ(QApplication::focusWidget(), Edit(d, 1005));
        return 2;
    });
    EXPECT_EQ(ui::AskNewKey(nullptr, record), 2);
    const ModalAnswers::Dialog& shown = answers.Shown().at(0);
    EXPECT_EQ(shown.className, "ui::InputDialog");
    EXPECT_EQ(shown.title, "INI Quintell");
    EXPECT_EQ(shown.texts.at(1001), "Current Section...");
    EXPECT_EQ(shown.texts.at(1002), "[boot]");
    EXPECT_EQ(shown.texts.at(1003), "New Keyname to Add...");
    EXPECT_EQ(shown.texts.at(1004), "New Entry String/Value (required)...");
    EXPECT_EQ(shown.texts.at(1), "&OK");
    EXPECT_EQ(shown.texts.at(2), "&CANCEL");
}

// Each field is read by the line above it: its accessible name, and the label relation.
TEST_F(InputDialogTest, TheFieldsAreNamedByTheLinesAboveThem) {
    struct Field {
        int id;
        const char* name;
    };
    ui::KeyInput key = KeyRecord("boot");
    ui::SectionInput section;
    section.line1 = "New Section to Add...";
    for (const bool isKey : {true, false}) {
        ModalAnswers answers;
        answers.Answer([isKey](QDialog& d) {
            // In the key dialog the third and fourth lines name the fields 1005 and 1006; in the
            // section dialog the first line names 1002.
            const std::vector<Field> fields =
                isKey ? std::vector<Field>{{1005, "New Keyname to Add..."},
                                           {1006, "New Entry String/Value (required)..."}}
                      : std::vector<Field>{{1002, "New Section to Add..."}};
            for (const Field& f : fields) {
                QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Edit(d, f.id));
                EXPECT_EQ(field->text(QAccessible::Name), QString::fromLatin1(f.name)) << f.id;
                const auto labels = field->relations(QAccessible::Label);
                // Guards the access to the first label below. ADD_FAILURE does not leave the
                // handler, so the loop goes on to the next field.
                if (labels.size() != 1) {
                    ADD_FAILURE() << f.id << " has " << labels.size() << " labels";
                    continue;
                }
                EXPECT_EQ(labels.at(0).first->text(QAccessible::Name), QString::fromLatin1(f.name));
            }
            return 2;
        });
        if (isKey) {
            ui::AskNewKey(nullptr, key);
        } else {
            ui::AskNewSection(nullptr, section);
        }
        // The checks above sit in the handler, so without this a dialog that did not open would
        // pass unnoticed.
        EXPECT_EQ(answers.Shown().size(), 1u);
    }
}

TEST_F(InputDialogTest, EnterInTheKeyFieldGivesOkWithBothFields) {
    ui::KeyInput record = KeyRecord("boot");
    ModalAnswers answers;
    answers.Answer([](QDialog& d) {
        QTest::keyClicks(Edit(d, 1005), "shell");
        QTest::keyClick(Edit(d, 1005), Qt::Key_Return);
        // The Return key itself must have closed the dialog; the handler then returns 0, and the 1
        // expected below comes from the key.
        EXPECT_FALSE(d.isVisible());
        return 0;
    });
    EXPECT_EQ(ui::AskNewKey(nullptr, record), 1);
    EXPECT_EQ(record.key, "shell");
    // An empty value is accepted, although the caption calls it required; the dialog leaves that
    // decision to its caller.
    EXPECT_EQ(record.value, "");
    EXPECT_EQ(record.line2, "[boot]");
}

TEST_F(InputDialogTest, TabMovesFromTheKeyToTheValueField) {
    ui::KeyInput record = KeyRecord("boot");
    ModalAnswers answers;
    answers.Answer([](QDialog& d) {
        QTest::keyClicks(Edit(d, 1005), "shell");
        QTest::keyClick(Edit(d, 1005), Qt::Key_Tab);
        // Typing goes to whichever widget has the focus, not to 1006 by id, so the text reaches
        // the value only if Tab moved there.
        QTest::keyClicks(QApplication::focusWidget(), "progman.exe");
        return 1;
    });
    EXPECT_EQ(ui::AskNewKey(nullptr, record), 1);
    EXPECT_EQ(record.key, "shell");
    EXPECT_EQ(record.value, "progman.exe");
}

// Fills an edit to `room` bytes short of the line limit, as a long paste would.
void FillShortOfTheLimit(QLineEdit* edit, qsizetype room) {
    // Setting the text at once avoids sending a key event for each character. An x is one byte, so
    // characters and bytes agree here; room must not exceed the limit, or the length turns
    // negative.
    edit->setText(QString(static_cast<qsizetype>(kLimit) - room, QLatin1Char('x')));
}

TEST_F(InputDialogTest, TypingIsLimitedToTheLineLimit) {
    // 300 characters, more than the old fields held, go in whole.
    const QString typed(300, QLatin1Char('y'));
    ui::SectionInput section;
    ui::KeyInput key = KeyRecord("s");
    ModalAnswers answers;
    // Handlers are used in the order they are queued: this one for the section dialog, the next
    // for the key dialog.
    answers.Answer([&typed](QDialog& d) {
        QTest::keyClicks(Edit(d, 1002), typed);
        return 1;
    });
    answers.Answer([](QDialog& d) {
        for (const int id : {1005, 1006}) {
            FillShortOfTheLimit(Edit(d, id), 3);
            // Five characters are typed where three fit, so the last two are refused and the text
            // ends in "yyy".
            QTest::keyClicks(Edit(d, id), QStringLiteral("yyyyy"));
        }
        return 1;
    });
    ui::AskNewSection(nullptr, section);
    ui::AskNewKey(nullptr, key);
    EXPECT_EQ(section.name, std::string(300, 'y'));
    const std::string full = std::string(kLimit - 3, 'x') + "yyy";
    EXPECT_EQ(key.key, full);
    EXPECT_EQ(key.value, full);
}

TEST_F(InputDialogTest, TypedCharactersBeyondAsciiAreCutWhole) {
    ui::SectionInput section;
    ModalAnswers answers;
    answers.Answer([](QDialog& d) {
        FillShortOfTheLimit(Edit(d, 1002), 5);
        for (int i = 0; i < 10; ++i) {  // é: two bytes each
            // The event carries its text itself, with key code 0, so é needs no key of its own.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0xE9)));
            QApplication::sendEvent(Edit(d, 1002), &key);
        }
        return 1;
    });
    ui::AskNewSection(nullptr, section);
    // Five bytes are free and é takes two: two of them fit, a third would need six. One byte stays
    // unused rather than holding half a character.
    EXPECT_EQ(section.name.size(), kLimit - 1);
    // Starts at the first byte after the filling and must give both characters complete.
    EXPECT_EQ(section.name.str().substr(kLimit - 5), "\xC3\xA9\xC3\xA9");
}

// The field never shows more than comes back: typing stops where the bytes are used up.
TEST_F(InputDialogTest, TheFieldShowsWhatComesBack) {
    ui::SectionInput section;
    QString shown;
    ModalAnswers answers;
    answers.Answer([&shown](QDialog& d) {
        QLineEdit* edit = Edit(d, 1002);
        // Of the 257 free bytes "ab" takes two, leaving 255. Then 127 é take 254 of them and the
        // other 73 are refused, which leaves one byte for the z.
        FillShortOfTheLimit(edit, 257);
        QTest::keyClicks(edit, QStringLiteral("ab"));
        for (int i = 0; i < 200; ++i) {  // é: two bytes each
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0xE9)));
            QApplication::sendEvent(edit, &key);
        }
        // A refused é must not lock the field: a shorter character that still fits is taken.
        QTest::keyClicks(edit, QStringLiteral("z"));  // the one byte left
        shown = edit->text();
        return 1;
    });
    ui::AskNewSection(nullptr, section);
    EXPECT_EQ(shown, QString(static_cast<qsizetype>(kLimit) - 257, QLatin1Char('x')) +
                         QStringLiteral("ab") + QString(127, QChar(0xE9)) + QStringLiteral("z"));
    // toStdString encodes as UTF-8, so this compares the shown text with the returned bytes one
    // for one.
    EXPECT_EQ(section.name.str(), shown.toStdString());
}

TEST_F(InputDialogTest, CancelAndEscapeCopyNothingBack) {
    for (bool escape : {false, true}) {
        ui::SectionInput section;
        section.line1 = "New Section to Add...";
        ModalAnswers answers;
        answers.Answer([escape](QDialog& d) {
            QTest::keyClicks(Edit(d, 1002), "typed");
            // With escape set, the key has already cancelled the dialog before the handler
            // returns; both ways must end in 2.
            if (escape) {
                QTest::keyClick(Edit(d, 1002), Qt::Key_Escape);
            }
            return 2;
        });
        EXPECT_EQ(ui::AskNewSection(nullptr, section), 2);
        EXPECT_EQ(section.name, "");
        EXPECT_EQ(answers.Shown().at(0).texts.at(1001), "New Section to Add...");
    }
}

TEST_F(InputDialogTest, UntouchedFieldsGiveBackTheirBytesUnchanged) {
    ui::KeyInput record = KeyRecord("s");
    // Decoding this to a QString and encoding it again would turn the single byte E9 into C3 A9.
    // The bytes survive only if a field that was not edited gives back what it was given.
    record.key = "caf\xE9";  // not UTF-8
    record.value = "\xFF\xFE";
    ModalAnswers answers;
    answers.Answer([](QDialog& d) {
        // Typing an empty string sends no key, so the field still counts as untouched.
        QTest::keyClicks(Edit(d, 1006), "");
        return 1;
    });
    EXPECT_EQ(ui::AskNewKey(nullptr, record), 1);
    EXPECT_EQ(record.key, "caf\xE9");
    EXPECT_EQ(record.value, "\xFF\xFE");
}

// The dialog does not check for characters that have a meaning in the file; brackets and the
// equals sign come back as typed.
TEST_F(InputDialogTest, WhatIsTypedComesBackUnjudged) {
    ui::SectionInput section;
    ModalAnswers answers;
    answers.Answer([](QDialog& d) {
        QTest::keyClicks(Edit(d, 1002), "[boot]=");
        return 1;
    });
    ui::AskNewSection(nullptr, section);
    EXPECT_EQ(section.name, "[boot]=");
}

TEST_F(InputDialogTest, AKindWithoutControlsBindsNothing) {
    ui::SectionInput section;
    section.name = "kept";
    // The third argument picks which controls are tied to the record. With 3 none are, so typed
    // text stays in the dialog even after OK, and the name set above survives.
    ui::InputDialog dialog(nullptr, "DIALOG_NEWSECTION", 3);
    dialog.SetTransfer(&section);
    ModalAnswers answers;
    answers.Answer([](QDialog& d) {
        QTest::keyClicks(Edit(d, 1002), "typed");
        return 1;
    });
    EXPECT_EQ(ui::ExecModal(dialog), 1);
    EXPECT_EQ(section.name, "kept");
}

}  // namespace
