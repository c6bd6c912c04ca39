/*
 * Fills the new-section and new-key dialogs from a caller's record and writes the edited fields
 * back into that same record. AskNewSection and AskNewKey attach the record before the modal run,
 * because both transfers do nothing without one. Text is converted from bytes on the way in, and
 * converted back and cut to the slot's size on the way out.
 */
#include "ui/input_dialog.h"

#include <QLabel>
#include <QLineEdit>

#include "ui/modal.h"
#include "ui/text_codec.h"
#include "ui/text_cut.h"
#include "ui/typing_limit.h"

namespace ui {

namespace {

template <std::size_t N>
void ShowLine(DialogBase& dialog, int id, const profile::FixedText<N>& slot) {
    if (auto* label = qobject_cast<QLabel*>(dialog.Control(id))) {
        label->setText(ui::BytesToDisplay(slot.view()));
    }
}

template <std::size_t N>
void ShowEdit(DialogBase& dialog, int id, const profile::FixedText<N>& slot) {
    if (auto* edit = qobject_cast<QLineEdit*>(dialog.Control(id))) {
        const QString text = ui::BytesToDisplay(slot.view());
        // setText reports the change before it returns, so the limit has to be told of the coming
        // text first.
        if (auto* limit = edit->findChild<ui::TypingLimit*>()) {
            limit->Expect(text);
        }
        edit->setText(text);
    }
}

// What the user typed, as bytes; a field left untouched gives back its bytes unchanged.
template <std::size_t N>
void TakeEdit(const DialogBase& dialog, int id, profile::FixedText<N>& slot) {
    auto* edit = qobject_cast<QLineEdit*>(dialog.Control(id));
    // Untouched is judged by the displayed text, so a field that was changed and then typed back
    // the same also leaves the slot alone.
    if (edit == nullptr || edit->text() == ui::BytesToDisplay(slot.view())) {
        return;
    }
    // N is deduced from the slot, so each field is cut to its own capacity.
    slot = ui::CutText(ui::DisplayToBytes(edit->text()), N);
}

// The line above a field names it for assistive technology, which reads a field by the label
// whose buddy it is.
void NameField(DialogBase& dialog, int labelId, int editId) {
    auto* label = qobject_cast<QLabel*>(dialog.Control(labelId));
    QWidget* edit = dialog.Control(editId);
    if (label != nullptr && edit != nullptr) {
        label->setBuddy(edit);
    }
}

}  // namespace

InputDialog::InputDialog(QWidget* parent, std::string_view resourceName, int kind)
    : DialogBase(parent, ui::FindDialogTemplate(resourceName)), kind_(kind) {}

void InputDialog::TransferIn() {
    // SetTransfer chooses the pointer by the record's type. A record that does not match kind_ is
    // therefore ignored here and in TransferOut.
    if (kind_ == INPUT_SECTION && section_ != nullptr) {
        ShowLine(*this, 1001, section_->line1);
        ShowEdit(*this, 1002, section_->name);
        NameField(*this, 1001, 1002);
    } else if (kind_ == INPUT_KEY && key_ != nullptr) {
        ShowLine(*this, 1001, key_->line1);
        ShowLine(*this, 1002, key_->line2);
        ShowLine(*this, 1003, key_->line3);
        ShowLine(*this, 1004, key_->line4);
        ShowEdit(*this, 1005, key_->key);
        ShowEdit(*this, 1006, key_->value);
        NameField(*this, 1003, 1005);
        NameField(*this, 1004, 1006);
    }
}

void InputDialog::TransferOut() {
    // The static lines cannot change, so only the edit fields come back.
    if (kind_ == INPUT_SECTION && section_ != nullptr) {
        TakeEdit(*this, 1002, section_->name);
    } else if (kind_ == INPUT_KEY && key_ != nullptr) {
        TakeEdit(*this, 1005, key_->key);
        TakeEdit(*this, 1006, key_->value);
    }
}

// The dialog only borrows the record, which must live until the modal run ends. ExecModal also
// answers 2 when the dialog could not be made.
int AskNewSection(QWidget* parent, SectionInput& record) {
    InputDialog dialog(parent, "DIALOG_NEWSECTION", INPUT_SECTION);
    dialog.SetTransfer(&record);
    return ExecModal(dialog);
}

int AskNewKey(QWidget* parent, KeyInput& record) {
    InputDialog dialog(parent, "DIALOG_NEWKEY", INPUT_KEY);
    dialog.SetTransfer(&record);
    return ExecModal(dialog);
}

}  // namespace ui
