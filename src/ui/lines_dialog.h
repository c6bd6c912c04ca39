#pragma once

#include <string>
#include <string_view>

#include "profile/fixed_text.h"
#include "ui/dialog_base.h"

namespace ui {

// A slot of a LineTexts record: one dialog line of at most 160 bytes.
using LineText = profile::FixedText<160>;

// A few fixed lines and one or two buttons: the static controls 1001 .. 1000 + N are filled
// from N consecutive slots of the caller's record when the dialog is set up. N <= 0 binds no
// line and the template's placeholders show.
class LinesDialog : public DialogBase {
    Q_OBJECT

  public:
    LinesDialog(QWidget* parent, std::string_view resourceName, int lineCount);

    // The record: `lineCount` slots, slot i for control 1000 + i. Must outlive the dialog run.
    void SetTransfer(LineText* record) { record_ = record; }

  protected:
    void TransferIn() override;

  private:
    int lineCount_;
    LineText* record_ = nullptr;
};

// The three editing confirmations (DIALOG_CONFIRM_ENTRY): 1 OK, 2 CANCEL CHANGE or Escape.
// Names are bytes as the file holds them. A section name of 50 or more characters and a key
// name of 40 or more show as "selected".
int ConfirmSave(QWidget* parent, std::string_view fileName);
int ConfirmDeleteSection(QWidget* parent, std::string_view section);
int ConfirmDeleteKey(QWidget* parent, std::string_view key);
// "Are you sure you wish to close" / "Ini Quintell at this time?" (DIALOG_CONFIRM): 1 YES, 2 NO.
int ConfirmExit(QWidget* parent);
// The About box (DIALOG_ABOUT).
void ShowAbout(QWidget* parent);

// The composed line of the confirmations, as shown.
std::string ConfirmSaveText(std::string_view fileName);
std::string ConfirmDeleteSectionText(std::string_view section);
std::string ConfirmDeleteKeyText(std::string_view key);

}  // namespace ui
