/*
 * Takes over the program's modal dialogs while a ModalAnswers lives: the handler it installs sends
 * each one to Run. Run shows the dialog, records its texts, takes the front entry of the queue and
 * turns that answer into the dialog's result. Both forms of Answer feed the one queue, and an
 * answer has to be in it before its dialog comes up, as Run does not wait for one.
 */
#include "support/gui/modal_answers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include "ui/dialog_base.h"
#include "ui/modal.h"

namespace {

std::string Describe(const ModalAnswers::Dialog& shown) {
    std::string text = shown.className.toStdString() + " \"" + shown.title.toStdString() + "\"";
    for (const auto& [id, t] : shown.texts) {
        text += "\n  " + std::to_string(id) + ": " + t.toStdString();
    }
    return text;
}

// Presses the button with this id when the dialog has one, else closes it with the id.
void Press(QDialog& dialog, int id) {
    if (auto* base = qobject_cast<ui::DialogBase*>(&dialog)) {
        if (auto* button = qobject_cast<QAbstractButton*>(base->Control(id))) {
            // click() does nothing on a disabled button, so such a button counts as absent and the
            // dialog is closed with the id.
            if (button->isEnabled()) {
                button->click();
                return;
            }
        }
    }
    dialog.done(id);
}

}  // namespace

ModalAnswers::ModalAnswers() {
    ui::SetModalHandler([this](QDialog& dialog) { return Run(dialog); });
}

ModalAnswers::~ModalAnswers() {
    // The handler holds a pointer to this object, so it has to go before the object does.
    ui::SetModalHandler({});
    if (!queue_.empty()) {
        ADD_FAILURE() << queue_.size() << " dialog answer(s) left unused; " << shown_.size()
                      << " dialog(s) came up";
    }
}

ModalAnswers& ModalAnswers::Answer(int buttonId) {
    queue_.push_back([buttonId](QDialog&) { return buttonId; });
    return *this;
}

ModalAnswers& ModalAnswers::Answer(Callback callback) {
    queue_.push_back(std::move(callback));
    return *this;
}

int ModalAnswers::Run(QDialog& dialog) {
    dialog.setModal(true);
    dialog.show();
    QApplication::processEvents();

    Dialog shown;
    shown.className = QString::fromLatin1(dialog.metaObject()->className());
    shown.title = dialog.windowTitle();
    if (auto* base = qobject_cast<ui::DialogBase*>(&dialog)) {
        for (const auto& [id, control] : base->Controls()) {
            shown.texts[id] = base->ControlText(id);
        }
    }

    int answer = 2;
    if (queue_.empty()) {
        ADD_FAILURE() << "a dialog came up with no answer left:\n" << Describe(shown);
    } else {
        // Taken off the queue before it runs, so that a callback which brings up a second dialog,
        // and so enters Run again, leaves the next answer to that one.
        Callback callback = std::move(queue_.front());
        queue_.pop_front();
        answer = callback(dialog);
    }
    if (dialog.isVisible()) {
        Press(dialog, answer);
    }
    // A click need not close the dialog, for instance when its handler refuses the input; done()
    // ends it then.
    if (dialog.isVisible()) {
        dialog.done(answer);
    }
    // QDialog gives 0 for a rejected dialog, which is reported as 2: a callback that calls
    // reject() yields 2, one that calls accept() yields 1.
    const int result = dialog.result() == 0 ? 2 : dialog.result();
    shown.result = result;
    shown_.push_back(std::move(shown));
    return result;
}
