/*
 * Carries the configuration between the program settings and the dialog's controls through a flat
 * record in which word index i belongs to control 1001 + i. MakeConfigTransfer fills the record,
 * and SetTransfer must attach it before the dialog is first shown, because the base class runs
 * TransferIn only once, at that moment. Closing with 1 runs TransferOut, after which
 * TakeConfigTransfer writes the record into the settings. The dialog itself never touches the
 * settings, only the record it points to.
 */
#include "ui/config_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "settings/program_settings.h"

namespace ui {

namespace {

using ui::ControlKind;

// Ids 1001 to 1012 must stay consecutive and in step with the record's words. The flags on 1006
// and 1009 make the base class start a new exclusive group there; without them on 1009, choosing a
// font style would uncheck the backup extension. Push button ids become the dialog's result, so OK
// must keep 1 for the controls to be read back.
const ui::DialogTemplate kConfigureTemplate{
    "DIALOG_CONFIGURE",
    "Ini Quintell Configuration",
    314,
    159,
    {
        {ControlKind::GroupBox, 0, "Confirmation Options", 11, 13, 146, 73},
        {ControlKind::GroupBox, 0, "Backup Options", 163, 13, 141, 73},
        {ControlKind::GroupBox, 0, "Display Font Style", 11, 88, 293, 36},
        {ControlKind::CheckBox, 1001, "Confirm on Program E&xit", 19, 29, 132, 12, true, true},
        {ControlKind::CheckBox, 1002, "Confirm on &Section Deletion", 19, 41, 132, 12},
        {ControlKind::CheckBox, 1003, "Confirm on &Keyname Deletion", 19, 53, 132, 12},
        {ControlKind::CheckBox, 1004, "Confirm on &Entry String/Value Save", 19, 65, 132, 12},
        {ControlKind::CheckBox, 1005, "&Create Backup Files", 171, 29, 104, 12, true, true},
        {ControlKind::RadioButton, 1006, "Backup Extension: *.&BAK", 171, 41, 104, 12, true, true},
        {ControlKind::RadioButton, 1007, "Backup Extension: *.&DOC", 171, 53, 104, 12},
        {ControlKind::RadioButton, 1008, "Backup Extension: *.&TXT", 171, 65, 104, 12},
        {ControlKind::RadioButton, 1009, "&Normal", 19, 103, 51, 12, true, true},
        {ControlKind::RadioButton, 1010, "&Bold", 95, 103, 51, 12},
        {ControlKind::RadioButton, 1011, "B&old-Italic", 171, 103, 51, 12},
        {ControlKind::RadioButton, 1012, "&Italic", 247, 103, 51, 12},
        {ControlKind::DefaultPushButton, 1, "&OK", 109, 131, 95, 17, false, true},
        {ControlKind::PushButton, 2, "&CANCEL", 210, 131, 95, 17, false, true},
    }};

// The result may be null: the base class then builds an empty dialog, and both transfers find no
// controls to work on.
const ui::DialogTemplate* TemplateFor(std::string_view resourceName) {
    if (resourceName == kConfigureTemplate.name) {
        return &kConfigureTemplate;
    }
    return ui::FindDialogTemplate(resourceName);
}

// The value each radio word stands for, word 6 onwards.
constexpr int kBackupWords = 5;  // words 6-8: BackupExtension 1-3
constexpr int kFontWords = 8;    // words 9-12: FontStyle 1-4

std::uint16_t On(bool b) {
    return b ? 1 : 0;
}

}  // namespace

ConfigDialog::ConfigDialog(QWidget* parent, std::string_view resourceName)
    : DialogBase(parent, TemplateFor(resourceName)) {
    SetHelpTopic(32);  // configuration
}

void ConfigDialog::TransferIn() {
    if (record_ == nullptr) {
        return;
    }
    for (int i = 0; i < ConfigTransfer::kWords; ++i) {
        auto* button = qobject_cast<QAbstractButton*>(Control(kFirstControl + i));
        // A template without this control leaves its word unused here and unchanged in
        // TransferOut.
        if (button == nullptr) {
            continue;
        }
        // A radio group may open with none of its buttons checked (a style the dialog does
        // not offer), which an exclusive group would not allow to be set.
        QButtonGroup* group = button->group();
        // Check boxes belong to no button group, so this is false for them.
        const bool exclusive = group != nullptr && group->exclusive();
        if (exclusive) {
            group->setExclusive(false);
        }
        // Words hold signed settings: a switch is on when greater than 0.
        button->setChecked(static_cast<std::int16_t>(record_->words[i]) > 0);
        if (exclusive) {
            group->setExclusive(true);
        }
    }
}

void ConfigDialog::TransferOut() {
    if (record_ == nullptr) {
        return;
    }
    for (int i = 0; i < ConfigTransfer::kWords; ++i) {
        auto* button = qobject_cast<QAbstractButton*>(Control(kFirstControl + i));
        if (button != nullptr) {
            // Writes only 0 or 1, so OK normalises odd switch values: 5 was shown checked and
            // becomes 1, while 65535 was read as -1, shown unchecked, and becomes 0.
            record_->words[i] = On(button->isChecked());
        }
    }
}

ConfigTransfer MakeConfigTransfer(const settings::ProgramSettings& settings) {
    ConfigTransfer record;
    record.words[0] = static_cast<std::uint16_t>(settings.ConfirmOnExit);
    record.words[1] = static_cast<std::uint16_t>(settings.ConfirmOnSectionDelete);
    record.words[2] = static_cast<std::uint16_t>(settings.ConfirmOnEntryDelete);
    record.words[3] = static_cast<std::uint16_t>(settings.ConfirmOnEntrySave);
    record.words[4] = static_cast<std::uint16_t>(settings.BackupFiles);
    for (int v = 1; v <= 3; ++v) {
        // BackupExtension 2 sets index 5 + 2 - 1 = 6, which is control 1007. A value outside 1 to
        // 3 leaves all three words 0, and the group opens with nothing checked.
        record.words[kBackupWords + v - 1] = On(settings.BackupExtension == v);
    }
    for (int v = 1; v <= 4; ++v) {
        record.words[kFontWords + v - 1] = On(settings.FontStyle == v);
    }
    return record;
}

void TakeConfigTransfer(const ConfigTransfer& record, settings::ProgramSettings& settings) {
    // Undoes the unsigned cast of MakeConfigTransfer, so a switch stored as 65535 comes back as
    // -1.
    auto word = [&record](int i) { return static_cast<std::int16_t>(record.words[i]); };
    settings.ConfirmOnExit = word(0);
    settings.ConfirmOnSectionDelete = word(1);
    settings.ConfirmOnEntryDelete = word(2);
    settings.ConfirmOnEntrySave = word(3);
    settings.BackupFiles = word(4);
    for (int v = 1; v <= 3; ++v) {
        if (record.words[kBackupWords + v - 1] == 1) {
            settings.BackupExtension = static_cast<std::int16_t>(v);
        }
    }
    for (int v = 1; v <= 4; ++v) {
        // Index 10 holding 1 gives v = 3, control 1011. If several words held 1, the highest value
        // would win.
        if (record.words[kFontWords + v - 1] == 1) {
            settings.FontStyle = static_cast<std::int16_t>(v);
        }
    }
}

}  // namespace ui
