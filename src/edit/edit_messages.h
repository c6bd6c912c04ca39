#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ini/write_failure.h"
#include "ui/message_dialog.h"

class QWidget;

namespace edit {

// Reports of the editing commands beyond the numbered errors of ui/message_dialog.h: a write
// the profile functions could not make, and names or values they refuse because the file
// would not give them back as typed. Shown in the program's own message dialog, with the
// title and style of the others. Numbered on from the table of ui::ErrorCode.
enum class EditError : std::uint16_t {
    ERR_WRITE_FAILED = 20,    // "Target .INI Write Error"
    ERR_SECTION_NAME = 21,    // "Section Creation Error"
    ERR_KEY_NAME = 22,        // "Keyname Creation Error"
    ERR_VALUE_REFUSED = 23,   // "Entry String/Value Error"
    ERR_KEY_UNWRITABLE = 24,  // "Keyname Save Error": a key the file holds that no write can name
};
using enum EditError;

// Beeps and shows the message of one of the codes above with its OK button. Always answers 1.
int ShowEditError(QWidget* parent, EditError code);
// ui::ShowError, so that a command refusing with either kind of code makes one call.
int ShowEditError(QWidget* parent, ui::ErrorCode code);

// A write to `fullPath` that the profile functions could not make: shows ERR_WRITE_FAILED and
// logs the file, the step that failed and its errno under the logging category "quintl.write",
// which is off unless turned on (QT_LOGGING_RULES="quintl.write=true"). Always answers 1.
int ShowWriteError(QWidget* parent, std::string_view fullPath,
                   const platform::ini::WriteFailure& failure);

}  // namespace edit
