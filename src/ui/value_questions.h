#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

// The questions about a typed value and about the file under it, in the program's own message
// dialog: each with the texts the user reads, its help topic for F1, and Yes, No and (where it
// has one) Cancel.
namespace ui {

// Numbered on from the messages of the editing commands (edit/edit_messages.h, editor/view.h).
enum class ValueQuestion : std::uint16_t {
    ASK_SAVE_CHANGED = 26,     // "Unsaved Value": save a typed value before it is dropped?
    ASK_OVERWRITE = 27,        // "Value Changed on Disk": save over another program's value?
    ASK_RESTORE_UNSAVED = 28,  // "Unsaved Value": restore the value kept at a session's end?
};
using enum ValueQuestion;

enum class ValueAnswer { Yes, No, Cancel };

// A stand-in for the user (ui/modal.h) answers 1 for Yes, 3 for No, anything else as Escape.

// "Save the changed value of KEY?" YES / NO / CANCEL (DIALOG_ERRORMSG_YESNOCANCEL); Escape
// and a dialog that cannot run answer Cancel.
ValueAnswer AskSaveChanged(QWidget* parent, std::string_view key);
// Another program changed the value since it was read: both are shown. YES / NO
// (DIALOG_ERRORMSG_YESNO_LONG); Escape No.
ValueAnswer AskOverwrite(QWidget* parent, std::string_view key, std::string_view asRead,
                         std::string_view onDisk);
// A value typed before the program was ended last time: restore it? YES / NO
// (DIALOG_ERRORMSG_YESNO_LONG); Escape No.
ValueAnswer AskRestoreRecovered(QWidget* parent, std::string_view key, std::string_view file);

// The texts as shown, for tests and for whoever reads them out. A key name of more than 40
// bytes, a value of more than 50 and a path of more than 80 show their start and "...".
std::string SaveChangedText(std::string_view key);
std::string OverwriteText(std::string_view key, std::string_view asRead, std::string_view onDisk);
std::string RestoreRecoveredText(std::string_view key, std::string_view file);

}  // namespace ui
