#pragma once

#include <cstdint>
#include <string_view>

#include "ui/dialog_base.h"

class QWidget;

namespace ui {

// The numbered errors of ShowError and questions of AskYesNo and AskRetryCancel. Scoped, so
// that neither a question nor a status kind nor a bare number passes for an error; the names
// are brought into `ui` so that callers write ui::ERR_PATH. A number outside the table (cast
// on purpose) shows the "Undefined Error" row.
enum class ErrorCode : std::uint16_t {
    ERR_SUPPORT_FILES = 1,
    ERR_PATH = 2,
    ERR_READ_ONLY = 3,
    ERR_NOT_ARCHIVE = 4,
    ERR_FORMAT = 5,
    ERR_DUP_SECTION = 6,
    ERR_DUP_KEY = 7,
    ERR_BACKUP = 8,
    ERR_CLIPBOARD_EMPTY = 9,
    ERR_CLIPBOARD_BITMAP = 10,
};
using enum ErrorCode;

enum class QuestionCode : std::uint16_t {
    ASK_BACKUP_FAILED = 11,  // AskYesNo
    ASK_DISK_RETRY = 13,     // AskRetryCancel
};
using enum QuestionCode;

// Beep, then show the numbered error with its one OK button. Always answers 1. F1 in any of
// these dialogs opens the program's help at the message's own topic.
int ShowError(QWidget* parent, ErrorCode code);
// The same error dialog with a title and message of the caller's, for errors outside the
// numbered table; F1 in it opens the program's help at `helpTopic` (0: the list of messages).
// Always answers 1.
int ShowErrorText(QWidget* parent, std::string_view title, std::string_view text,
                  unsigned long helpTopic = 0);
// Beep, then ask; 1 for "&YES" / "&RETRY", 2 for "&NO" / "&CANCEL" (and Escape).
int AskYesNo(QWidget* parent, QuestionCode code);
int AskRetryCancel(QWidget* parent, QuestionCode code);
// Beep, then ask a question with a title and message of the caller's, outside the numbered
// tables, in the message dialog of `resourceName` (DIALOG_ERRORMSG_YESNO and the like); F1 in
// it opens the program's help at `helpTopic`. Answers the id of the button that closed it, 2
// for Escape and for a resource the program does not hold.
int AskText(QWidget* parent, std::string_view resourceName, std::string_view title,
            std::string_view text, unsigned long helpTopic);

// One title line and a wrapping message, taken at set-up from the texts the three operations
// above last chose. Resources DIALOG_ERRORMSG, DIALOG_ERRORMSG_YESNO, DIALOG_ERRORMSG_RETRYCANCEL.
class MessageDialog : public DialogBase {
    Q_OBJECT

  public:
    MessageDialog(QWidget* parent, std::string_view resourceName);

  protected:
    void SetupDialog() override;
};

}  // namespace ui
