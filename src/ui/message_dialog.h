#pragma once

#include <string_view>

#include "ui/dialog_base.h"

class QWidget;

namespace ui {

// Error codes of ShowError.
constexpr int ERR_SUPPORT_FILES = 1;
constexpr int ERR_PATH = 2;
constexpr int ERR_READ_ONLY = 3;
constexpr int ERR_NOT_ARCHIVE = 4;
constexpr int ERR_FORMAT = 5;
constexpr int ERR_DUP_SECTION = 6;
constexpr int ERR_DUP_KEY = 7;
constexpr int ERR_BACKUP = 8;
constexpr int ERR_CLIPBOARD_EMPTY = 9;
constexpr int ERR_CLIPBOARD_BITMAP = 10;
// Question codes.
constexpr int ASK_BACKUP_FAILED = 11;  // AskYesNo
constexpr int ASK_DISK_RETRY = 13;     // AskRetryCancel

// Beep, then show the numbered error with its one OK button. Always answers 1.
int ShowError(QWidget* parent, int code);
// The same error dialog with a title and message of the caller's, for errors outside the
// numbered table. Always answers 1.
int ShowErrorText(QWidget* parent, std::string_view title, std::string_view text);
// Beep, then ask; 1 for "&YES" / "&RETRY", 2 for "&NO" / "&CANCEL" (and Escape).
int AskYesNo(QWidget* parent, int code);
int AskRetryCancel(QWidget* parent, int code);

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
