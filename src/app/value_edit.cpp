/*
 * Caps typed text through a validator and settles, before any shortcut fires, whether an undo or
 * redo key belongs to this edit.
 */
#include "app/value_edit.h"

#include <QKeyEvent>

#include "ui/typing_limit.h"

namespace app {

ValueEdit::ValueEdit(QWidget* parent)
    : QLineEdit(parent), limit_(new ui::TypingLimit(this, kTypedLimit)) {
    setValidator(limit_);
}

void ValueEdit::SetShownText(const QString& text) {
    // Must come before setText, which already runs the validator on the new text.
    limit_->Expect(text);
    setText(text);
}

bool ValueEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        const bool redo = key->matches(QKeySequence::Redo) ||
                          key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y);
        if ((undo && !isUndoAvailable()) || (redo && !isRedoAvailable())) {
            // Ignored, the key goes on to the shortcuts; QLineEdit's own handler would claim it.
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

}  // namespace app
