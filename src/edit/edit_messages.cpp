/*
 * Shows the editor's own error messages and logs failed writes. A code is looked up in a table
 * that gives title, text and help topic, and these go to the shared message dialog; codes of the
 * dialog's own table pass straight through. ShowWriteError first logs the failing step and its
 * errno, then shows the general write error, so the details reach the log and not the user.
 */
#include "edit/edit_messages.h"

#include <system_error>

#include <QLoggingCategory>
#include <QString>

#include "platform/ini/line_limit.h"
#include "ui/message_dialog.h"
#include "ui/text_codec.h"

namespace edit {

namespace {

// Warnings only when asked for: the dialog is what the user sees.
Q_LOGGING_CATEGORY(lcWrite, "quintl.write", QtCriticalMsg)

struct Message {
    // The lookup compares this field and takes the first match, so a code belongs in one row only.
    EditError code;
    const char* title;
    const char* text;
    unsigned long helpTopic;  // the context number of its topic in the program's help
};

// Each message fits the four lines of the dialog's message field.
static_assert(platform::ini::kMaxLineLength == 65536, "ERR_SECTION_NAME names the line limit");
// Every EditError needs a row here: a code without one compiles, but the user then sees the
// undefined error. Rows are found by code, not by position, so their order is free.
constexpr Message kMessages[] = {
    {ERR_WRITE_FAILED, "Target .INI Write Error",
     "INI Quintell is unable to write the changes to the target .INI file, which remains "
     "unchanged.  The disk may be full, or the file or its directory write-protected.",
     57},
    {ERR_SECTION_NAME, "Section Creation Error",
     "The selected new section name cannot be stored in an .INI file.  With its brackets it "
     "must fit one line of 65536 characters.  Please select a different section name.",
     58},
    {ERR_KEY_NAME, "Keyname Creation Error",
     "The selected new keyname cannot be stored in an .INI file.  It must not be blank, contain "
     "\"=\" or begin with \";\" or \"[\".  Please select a different keyname.",
     59},
    {ERR_KEY_UNWRITABLE, "Keyname Save Error",
     "The value of the selected keyname cannot be saved: no write to an .INI file can make a "
     "key of this name.  The target .INI file has not been changed.",
     65},
    {ERR_VALUE_REFUSED, "Entry String/Value Error",
     "The entry string/value cannot be stored in an .INI file: it must not begin or end with a "
     "blank or break a line.  The target .INI file has not been changed.",
     60},
};

}  // namespace

int ShowEditError(QWidget* parent, EditError code) {
    for (const Message& m : kMessages) {
        if (m.code == code) {
            return ui::ShowErrorText(parent, m.title, m.text, m.helpTopic);
        }
    }
    // A number outside the table, cast on purpose: the undefined error (0 is in no table).
    return ui::ShowError(parent, ui::ErrorCode{});
}

int ShowEditError(QWidget* parent, ui::ErrorCode code) {
    return ui::ShowError(parent, code);
}

int ShowWriteError(QWidget* parent, std::string_view fullPath,
                   const platform::ini::WriteFailure& failure) {
    QString reason = QString::fromUtf8(platform::ini::WriteStepName(failure.step));
    // Zero means that no errno is known, and the log then has the step name alone. With 28 on
    // Linux, ": No space left on device (errno 28)" is added.
    if (failure.error != 0) {
        reason += QStringLiteral(": %1 (errno %2)")
                      .arg(QString::fromStdString(std::generic_category().message(failure.error)))
                      .arg(failure.error);
    }
    // Both texts go in through one arg call, so a "%2" inside a path is not mistaken for a
    // placeholder. noquote keeps Qt from putting the whole line in quotes.
    qCWarning(lcWrite).noquote()
        << QStringLiteral("Cannot write %1: %2").arg(ui::BytesToDisplay(fullPath), reason);
    return ShowEditError(parent, ERR_WRITE_FAILED);
}

}  // namespace edit
