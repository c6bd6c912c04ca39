// The configuration dialog: its controls, the transfer of its twelve words, its two groups.
#include "ui/config_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "settings/program_settings.h"
#include "support/gui/modal_answers.h"
#include "ui/modal.h"

namespace {

// Null when the dialog is no DialogBase, or when the id is missing or belongs to something other
// than a button.
QAbstractButton* ButtonOf(QDialog& dialog, int id) {
    auto* base = qobject_cast<ui::DialogBase*>(&dialog);
    return base != nullptr ? qobject_cast<QAbstractButton*>(base->Control(id)) : nullptr;
}

// The checked state of 1001-1012 as the dialog shows it.
std::vector<int> States(QDialog& dialog) {
    std::vector<int> states;
    for (int id = 1001; id <= 1012; ++id) {
        QAbstractButton* b = ButtonOf(dialog, id);
        // A missing button gives -1, which matches neither state in a comparison.
        states.push_back(b == nullptr ? -1 : (b->isChecked() ? 1 : 0));
    }
    return states;
}

// Turns the confirmations and backups on and picks the first choice of both radio groups; the
// other settings keep their defaults.
settings::ProgramSettings FirstRun() {
    settings::ProgramSettings s;
    s.ConfirmOnExit = s.ConfirmOnSectionDelete = s.ConfirmOnEntryDelete = 1;
    s.ConfirmOnEntrySave = s.BackupFiles = s.BackupExtension = s.FontStyle = 1;
    return s;
}

TEST(ConfigDialog, HasTheControlsOfItsResource) {
    ModalAnswers answers;
    answers.Answer(2);
    ui::ConfigDialog dialog(nullptr, "DIALOG_CONFIGURE");
    ui::ConfigTransfer record = ui::MakeConfigTransfer(FirstRun());
    dialog.SetTransfer(&record);
    ui::ExecModal(dialog);
    ASSERT_EQ(answers.Shown().size(), 1u);
    const auto& shown = answers.Shown()[0];
    EXPECT_EQ(shown.title, "Ini Quintell Configuration");
    const std::map<int, QString> texts = {
        {1, "&OK"},
        {2, "&CANCEL"},
        {1001, "Confirm on Program E&xit"},
        {1002, "Confirm on &Section Deletion"},
        {1003, "Confirm on &Keyname Deletion"},
        {1004, "Confirm on &Entry String/Value Save"},
        {1005, "&Create Backup Files"},
        {1006, "Backup Extension: *.&BAK"},
        {1007, "Backup Extension: *.&DOC"},
        {1008, "Backup Extension: *.&TXT"},
        {1009, "&Normal"},
        {1010, "&Bold"},
        {1011, "B&old-Italic"},
        {1012, "&Italic"},
    };
    // The whole map is compared, so a control too many fails as surely as a missing one or a wrong
    // text.
    EXPECT_EQ(shown.texts, texts);
    // The texts would be the same for either kind of button, so the kind is checked through the
    // cast.
    for (int id = 1001; id <= 1005; ++id) {
        EXPECT_NE(qobject_cast<QCheckBox*>(dialog.Control(id)), nullptr) << id;
    }
    for (int id = 1006; id <= 1012; ++id) {
        EXPECT_NE(qobject_cast<QRadioButton*>(dialog.Control(id)), nullptr) << id;
    }
}

TEST(ConfigDialog, OpensOnTheSettingsAndGivesBackWhatWasChecked) {
    // `shown` is the state on opening, before any click, and `taken` the record after OK. Both
    // list 1001 to 1012 in order: five check boxes, three backup extensions, four font styles.
    struct Case {
        const char* what;
        settings::ProgramSettings settings;
        std::vector<int> shown;
        std::vector<int> clicks;  // ids clicked before OK
        std::vector<int> taken;
    };
    settings::ProgramSettings odd = FirstRun();
    odd.ConfirmOnExit = -1;  // off, as every value of 0 or less
    // Any value above 0 shows as on, so 5 checks its box just as 1 does.
    odd.ConfirmOnEntrySave = 5;
    // The extensions count from 1 to 3 and the styles from 1 to 4, so 0 and 7 match no radio
    // button.
    odd.BackupExtension = 0;
    odd.FontStyle = 7;
    settings::ProgramSettings mixed = FirstRun();
    mixed.ConfirmOnSectionDelete = 0;
    // Extension 3 is the third of its group, 1008, at index 7 of the list; style 4 is 1012, at
    // index 11. The clicks of this case then turn 1001 off and move the two choices to 1007 and
    // 1010.
    mixed.BackupExtension = 3;
    mixed.FontStyle = 4;
    const Case cases[] = {
        {"first run",
         FirstRun(),
         {1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0},
         {},
         {1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0}},
        {"mixed",
         mixed,
         {1, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1},
         {1001, 1007, 1010},
         {0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 0, 0}},
        // No radio of either group is checked, and OK leaves them so.
        {"odd values",
         odd,
         {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
         {},
         {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        // A click in one group leaves the other group alone.
        {"groups",
         FirstRun(),
         {1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0},
         {1008, 1011, 1006},
         {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModalAnswers answers;
        std::vector<int> shown;
        // Runs while the dialog is open. The states are read before the clicks, since afterwards
        // the opening state is gone.
        answers.Answer([&](QDialog& dialog) {
            shown = States(dialog);
            for (int id : c.clicks) {
                ButtonOf(dialog, id)->click();
            }
            return 1;
        });
        ui::ConfigDialog dialog(nullptr, "DIALOG_CONFIGURE");
        ui::ConfigTransfer record = ui::MakeConfigTransfer(c.settings);
        // The dialog gets a pointer and the result is written through it, so the record has to
        // live until ExecModal has returned.
        dialog.SetTransfer(&record);
        EXPECT_EQ(ui::ExecModal(dialog), 1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(std::vector<int>(record.words.begin(), record.words.end()), c.taken);
    }
}

TEST(ConfigDialog, CancelGivesNothingBack) {
    ModalAnswers answers;
    answers.Answer([](QDialog& dialog) {
        // Changes controls of all three kinds, check boxes, an extension and a style, so that a
        // write-back of any of them would show.
        for (int id : {1001, 1002, 1005, 1008, 1012}) {
            ButtonOf(dialog, id)->click();
        }
        return 2;
    });
    ui::ConfigDialog dialog(nullptr, "DIALOG_CONFIGURE");
    ui::ConfigTransfer record = ui::MakeConfigTransfer(FirstRun());
    const ui::ConfigTransfer before = record;
    dialog.SetTransfer(&record);
    EXPECT_EQ(ui::ExecModal(dialog), 2);
    EXPECT_EQ(record.words, before.words);
}

TEST(ConfigDialog, ARecordTakenBackSetsTheSevenSettings) {
    settings::ProgramSettings settings;
    settings.XPos = -20;
    settings.BackupExtension = 9;
    settings.FontStyle = 0;
    ui::ConfigTransfer record;
    // Words 0 to 4 are the check boxes. Words 5 to 7, the extensions, are all 0, so there is no
    // choice to take; word 10 is the third style, which gives FontStyle 3.
    record.words = {1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    ui::TakeConfigTransfer(record, settings);
    EXPECT_EQ(settings.ConfirmOnExit, 1);
    EXPECT_EQ(settings.ConfirmOnSectionDelete, 0);
    EXPECT_EQ(settings.ConfirmOnEntryDelete, 1);
    EXPECT_EQ(settings.ConfirmOnEntrySave, 0);
    EXPECT_EQ(settings.BackupFiles, 1);
    EXPECT_EQ(settings.BackupExtension, 9) << "no extension checked: kept";
    EXPECT_EQ(settings.FontStyle, 3);
    EXPECT_EQ(settings.XPos, -20) << "the dialog's seven only";
}

TEST(ConfigDialog, AResourceTheProgramDoesNotHoldAnswersCancel) {
    // No answer is prepared: ExecModal has to return 2 by itself, without the dialog ever being
    // shown.
    ModalAnswers answers;
    ui::ConfigDialog dialog(nullptr, "DIALOG_NONE");
    ui::ConfigTransfer record;
    dialog.SetTransfer(&record);
    EXPECT_EQ(ui::ExecModal(dialog), 2);
    EXPECT_TRUE(answers.Shown().empty());
}

}  // namespace
