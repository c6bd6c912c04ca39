#pragma once

#include <string>
#include <string_view>

#include "profile/fixed_text.h"
#include "ui/dialog_base.h"

namespace ui {

constexpr int INPUT_SECTION = 1;  // DIALOG_NEWSECTION
constexpr int INPUT_KEY = 2;      // DIALOG_NEWKEY

// Transfer records, slots in the controls' creation order.
struct SectionInput {
    profile::FixedText<160> line1;  // 1001
    profile::EntryText name;        // edit 1002
};

struct KeyInput {
    profile::FixedText<160> line1;  // 1001
    profile::FixedText<160> line2;  // 1002
    profile::FixedText<160> line3;  // 1003
    profile::FixedText<160> line4;  // 1004
    profile::EntryText key;         // edit 1005
    profile::EntryText value;       // edit 1006
};

// Asks for a new section name (INPUT_SECTION) or a new key name and value (INPUT_KEY). Slots
// fill the controls at set-up; closing with 1 copies the edit fields back (the lines cannot
// change): what was typed as UTF-8, at most the line limit of bytes, never splitting a character,
// and a field left as it was keeps its bytes exactly. Closing with 2 copies nothing. The dialog
// does not judge what was typed.
class InputDialog : public DialogBase {
    Q_OBJECT

  public:
    InputDialog(QWidget* parent, std::string_view resourceName, int kind);

    void SetTransfer(SectionInput* record) { section_ = record; }
    void SetTransfer(KeyInput* record) { key_ = record; }

  protected:
    void TransferIn() override;
    void TransferOut() override;

  private:
    int kind_;
    SectionInput* section_ = nullptr;
    KeyInput* key_ = nullptr;
};

// Convenience for the two commands: build the dialog for `kind` from its resource, run it
// modally with `record` attached, answer the closing id.
int AskNewSection(QWidget* parent, SectionInput& record);
int AskNewKey(QWidget* parent, KeyInput& record);

}  // namespace ui
