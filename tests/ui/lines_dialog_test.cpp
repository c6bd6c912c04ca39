/*
 * Covers the confirmations, the exit question and the about box. The functions that compose a text
 * are first checked as plain string functions; the dialogs are then answered through ModalAnswers,
 * and its record of titles, texts and results is read once they have closed. OK and yes give 1;
 * cancel, no and Escape give 2. Cutting to the slot and decoding the bytes concern what a dialog
 * shows, so those tests read the label and not just the composed string.
 */
#include "ui/lines_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "quintl/app_info.h"
#include "ui/modal.h"
#include "ui_test_support.h"

namespace {

using LinesDialogTest = UiTest;

// Starts with the space that follows the name, so an expected text is the opening, the name and
// this tail joined together.
const char* const kSectionClose = " section.  Awaiting user confirmation...";
const char* const kKeyClose =
    " keyname and associated entry string.  Awaiting user confirmation...";

// A section name is spelled out up to 49 characters and a key name up to 39; from 50 and 40 on the
// text says "selected" instead. An empty key name is below the threshold and is still inserted,
// which leaves two spaces in a row.
TEST_F(LinesDialogTest, DeletionTextsSpellOutNamesBelowTheThresholds) {
    struct Case {
        // The composing functions share one signature, so a single table can hold them all.
        std::string (*compose)(std::string_view);
        std::string name;
        std::string expected;
    };
    const std::string s49(49, 's');
    const std::string k39(39, 'k');
    const Case cases[] = {
        {ui::ConfirmDeleteSectionText, s49, "Ready to delete " + s49 + kSectionClose},
        {ui::ConfirmDeleteSectionText, std::string(50, 's'),
         "Ready to delete selected section.  Awaiting user confirmation..."},
        {ui::ConfirmDeleteSectionText, std::string(200, 's'),
         "Ready to delete selected section.  Awaiting user confirmation..."},
        {ui::ConfirmDeleteSectionText, "boot",
         "Ready to delete boot section.  Awaiting user "
         "confirmation..."},
        {ui::ConfirmDeleteKeyText, k39, "Ready to delete " + k39 + kKeyClose},
        {ui::ConfirmDeleteKeyText, std::string(40, 'k'),
         "Ready to delete selected keyname and associated entry string.  Awaiting user "
         "confirmation..."},
        {ui::ConfirmDeleteKeyText, "",
         "Ready to delete  keyname and associated entry string.  Awaiting user confirmation..."},
        {ui::ConfirmSaveText, "WIN.INI",
         "Ready to make selected changes to WIN.INI file.  Awaiting user confirmation..."},
    };
    for (const Case& c : cases) {
        // Prints the length, which tells the threshold cases apart better than a long run of one
        // letter.
        EXPECT_EQ(c.compose(c.name), c.expected) << c.name.size();
    }
}

TEST_F(LinesDialogTest, ConfirmationsShowTheirLineAndAnswerTheButton) {
    struct Case {
        int (*confirm)(QWidget*, std::string_view);
        std::string argument;
        std::string line;
    };
    // The expected lines come from the composing functions themselves: their wording is checked in
    // the test above, and here it matters that the dialog shows them unchanged.
    const Case cases[] = {
        {ui::ConfirmSave, "CONTROL.INI", ui::ConfirmSaveText("CONTROL.INI")},
        {ui::ConfirmDeleteSection, "drivers", ui::ConfirmDeleteSectionText("drivers")},
        {ui::ConfirmDeleteKey, "Beep", ui::ConfirmDeleteKeyText("Beep")},
    };
    for (const Case& c : cases) {
        for (int button : {1, 2}) {
            // A new object for each run keeps index 0 pointing at the dialog just answered.
            ModalAnswers answers;
            answers.Answer(button);
            EXPECT_EQ(c.confirm(nullptr, c.argument), button);
            const ModalAnswers::Dialog& shown = answers.Shown().at(0);
            EXPECT_EQ(shown.className, "ui::LinesDialog");
            EXPECT_EQ(shown.title, "INI Quintell Confirmation");
            EXPECT_EQ(shown.texts.at(1001).toStdString(), c.line);
            EXPECT_EQ(shown.texts.at(1), "&OK");
            EXPECT_EQ(shown.texts.at(2), "&CANCEL CHANGE");
        }
    }
}

TEST_F(LinesDialogTest, ExitConfirmationAsksInTwoLines) {
    for (int button : {1, 2}) {
        ModalAnswers answers;
        answers.Answer(button);
        EXPECT_EQ(ui::ConfirmExit(nullptr), button);
        const ModalAnswers::Dialog& shown = answers.Shown().at(0);
        EXPECT_EQ(shown.title, "INI Quintell");
        EXPECT_EQ(shown.texts.at(1001), "Are you sure you wish to close");
        EXPECT_EQ(shown.texts.at(1002), "Ini Quintell at this time?");
        EXPECT_EQ(shown.texts.at(1), "&YES");
        EXPECT_EQ(shown.texts.at(2), "&NO");
    }
}

// Sends the key to the focused control, as a user's key press would go, or to the dialog itself
// when nothing has the focus.
void Type(QDialog& dialog, Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : &dialog, key);
}

