#pragma once

class QWidget;

// Reports of the editing commands beyond the numbered errors of ui/message_dialog.h: a write
// the profile functions could not make, and names or values they refuse because the file
// would not give them back as typed. Shown in the program's own message dialog, with the
// title and style of the others.
constexpr int ERR_WRITE_FAILED = 20;   // "Target .INI Write Error"
constexpr int ERR_SECTION_NAME = 21;   // "Section Creation Error"
constexpr int ERR_KEY_NAME = 22;       // "Keyname Creation Error"
constexpr int ERR_VALUE_REFUSED = 23;  // "Entry String/Value Error"

namespace edit {

// Beeps and shows the message of one of the codes above with its OK button. Any other code
// goes to ui::ShowError. Always answers 1.
int ShowEditError(QWidget* parent, int code);

}  // namespace edit
