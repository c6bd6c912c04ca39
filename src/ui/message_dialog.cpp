/*
 * Beeps, shows a message dialog and reports how it was closed. The numbered calls look up title,
 * text and help topic in the table for their kind of dialog, while ShowErrorText and AskText bring
 * their own. Both ways end in Run, which stores the two texts in file-wide slots and then builds
 * and runs the dialog; SetupDialog copies them from there into the labels. Since every message
 * shares those slots, they must be filled before set-up and not refilled until it is over.
 */
#include "ui/message_dialog.h"

#include <QApplication>
#include <QLabel>

#include "profile/fixed_text.h"
#include "ui/accessible_widgets.h"
#include "ui/modal.h"
#include "ui/text_codec.h"

namespace ui {

namespace {

// The two texts the next message dialog shows; one dialog is open at a time.
profile::FixedText<255> MessageTitle;
profile::FixedText<255> MessageText;

constexpr unsigned long kMessagesTopic = 40;  // the help's list of messages

// The code's type is a parameter, so Lookup, which deduces one Code for all its arguments, will
// not compile with an error code and a question table.
template <typename Code>
struct Message {
    Code code;
    const char* title;
    const char* text;
    unsigned long helpTopic;  // the context number of its topic in the program's help
};

// Rows are found by code, so their order is free. Topics do not follow from the codes: ERR_BACKUP
// is 8 with topic 48, but ERR_CLIPBOARD_EMPTY is 9 with topic 50, so a new row needs its topic
// looked up.
constexpr Message<ErrorCode> kErrors[] = {
    {ERR_SUPPORT_FILES, "Support File Error",
     "Warning: One or more support file(s) are reported invalid or missing from the INI Quintell "
     "default directory.  Select program features may be unavailable.",
     41},
    {ERR_PATH, "Target .INI Path Error",
     "The selected .INI file cannot be found in the specified directory path.  Please select the "
     "desired file using the drop-down drive, directory, and filename listbox controls.",
     42},
    {ERR_READ_ONLY, "Target .INI Attribute Error",
     "The target .INI file is tagged with the \"Read Only\" attribute and cannot be edited by INI "
     "Quintell at this time.  The file attribute can be reset from File Manager.",
     43},
    {ERR_NOT_ARCHIVE, "Target .INI Attribute Error",
     "The target .INI file has a non-Archive file attribute tag and cannot be edited by INI "
     "Quintell at this time.  The file attribute can be reset from File Manager.",
     44},
    {ERR_FORMAT, "Target .INI Format Error",
     "The selected file does not contain any recognized .INI sections or keynames.  Please make "
     "sure the file is a valid Windows or Windows application .INI file before making changes.",
     45},
    {ERR_DUP_SECTION, "Section Creation Error",
     "The selected new section already exists in the target file.  INI Quintell is unable to "
     "create duplicate sections in the same file.  Please select a different section name.",
     46},
    {ERR_DUP_KEY, "Keyname Creation Error",
     "The selected new keyname already exists in the target section.  INI Quintell is unable to "
     "create duplicate keynames in the same section.  Please select a different keyname.",
     47},
    {ERR_BACKUP, "Backup File Creation Error",
     "INI Quintell is unable to create a backup file for the selected .INI file.", 48},
    {ERR_CLIPBOARD_EMPTY, "Clipboard Pasting Error",
     "INI Quintell is unable to retrieve text from the Windows clipboard.  The clipboard may be "
     "empty, or containing non-text data.",
     50},
    {ERR_CLIPBOARD_BITMAP, "Clipboard Pasting Error",
     "INI Quintell is unable to retrieve text from the Windows clipboard.  The clipboard contains "
     "a bitmap image or other non-text data.",
     51},
};
// The empty braces make the code 0, which no enumerator uses. Lookup hands this row back without
// comparing its code.
constexpr Message<ErrorCode> kUndefinedError = {
    {}, "Undefined Error", "INI Quintell has generated an undefined error condition.", 53};

// Questions are split by the buttons they need. A code given to the wrong function, such as
// ASK_DISK_RETRY to AskYesNo, is not found and shows the undefined question.
constexpr Message<QuestionCode> kYesNo[] = {
    {ASK_BACKUP_FAILED, "Backup File Creation Error",
     "INI Quintell is unable to create a backup file for the selected .INI file.  Do you wish to "
     "continue with saving the current changes to the original .INI file?",
     49},
};
constexpr Message<QuestionCode> kRetryCancel[] = {
    {ASK_DISK_RETRY, "Disk Access Error",
     "INI Quintell is unable to access a valid disk in the specified drive.  Do you wish to retry "
     "this disk access attempt?",
     52},
};
constexpr Message<QuestionCode> kUndefinedQuestion = {
    {}, "Undefined Error", "Undefined error requiring user action.", 53};

// Returns a reference to a row or to `otherwise` itself, so both must outlive the use; the tables
// here are constants that last for the whole run. N comes from the array, so a table can grow
// without a count to update.
template <typename Code, std::size_t N>
const Message<Code>& Lookup(const Message<Code> (&table)[N], Code code,
                            const Message<Code>& otherwise) {
    for (const Message<Code>& m : table) {
        if (m.code == code) {
            return m;
        }
    }
    return otherwise;
}

int Run(QWidget* parent, std::string_view resource, std::string_view title, std::string_view text,
        unsigned long helpTopic) {
    // The texts have to be in place before the dialog is set up, because the constructor is not
    // given them.
    MessageTitle = title;
    MessageText = text;
    QApplication::beep();
    MessageDialog dialog(parent, resource);
    // Set before ExecModal, which does not return until the dialog has closed.
    dialog.SetHelpTopic(helpTopic);
    return ui::ExecModal(dialog);
}

}  // namespace

MessageDialog::MessageDialog(QWidget* parent, std::string_view resourceName)
    : DialogBase(parent, ui::FindDialogTemplate(resourceName)) {
    InstallAccessibleWidgets();
}

void MessageDialog::SetupDialog() {
    // The base goes first, so that the texts below replace the template's placeholders and not the
    // other way round. A template without labels 1001 and 1002 would show none of the message.
    DialogBase::SetupDialog();
    if (auto* title = qobject_cast<QLabel*>(Control(1001))) {
        title->setText(ui::BytesToDisplay(MessageTitle));
    }
    if (auto* text = qobject_cast<QLabel*>(Control(1002))) {
        text->setText(ui::BytesToDisplay(MessageText));
    }
}

int ShowError(QWidget* parent, ErrorCode code) {
    const auto& m = Lookup(kErrors, code, kUndefinedError);
    // Run's answer is dropped, so Escape, or a dialog that could not be made, also gives 1.
    Run(parent, "DIALOG_ERRORMSG", m.title, m.text, m.helpTopic);
    return 1;
}

int ShowErrorText(QWidget* parent, std::string_view title, std::string_view text,
                  unsigned long helpTopic) {
    // Topic 0 is replaced by 40, the list of messages; any other number passes through.
    Run(parent, "DIALOG_ERRORMSG", title, text, helpTopic == 0 ? kMessagesTopic : helpTopic);
    return 1;
}

int AskYesNo(QWidget* parent, QuestionCode code) {
    const auto& m = Lookup(kYesNo, code, kUndefinedQuestion);
    // ExecModal gives 2 for a dialog that could not be made, so a failure to ask counts as NO.
    return Run(parent, "DIALOG_ERRORMSG_YESNO", m.title, m.text, m.helpTopic);
}

int AskRetryCancel(QWidget* parent, QuestionCode code) {
    const auto& m = Lookup(kRetryCancel, code, kUndefinedQuestion);
    // Here 2 means giving up, so a caller that loops on 1 also stops when the dialog cannot be
    // shown.
    return Run(parent, "DIALOG_ERRORMSG_RETRYCANCEL", m.title, m.text, m.helpTopic);
}

int AskText(QWidget* parent, std::string_view resourceName, std::string_view title,
            std::string_view text, unsigned long helpTopic) {
    // The answers depend on the template: in DIALOG_ERRORMSG_YESNOCANCEL, NO gives 3 and CANCEL
    // gives 2, so a caller must tell those two apart. Unlike in ShowErrorText, a topic of 0 is
    // passed on as it is.
    return Run(parent, resourceName, title, text, helpTopic);
}

}  // namespace ui