TEST_F(LinesDialogTest, EscapeGivesTwoInEveryUse) {
    const auto escape = [](QDialog& d) {
        Type(d, Qt::Key_Escape);
        // The key has already closed the dialog, so there is no button left to press.
        return 0;
    };
    ModalAnswers answers;
    // One handler per dialog, used up in the order of the five calls below.
    answers.Answer(escape).Answer(escape).Answer(escape).Answer(escape).Answer(escape);
    EXPECT_EQ(ui::ConfirmSave(nullptr, "A.INI"), 2);
    EXPECT_EQ(ui::ConfirmDeleteSection(nullptr, "s"), 2);
    EXPECT_EQ(ui::ConfirmDeleteKey(nullptr, "k"), 2);
    EXPECT_EQ(ui::ConfirmExit(nullptr), 2);
    ui::ShowAbout(nullptr);
    // The call to ShowAbout gives nothing to compare here, so its result is read from the record;
    // it is the fifth dialog, at index 4.
    EXPECT_EQ(answers.Shown().at(4).result, 2);
}

// Enter gives 1 in two ways: in the save confirmation through OK, in the exit question through the
// button that has the focus.
TEST_F(LinesDialogTest, EnterChoosesOkOrTheFocusedYes) {
    const auto enter = [](QDialog& d) {
        Type(d, Qt::Key_Return);
        return 0;
    };
    ModalAnswers answers;
    answers.Answer(enter).Answer(enter);
    EXPECT_EQ(ui::ConfirmSave(nullptr, "A.INI"), 1);
    // The exit question has no default button; the focus starts on "&YES".
    EXPECT_EQ(ui::ConfirmExit(nullptr), 1);
}

TEST_F(LinesDialogTest, AboutBoxShowsFourLines) {
    ModalAnswers answers;
    answers.Answer(1);
    ui::ShowAbout(nullptr);
    const ModalAnswers::Dialog& shown = answers.Shown().at(0);
    EXPECT_EQ(shown.title, "About INI Quintell");
    EXPECT_EQ(shown.texts.at(1001), "INI Quintell for Windows");
    for (int id : {1002, 1003, 1004}) {
        EXPECT_FALSE(shown.texts.at(id).isEmpty()) << id;
        // The placeholder texts begin with "Line", as the next test shows, so this catches a line
        // that was not replaced.
        EXPECT_FALSE(shown.texts.at(id).startsWith("Line")) << id;
    }
    // The version is joined by literal concatenation, so QUINTL_VERSION must expand to a string
    // literal.
    EXPECT_EQ(shown.texts.at(1002), "Version " QUINTL_VERSION " for Linux and Qt");
    EXPECT_TRUE(shown.texts.at(1003).contains("MIT licence"));  // as LICENSE and the package
    EXPECT_EQ(shown.texts.at(1), "&OK");
}

TEST_F(LinesDialogTest, WithoutLinesThePlaceholdersShow) {
    ui::LineText lines[2] = {ui::LineText("one"), ui::LineText("two")};
    // With 0 as the third argument the dialog takes nothing from the array, although SetTransfer
    // hands it two filled lines; the resource's own texts remain.
    ui::LinesDialog dialog(nullptr, "DIALOG_CONFIRM", 0);
    dialog.SetTransfer(lines);
    ModalAnswers answers;
    answers.Answer(2);
    ui::ExecModal(dialog);
    EXPECT_EQ(answers.Shown().at(0).texts.at(1001), "Line 1");
    EXPECT_EQ(answers.Shown().at(0).texts.at(1002), "Line 2");
}

TEST_F(LinesDialogTest, LongFileNameIsCutToTheSlotNotPastIt) {
    const std::string name(200, 'N');
    ModalAnswers answers;
    answers.Answer(1);
    ui::ConfirmSave(nullptr, name);
    const std::string shown = answers.Shown().at(0).texts.at(1001).toStdString();
    // The slot shows 160 characters. The opening words take 34 of them, so 126 of the 200 letters
    // show and the closing words are lost.
    EXPECT_EQ(shown, ui::ConfirmSaveText(name).substr(0, 160));
}

// The two names hold é in different bytes, valid UTF-8 in the first and the single byte E9 in the
// second, yet both must read the same on screen. The tags around the first must stay visible as
// text.
TEST_F(LinesDialogTest, NamesShowAsTheirBytesDecodeAndNeverAsMarkup) {
    ModalAnswers answers;
    answers.Answer(1).Answer(1);
    ui::ConfirmDeleteSection(nullptr, "<b>caf\xC3\xA9</b>");
    ui::ConfirmDeleteKey(nullptr, "caf\xE9");  // not UTF-8: one character per byte
    EXPECT_EQ(answers.Shown().at(0).texts.at(1001),
              QString::fromUtf8("Ready to delete <b>café</b> section.  Awaiting user "
                                "confirmation..."));
    EXPECT_EQ(answers.Shown().at(1).texts.at(1001),
              QString::fromUtf8("Ready to delete café keyname and associated entry string.  "
                                "Awaiting user confirmation..."));
}

}  // namespace
