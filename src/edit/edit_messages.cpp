#include "edit/edit_messages.h"

#include <QApplication>
#include <QLabel>

#include "ui/dialog_base.h"
#include "ui/message_dialog.h"
#include "ui/modal.h"

namespace {

struct Message {
    int code;
    const char* title;
    const char* text;
};

// Each message fits the four lines of the dialog's message field.
constexpr Message kMessages[] = {
    {ERR_WRITE_FAILED, "Target .INI Write Error",
     "INI Quintell is unable to write the changes to the target .INI file, which remains "
     "unchanged.  The disk may be full, or the file or its directory write-protected."},
    {ERR_SECTION_NAME, "Section Creation Error",
     "The selected new section name cannot be stored in an .INI file.  With its brackets it "
     "must fit one line of 255 characters.  Please select a different section name."},
    {ERR_KEY_NAME, "Keyname Creation Error",
     "The selected new keyname cannot be stored in an .INI file.  It must not be blank, contain "
     "\"=\" or begin with \";\" or \"[\".  Please select a different keyname."},
    {ERR_VALUE_REFUSED, "Entry String/Value Error",
     "The entry string/value cannot be stored in an .INI file: it must not begin or end with a "
     "blank or break a line.  The target .INI file has not been changed."},
};

// The error dialog of the numbered errors (DIALOG_ERRORMSG) with texts of its own.
class EditMessageDialog : public DialogBase {
    Q_OBJECT

  public:
    EditMessageDialog(QWidget* parent, const Message& message)
        : DialogBase(parent, ui::FindDialogTemplate("DIALOG_ERRORMSG")), message_(message) {}

  protected:
    void SetupDialog() override {
        DialogBase::SetupDialog();
        if (auto* title = qobject_cast<QLabel*>(Control(1001))) {
            title->setText(QString::fromLatin1(message_.title));
        }
        if (auto* text = qobject_cast<QLabel*>(Control(1002))) {
            text->setText(QString::fromLatin1(message_.text));
        }
    }

  private:
    const Message& message_;
};

}  // namespace

namespace edit {

int ShowEditError(QWidget* parent, int code) {
    for (const Message& m : kMessages) {
        if (m.code == code) {
            QApplication::beep();
            EditMessageDialog dialog(parent, m);
            ui::ExecModal(dialog);
            return 1;
        }
    }
    return ui::ShowError(parent, code);
}

}  // namespace edit

#include "edit_messages.moc"
